// An exclusive lock on a file's name among the programs that take it the same way: "<file>.lock" beside the
// file that a save finally changes, held open by one process alone. The system ends the lock when that
// process ends, also by a crash, so a lock file left behind locks nothing; the file is removed when the
// lock ends.
#ifndef SONOREL_FILES_FILE_LOCK_H
#define SONOREL_FILES_FILE_LOCK_H

#include <string>

#include "files/native_file.h"

class FileLock {
 public:
  FileLock();
  ~FileLock();  // releases a lock still held
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Takes the lock of path, trying again while another holds it, for up to waitMilliseconds. False when
  // another kept it that long or no lock file can be had (a folder that takes no new file).
  bool Take(const std::string& path, int waitMilliseconds);
  void Release();

 private:
  std::string lockPath_;
  NativeFile lock_;
};

#endif
