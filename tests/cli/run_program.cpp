/*
 * Runs a built program as a child process in a given working folder, with standard input from a
 * file or the null device. Its standard output and error go into files named stdout and stderr in
 * a capture folder, which are read back into a ProgramRun with the exit status. The Windows path
 * builds a quoted command line, can map POSIX paths onto a drive, and retries failed starts. On
 * both systems a status still -1 means no normal exit was seen.
 */
#include "run_program.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// A file that cannot be opened reads as an empty string, because the stream iterators start at
// their end.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

std::string QuoteWindowsArgument(const std::string& argument) {
  // Arguments with no space, tab or quote pass as they are, while an empty one becomes "". For the
  // text a\"b, the one backslash before the quote becomes 2×1+1 = 3 backslashes, giving "a\\\"b".
  if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
  // Backslashes are literal except before a quote, where each must be doubled.
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') {
      quoted.append(backslashes * 2 + 1, '\\');
    } else {
      quoted.append(backslashes, '\\');
    }
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, '\\');
  return quoted + "\"";
}

std::string NativeProgramPath(const std::string& buildPath) {
#ifdef _WIN32
  // An absolute POSIX path becomes a path under Z:, where Wine shows the host root, with
  // backslashes: /b/x.exe becomes Z:\b\x.exe.
  if (!buildPath.empty() && buildPath[0] == '/') {
    std::string path = "Z:" + buildPath;
    for (char& c : path) {
      if (c == '/') c = '\\';
    }
    return path;
  }
#endif
  return buildPath;
}

#ifdef _WIN32

// Starts the program with its standard handles on the capture files and waits for its end; run.status gets
// its exit status. Returns 0, or the system's error when it could not be started.
static DWORD StartAndWait(const std::string& program, const std::vector<std::string>& args,
                          const std::string& folder, const std::string& outPath, const std::string& errPath,
                          const std::string& stdinPath, ProgramRun& run) {
  // Handles must be inheritable, and CreateProcessA is called with inheritance on, or the child
  // would not receive them.
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE input = CreateFileA(stdinPath.empty() ? "NUL" : stdinPath.c_str(), GENERIC_READ, FILE_SHARE_READ,
                             &inherit, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  HANDLE output = CreateFileA(outPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  HANDLE error = CreateFileA(errPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
  std::string commandLine = QuoteWindowsArgument(program);
  for (const std::string& arg : args) commandLine += " " + QuoteWindowsArgument(arg);
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = output;
  startup.hStdError = error;
  PROCESS_INFORMATION process = {};
  // The process starts only when all three handles opened.
  if (input != INVALID_HANDLE_VALUE && output != INVALID_HANDLE_VALUE && error != INVALID_HANDLE_VALUE &&
      CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, folder.c_str(),
                     &startup, &process)) {
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    run.status = static_cast<int>(code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  // The error is read before CloseHandle, which may overwrite it.
  const DWORD failure = run.status == -1 ? GetLastError() : 0;
  for (HANDLE handle : {input, output, error}) {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
  return failure;
}

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& folder, const std::string& captureFolder,
                      const std::string& stdinPath) {
  ProgramRun run;
  std::string outPath = captureFolder + "\\stdout";
  std::string errPath = captureFolder + "\\stderr";
  // Under a loaded Wine a start now and then fails for a moment (a capture file still held by the run
  // before): a few tries, then the system's error in place of the program's standard error.
  DWORD startError = 0;
  // At most five tries, with 200 ms between them, stopping at the first that yields a status.
  for (int attempt = 0; attempt < 5 && run.status == -1; ++attempt) {
    if (attempt > 0) Sleep(200);
    startError = StartAndWait(program, args, folder, outPath, errPath, stdinPath, run);
  }
  if (run.status == -1) {
    run.out.clear();
    run.err = "could not start the program: system error " + std::to_string(startError);
    return run;
  }
  run.out = ReadAll(outPath);
  run.err = ReadAll(errPath);
  return run;
}

#else

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& folder, const std::string& captureFolder,
                      const std::string& stdinPath) {
  ProgramRun run;
  std::string outPath = captureFolder + "/stdout";
  std::string errPath = captureFolder + "/stderr";
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  // Buffered output is flushed before fork so the child does not write it a second time.
  std::fflush(nullptr);
  pid_t child = fork();
  if (child == 0) {
    // The capture files are opened before chdir, so relative capture paths resolve against the
    // test's working folder.
    int input = open(stdinPath.empty() ? "/dev/null" : stdinPath.c_str(), O_RDONLY);
    int output = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int error = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // 126 and 127 arrive as normal exit statuses, so setup and exec failures show in run.status
    // instead of leaving it -1.
    if (input < 0 || output < 0 || error < 0 || chdir(folder.c_str()) != 0) _exit(126);
    dup2(input, 0);
    dup2(output, 1);
    dup2(error, 2);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  // The status stays -1 when fork fails, waiting fails, or the child ends by a signal.
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  run.out = ReadAll(outPath);
  run.err = ReadAll(errPath);
  return run;
}

#endif
