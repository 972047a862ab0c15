"""Real synthesizers judge the scale-tuning messages of sonorel-cli: TiMidity++ plays GS scale tuning (and XG
re-packed, see below), FluidSynth the MIDI Tuning Standard's octave tuning. Each set is what the program
writes with --temperament into a .syx (its gap and the offsets as written come from its --json output); the
.mid the test makes holds a reset, the set with its gaps, then notes C4..B4,
one per channel (parts 1-9, 11, 14, 16). Every note's pitch is measured against a render of the same file
with the master tune alone, which cancels the synthesizer's own rounding and sample steps (TiMidity++ also
rounds the master tune to its 1/256-semitone grid: 7.9 cents plays as 7.81); the error is that difference
less the written offset. The master tune's bytes are today's, proved byte for byte by the core tests.

Exit 77 (skipped) when TiMidity++ or FluidSynth is missing.
"""

import argparse
import json
import math
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import synth_judge as judge  # noqa: E402

CHANNELS = [1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 14, 16]
# Bends of 100 cents and a little more keep every total above 0, where truncation is flooring. FluidSynth:
# one cent in 16 steps; TiMidity++: four of its 1/256-semitone steps (64 bend units) in 16 steps of 4 units.
DITHER = {"fluidsynth": judge.dither(100.0, 1 / 16, 16), "timidity": judge.dither(100.0, 4 * 200 / 8192, 16)}
# Cents. FluidSynth's octave tuning is exact to the dither's 1/16 cent. TiMidity++'s residual comes from
# its own arithmetic: offsets that are multiples of 4 cents come out within 0.01, the others up to 0.1 high.
TOLERANCE = {"fluidsynth": 0.05, "timidity": 0.15}
NOTES = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]

GS_RESET = bytes.fromhex("F0 41 10 42 12 40 00 7F 00 41 F7")
XG_SYSTEM_ON = bytes.fromhex("F0 43 10 4C 00 00 7E 00 F7")
GM2_SYSTEM_ON = bytes.fromhex("F0 7E 7F 09 03 F7")


def run_cli(cli, args, folder, index):
    """The set of sonorel-cli ARGS: the offsets as written and each message of its .syx with its gap (ms)
    and that gap in ticks, rounded up as in the program's .mid."""
    syx = os.path.join(folder, f"case{index}.syx")
    out = subprocess.run([cli] + args + ["--json", "--syx", syx], check=True, capture_output=True, text=True)
    scale = json.loads(out.stdout)[0]["scale_tuning"]
    with open(syx, "rb") as f:
        data = f.read()
    ends = [i + 1 for i, b in enumerate(data) if b == 0xF7]
    syx_messages = [data[start:end] for start, end in zip([0] + ends[:-1], ends)]
    assert [m.hex(" ").upper() for m in syx_messages] == scale["messages"], "the .syx is the set --json lists"
    gap = scale["gap_ms"]
    ticks = math.ceil(gap * judge.ticks_of(1.0) / 1000)
    return scale["written"], [(gap, ticks, m) for m in syx_messages]


def master_cents(message):
    """The cents a GS or XG master tune carries (four nibbles, 0x400 = 0, tenths), or a GM2 one's."""
    if message[1] == 0x41:
        nibbles = message[8:12]
    elif message[1] == 0x43:
        nibbles = message[7:11]
    else:
        return ((message[6] << 7 | message[5]) - 8192) * 100 / 8192
    value = nibbles[0] << 12 | nibbles[1] << 8 | nibbles[2] << 4 | nibbles[3]
    return (value - 0x400) / 10


def repack_xg(messages):
    """TiMidity++ 2.14 drops XG parameter changes with fewer than 3 data bytes and the 4-byte XG master
    tune (its length checks are off by one). The same values are handed to it re-packed: the master tune
    padded with one byte, and one message of the 12 values from 41 per part. The product's bytes stay the
    one-parameter form; this is only how the judge is made to listen."""
    gap, ticks, master = messages[0]
    packed = [(gap, ticks, master[:-1] + b"\x00\xF7")]
    parts = {}
    for _, _, m in messages[1:]:
        assert m[:5] == bytes.fromhex("F0 43 10 4C 08") and len(m) == 9, m.hex()
        parts.setdefault(m[5], [0x40] * 12)[m[6] - 0x41] = m[7]
    for part in sorted(parts):
        message = bytes([0xF0, 0x43, 0x10, 0x4C, 0x08, part, 0x41] + parts[part] + [0xF7])
        packed.append((20, judge.ticks_of(0.02), message))
    return packed


