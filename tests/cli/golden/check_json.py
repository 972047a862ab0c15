#!/usr/bin/env python3
"""A second judge of the golden table's JSON: every stored standard output of a row with --json, decoded
strictly as UTF-8 and read by Python's json, which refuses NaN and Infinity here too. Exit status 1 names
the rows that fail."""
import json
import pathlib
import shlex
import sys

HERE = pathlib.Path(__file__).resolve().parent


def stored_stdout(path):
    """The bytes of the "stdout N text|hex" part of an expected file."""
    lines = path.read_bytes().split(b"\n")
    _, size, kind = lines[1].split()
    size = int(size)
    if kind == b"text":
        return b"\n".join(lines[2:])[:size]
    digits = []
    for line in lines[2:]:
        if len(digits) >= size:
            break
        digits += line.split()
    return bytes(int(d, 16) for d in digits[:size])


def refuse_constant(name):
    raise ValueError("not JSON: " + name)


def main():
    failures, checked = [], 0
    for line in (HERE / "cases.txt").read_text(encoding="utf-8").splitlines():
        words = shlex.split(line, posix=True) if line.strip() and not line.startswith("#") else []
        if "--json" not in words[1:]:
            continue
        out = stored_stdout(HERE / "expected" / words[0])
        if not out:
            continue
        checked += 1
        try:
            json.loads(out.decode("utf-8", errors="strict"), parse_constant=refuse_constant)
        except ValueError as error:  # UnicodeDecodeError and JSONDecodeError are both ValueErrors
            failures.append("%s: %s" % (words[0], error))
    for failure in failures:
        print(failure)
    print("%d JSON outputs read, %d refused" % (checked, len(failures)))
    return 1 if failures or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
