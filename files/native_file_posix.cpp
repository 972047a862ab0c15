#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "files/native_file.h"

const int MissingErrorCode = ENOENT;
const int FolderErrorCode = EISDIR;
const int TooLargeErrorCode = EFBIG;
const int ShortWriteErrorCode = EIO;

namespace {

int Descriptor(NativeFile file) { return static_cast<int>(file); }

FileKind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::Regular;
  if (S_ISDIR(mode)) return FileKind::Folder;
  return FileKind::Other;
}

// The result of a call that sets errno on failure.
int Result(bool succeeded) { return succeeded ? 0 : errno; }

// A reader of a pipe that goes away must give an error from write (EPIPE), not end the process.
class IgnoredBrokenPipe {
 public:
  IgnoredBrokenPipe() { saved_ = signal(SIGPIPE, SIG_IGN); }
  ~IgnoredBrokenPipe() { signal(SIGPIPE, saved_); }
  IgnoredBrokenPipe(const IgnoredBrokenPipe&) = delete;
  IgnoredBrokenPipe& operator=(const IgnoredBrokenPipe&) = delete;

 private:
  void (*saved_)(int);
};

}  // namespace

std::string Utf8Path(const std::string& utf8) { return utf8; }

std::string FinalTarget(const std::string& path) {
  // A device, a pipe, a socket or a folder is written through its links or refused as it is; only a file
  // that is replaced needs its final name. (/dev/stdout names a pipe by a link that is no path.)
  struct stat target;
  if (stat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode)) return path;
  std::string current = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat status;
    if (lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return current;
    std::vector<char> buffer(status.st_size > 0 ? static_cast<std::size_t>(status.st_size) + 1 : 4096);
    ssize_t length = readlink(current.c_str(), buffer.data(), buffer.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) return path;
    std::string link(buffer.data(), static_cast<std::size_t>(length));
    std::size_t slash = current.rfind('/');
    // A relative link is relative to the folder that holds it.
    current = link[0] == '/' || slash == std::string::npos ? link : current.substr(0, slash + 1) + link;
  }
  return path;  // a loop of links: the save then fails to open it, like any file it cannot open
}

int ExamineTarget(const std::string& path, FileKind& kind, NativeFile& device) {
  device = NoFile;
  struct stat status;
  if (stat(path.c_str(), &status) != 0) {
    kind = FileKind::Missing;
    return errno == ENOENT ? 0 : errno;
  }
  kind = KindOf(status.st_mode);
  if (kind != FileKind::Regular) return 0;
  // Not blocking, in case a pipe has taken the name since.
  int descriptor = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return errno;
  close(descriptor);
  return 0;
}

int CreateNewFile(const std::string& path, NativeFile& file) {
  int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  file = descriptor;
  return Result(descriptor >= 0);
}

int OpenExistingForWriting(const std::string& path, NativeFile& file) {
  int descriptor = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  file = descriptor;
  return Result(descriptor >= 0);
}

int OpenForUpdate(const std::string& path, NativeFile& file) {
  int descriptor = open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  file = descriptor;
  return Result(descriptor >= 0);
}

int OpenForReading(const std::string& path, bool regularOnly, NativeFile& file, FileKind& kind,
                   std::uint64_t& size) {
  file = NoFile;
  size = 0;
  struct stat status;
  if (regularOnly) {
    if (stat(path.c_str(), &status) != 0) return errno;
    kind = KindOf(status.st_mode);
    if (kind != FileKind::Regular) return 0;
  }
  int descriptor = open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | (regularOnly ? O_NONBLOCK : 0));
  if (descriptor < 0) return errno;
  if (fstat(descriptor, &status) != 0) {
    int code = errno;
    close(descriptor);
    return code;
  }
  kind = KindOf(status.st_mode);
  if (kind == FileKind::Regular) size = static_cast<std::uint64_t>(status.st_size);
  file = descriptor;
  return 0;
}

int StandardInput(NativeFile& file) {
  file = STDIN_FILENO;
  return 0;
}

int ReadSome(NativeFile file, unsigned char* buffer, std::size_t capacity, std::size_t& got) {
  for (;;) {
    ssize_t count = read(Descriptor(file), buffer, capacity);
    if (count >= 0) {
      got = static_cast<std::size_t>(count);
      return 0;
    }
    if (errno != EINTR) {
      got = 0;
      return errno;
    }
  }
}

int WriteAll(NativeFile file, const unsigned char* bytes, std::size_t size) {
  IgnoredBrokenPipe ignored;
  while (size > 0) {
    ssize_t count = write(Descriptor(file), bytes, size);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return errno;
    if (count == 0) return ShortWriteErrorCode;
    bytes += count;
    size -= static_cast<std::size_t>(count);
  }
  return 0;
}

int SeekToStart(NativeFile file) { return Result(lseek(Descriptor(file), 0, SEEK_SET) == 0); }

int TruncateFile(NativeFile file, std::uint64_t size) {
  return Result(ftruncate(Descriptor(file), static_cast<off_t>(size)) == 0);
}

int FlushToDisk(NativeFile file) { return Result(fsync(Descriptor(file)) == 0); }

int CloseFile(NativeFile file) { return Result(close(Descriptor(file)) == 0); }

int RemoveFile(const std::string& path) { return Result(unlink(path.c_str()) == 0); }

int ReplaceFileWith(const std::string& source, const std::string& target) {
  // The new file keeps the old one's owner (when allowed, as for a save run by root in a user's folder)
  // and permissions, so a private file stays private and its owner can still write it.
  struct stat old_status;
  if (stat(target.c_str(), &old_status) == 0) {
    if (chown(source.c_str(), old_status.st_uid, old_status.st_gid) != 0) {
      // Not allowed: the file stays the saver's own, as a new file would.
    }
    chmod(source.c_str(), old_status.st_mode & 07777);
  }
  return Result(std::rename(source.c_str(), target.c_str()) == 0);
}

void FlushFolderOf(const std::string& path) {
  // The data is already on disk, so a failure here loses at most the new name, never the content.
  std::size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  int descriptor = open(folder.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor >= 0) {
    fsync(descriptor);
    close(descriptor);
  }
}

int LockExclusively(const std::string& path, NativeFile& lock) {
  lock = NoFile;
  for (;;) {
    int descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666);
    if (descriptor < 0) return errno;
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
      int code = errno;
      close(descriptor);
      return code;
    }
    // The holder before may have removed the file between its open and its lock here: then the lock
    // holds a file that has no name any more, and the name is tried again.
    struct stat held;
    struct stat named;
    if (fstat(descriptor, &held) == 0 && stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino) {
      lock = descriptor;
      return 0;
    }
    close(descriptor);
  }
}

bool LockIsBusy(int code) { return code == EWOULDBLOCK || code == EAGAIN; }

void Unlock(const std::string& path, NativeFile lock) {
  unlink(path.c_str());  // before the lock ends, so that the next holder locks a file that has the name
  close(Descriptor(lock));
}

void PauseMilliseconds(int milliseconds) {
  struct timespec pause = {milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
}

bool FolderRefusesNewFiles(int code) { return code == EACCES || code == EPERM || code == EROFS; }

bool AlreadyExists(int code) { return code == EEXIST; }

bool IsMissing(int code) { return code == ENOENT || code == ENOTDIR; }

unsigned long ProcessNumber() { return static_cast<unsigned long>(getpid()); }
