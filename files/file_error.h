// What went wrong with a file: a kind, and the system's own number for it. The front ends give the words.
#ifndef SONOREL_FILES_FILE_ERROR_H
#define SONOREL_FILES_FILE_ERROR_H

#include <string>

enum class FileProblem {
  None,
  System,          // a step failed: code says why
  IsFolder,        // the path names a folder
  NotRegularFile,  // a device, pipe or socket where only a regular file will do
  TooLarge,        // more bytes than the reader takes, or a file that never ends
};

// code is errno on POSIX and GetLastError's number on Windows, so that a window can show the system's own
// text. Every failure but NotRegularFile has one: a folder, a file too large and a short write get the
// number the platform has for them.
struct FileError {
  FileProblem problem = FileProblem::None;
  int code = 0;

  bool Failed() const { return problem != FileProblem::None; }
};

// The system's text for code (strerror; FormatMessage on Windows), without a line end.
std::string SystemReason(int code);

#endif
