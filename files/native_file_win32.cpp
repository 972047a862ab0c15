#include <windows.h>

#include <string>

#include "files/native_file.h"
#include "files/win32_handle.h"

const int MissingErrorCode = ERROR_PATH_NOT_FOUND;
const int FolderErrorCode = ERROR_ACCESS_DENIED;
const int TooLargeErrorCode = ERROR_FILE_TOO_LARGE;
const int ShortWriteErrorCode = ERROR_WRITE_FAULT;

namespace {

HANDLE Handle(NativeFile file) { return reinterpret_cast<HANDLE>(file); }

NativeFile Native(HANDLE handle) { return reinterpret_cast<NativeFile>(handle); }

// The result of a call that sets the last error on failure.
int Result(BOOL succeeded) { return succeeded ? 0 : static_cast<int>(GetLastError()); }

bool IsFolder(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

int Open(const std::string& path, DWORD access, DWORD sharing, DWORD disposition, NativeFile& file) {
  HANDLE handle =
      CreateFileA(path.c_str(), access, sharing, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  file = Native(handle);
  return handle == INVALID_HANDLE_VALUE ? static_cast<int>(GetLastError()) : 0;
}

}  // namespace

std::string FinalTarget(const std::string& path) {
  // Opening a symbolic link opens the file it names, whose path the handle then tells (Windows Vista and
  // later; Wine follows its host's links the same way). Older systems have no such links.
  typedef DWORD(WINAPI * FinalPathFunction)(HANDLE, LPSTR, DWORD, DWORD);
  FinalPathFunction finalPath = reinterpret_cast<FinalPathFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetFinalPathNameByHandleA")));
  if (finalPath == nullptr) return path;
  Win32Handle file(CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return path;  // a new file, or one the save cannot open anyway
  char buffer[MAX_PATH * 4];
  DWORD length = finalPath(file.Get(), buffer, sizeof buffer, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  file.Close();
  if (length == 0 || length >= sizeof buffer) return path;
  std::string final(buffer, length);
  if (final.compare(0, 8, "\\\\?\\UNC\\") == 0) {
    final = "\\\\" + final.substr(8);
  } else if (final.compare(0, 4, "\\\\?\\") == 0) {
    final = final.substr(4);
  }
  // An ordinary file names itself: the caller's spelling of it stays.
  char full[MAX_PATH * 4];
  DWORD fullLength = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
  if (fullLength > 0 && fullLength < sizeof full && lstrcmpiA(full, final.c_str()) == 0) return path;
  return final;
}

int ExamineTarget(const std::string& path, FileKind& kind, NativeFile& device) {
  device = NoFile;
  // Opening for writing is what tells whether the file may be written (not held open elsewhere, not
  // read-only) and, for a device or a pipe, what it is.
  NativeFile opened;
  int code = Open(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING,
                  opened);
  if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) {
    kind = FileKind::Missing;
    return 0;
  }
  if (code != 0) {
    kind = IsFolder(path) ? FileKind::Folder : FileKind::Missing;
    return kind == FileKind::Folder ? 0 : code;
  }
  Win32Handle file(Handle(opened));
  kind = GetFileType(file.Get()) == FILE_TYPE_DISK ? FileKind::Regular : FileKind::Other;
  if (kind == FileKind::Other) device = Native(file.Release());
  return 0;
}

int CreateNewFile(const std::string& path, NativeFile& file) {
  return Open(path, GENERIC_WRITE, 0, CREATE_NEW, file);
}

int OpenExistingForWriting(const std::string& path, NativeFile& file) {
  return Open(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING, file);
}

int OpenForUpdate(const std::string& path, NativeFile& file) {
  return Open(path, GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING, file);
}

int OpenForReading(const std::string& path, bool regularOnly, NativeFile& file, FileKind& kind,
                   std::uint64_t& size) {
  size = 0;
  int code = Open(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, file);
  if (code != 0) {
    file = NoFile;
    kind = FileKind::Missing;
    if (!IsFolder(path)) return code;
    kind = FileKind::Folder;
    return 0;
  }
  kind = GetFileType(Handle(file)) == FILE_TYPE_DISK ? FileKind::Regular : FileKind::Other;
  if (kind == FileKind::Regular) {
    LARGE_INTEGER length;
    if (!GetFileSizeEx(Handle(file), &length)) {
      code = static_cast<int>(GetLastError());
      CloseHandle(Handle(file));
      file = NoFile;
      return code;
    }
    size = static_cast<std::uint64_t>(length.QuadPart);
  } else if (regularOnly) {
    CloseHandle(Handle(file));
    file = NoFile;
  }
  return 0;
}

int StandardInput(NativeFile& file) {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  file = Native(input);
  if (input == INVALID_HANDLE_VALUE) return static_cast<int>(GetLastError());
  return input == nullptr ? ERROR_INVALID_HANDLE : 0;
}

int ReadSome(NativeFile file, unsigned char* buffer, std::size_t capacity, std::size_t& got) {
  DWORD chunk = capacity > 0x40000000u ? 0x40000000u : static_cast<DWORD>(capacity);
  DWORD read = 0;
  got = 0;
  if (!ReadFile(Handle(file), buffer, chunk, &read, nullptr)) {
    DWORD code = GetLastError();
    return code == ERROR_BROKEN_PIPE ? 0 : static_cast<int>(code);  // a pipe whose writer is done has ended
  }
  got = read;
  return 0;
}

int WriteAll(NativeFile file, const unsigned char* bytes, std::size_t size) {
  while (size > 0) {
    DWORD chunk = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
    DWORD written = 0;
    if (!WriteFile(Handle(file), bytes, chunk, &written, nullptr)) return static_cast<int>(GetLastError());
    // A short write succeeds without an error code; it leaves an incomplete file all the same.
    if (written != chunk) return ShortWriteErrorCode;
    bytes += written;
    size -= written;
  }
  return 0;
}

int SeekToStart(NativeFile file) {
  LARGE_INTEGER start;
  start.QuadPart = 0;
  return Result(SetFilePointerEx(Handle(file), start, nullptr, FILE_BEGIN));
}

int TruncateFile(NativeFile file, std::uint64_t size) {
  LARGE_INTEGER end;
  end.QuadPart = static_cast<LONGLONG>(size);
  if (!SetFilePointerEx(Handle(file), end, nullptr, FILE_BEGIN)) return static_cast<int>(GetLastError());
  return Result(SetEndOfFile(Handle(file)));
}

int FlushToDisk(NativeFile file) { return Result(FlushFileBuffers(Handle(file))); }

int CloseFile(NativeFile file) { return Result(CloseHandle(Handle(file))); }

int RemoveFile(const std::string& path) { return Result(DeleteFileA(path.c_str())); }

int ReplaceFileWith(const std::string& source, const std::string& target) {
  return Result(
      MoveFileExA(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
}

void FlushFolderOf(const std::string&) {}

bool FolderRefusesNewFiles(int code) { return code == ERROR_ACCESS_DENIED || code == ERROR_WRITE_PROTECT; }

bool AlreadyExists(int code) { return code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS; }

unsigned long ProcessNumber() { return GetCurrentProcessId(); }