def song(reset, messages, plan):
    track = judge.Track()
    track.event(reset)
    track.wait(judge.ticks_of(0.1))
    for _, ticks, message in messages:
        track.event(message)
        track.wait(ticks)
    judge.append_notes(track, plan, CHANNELS)
    return track.smf()


CASES = [
    # name, synth, sonorel-cli arguments, reset, re-pack for TiMidity++
    ("GS scale tuning, Werckmeister III on C, A = 0, 442 Hz", "timidity",
     ["--hz", "442", "--temperament", "werckmeister3", "--format", "gs"], GS_RESET, False),
    ("XG scale tuning (re-packed for TiMidity++), Vallotti on G, A = 0, 442 Hz", "timidity",
     ["--hz", "442", "--temperament", "vallotti", "--key", "G", "--format", "xg"], XG_SYSTEM_ON, True),
    ("MTS 1-byte, quarter-comma meantone on C, A = 0", "fluidsynth",
     ["--cents", "0", "--temperament", "quarter-comma", "--format", "gm2"], GM2_SYSTEM_ON, False),
    ("MTS 2-byte non-real-time, just intonation on D, C = 0", "fluidsynth",
     ["--cents", "0", "--temperament", "just", "--key", "D", "--ref-note", "C", "--format", "gm2", "--mts",
      "2byte", "--mts-nonrealtime"], GM2_SYSTEM_ON, False),
]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", required=True, help="the sonorel-cli to judge")
    parser.add_argument("--keep", help="a folder to keep the .sf2, .mid and .wav files in")
    options = parser.parse_args()
    missing = judge.synths_missing()
    if missing:
        print(f"synth_scale_tuning: skipped: {', '.join(missing)} not installed "
              "(apt-get install timidity fluidsynth)")
        return 77

    with tempfile.TemporaryDirectory() as temporary:
        folder = options.keep or temporary
        os.makedirs(folder, exist_ok=True)
        sf2 = os.path.join(folder, "sine.sf2")
        judge.write_sine_sf2(sf2)
        render = {"timidity": judge.render_timidity, "fluidsynth": judge.render_fluidsynth}
        failures = 0
        for index, (name, synth, args, reset, repack) in enumerate(CASES):
            written, messages = run_cli(os.path.abspath(options.cli), args, folder, index)
            master = master_cents(messages[0][2])
            if synth == "fluidsynth":
                assert master == 0, "FluidSynth takes no master tune: the MTS cases use 0 cents"
            heard = repack_xg(messages) if repack else messages
            plan = judge.note_plan(CHANNELS, DITHER[synth])
            measured = []
            for label, set_messages in (("tuned", heard), ("reference", heard[:1])):
                mid = os.path.join(folder, f"case{index}-{label}.mid")
                wav = os.path.join(folder, f"case{index}-{label}.wav")
                with open(mid, "wb") as f:
                    f.write(song(reset, set_messages, plan))
                render[synth](mid, sf2, wav, folder)
                measured.append(judge.note_cents(wav, plan))
            print(f"{name} ({synth}, {len(messages)} messages, master {master:+.1f} cents)")
            print("  note   written  measured     error   (master tune alone, as the synth plays it)")
            worst = 0.0
            for n in range(12):
                got = measured[0][n] - measured[1][n]
                expected = written[n]
                error = got - expected
                worst = max(worst, abs(error))
                print(f"  {NOTES[n]:<4} {written[n]:+9.4f} {got:+9.4f} {error:+9.4f}   ({measured[1][n]:+.4f})")
            verdict = "ok" if worst <= TOLERANCE[synth] else "FAILED"
            print(f"  largest error {worst:.4f} cents (tolerance {TOLERANCE[synth]}): {verdict}")
            failures += worst > TOLERANCE[synth]
        return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
