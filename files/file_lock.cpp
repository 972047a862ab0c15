#include "files/file_lock.h"

namespace {

// Between two tries: short beside a close that waits, long beside a save that takes milliseconds.
const int RetryMilliseconds = 50;

}  // namespace

FileLock::FileLock() : lock_(NoFile) {}

FileLock::~FileLock() { Release(); }

bool FileLock::Take(const std::string& path, int waitMilliseconds) {
  Release();
  const std::string lockPath = FinalTarget(path) + ".lock";
  for (int waited = 0;; waited += RetryMilliseconds) {
    int code = LockExclusively(lockPath, lock_);
    if (code == 0) {
      lockPath_ = lockPath;
      return true;
    }
    lock_ = NoFile;
    if (!LockIsBusy(code) || waited >= waitMilliseconds) return false;
    PauseMilliseconds(RetryMilliseconds);
  }
}

void FileLock::Release() {
  if (lock_ == NoFile) return;
  Unlock(lockPath_, lock_);
  lock_ = NoFile;
  lockPath_.clear();
}
