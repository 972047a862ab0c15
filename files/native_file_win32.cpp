#include <windows.h>

#include <string>

#include "files/native_file.h"
#include "files/win32_handle.h"

const int MissingErrorCode = ERROR_PATH_NOT_FOUND;
const int FolderErrorCode = ERROR_ACCESS_DENIED;
const int TooLargeErrorCode = ERROR_FILE_TOO_LARGE;
const int ShortWriteErrorCode = ERROR_WRITE_FAULT;

namespace {

// Put in front of a UTF-8 path by Utf8Path: a control character, which no file name holds.
const char Utf8Mark = '\x01';

// The path for the wide-character calls: UTF-8 after the mark, the ANSI code page otherwise (as the ANSI
// calls read it).
std::wstring Wide(const std::string& path) {
  const bool utf8 = !path.empty() && path[0] == Utf8Mark;
  const UINT codePage = utf8 ? CP_UTF8 : CP_ACP;
  const char* text = path.c_str() + (utf8 ? 1 : 0);
  int length = MultiByteToWideChar(codePage, 0, text, -1, nullptr, 0);
  if (length <= 0) return std::wstring();
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(codePage, 0, text, -1, &wide[0], length);
  wide.resize(static_cast<std::size_t>(length) - 1);
  return wide;
}

std::string MarkedUtf8(const std::wstring& wide) {
  int length = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return std::string();
  std::string utf8(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, &utf8[0], length, nullptr, nullptr);
  utf8.resize(static_cast<std::size_t>(length) - 1);
  return Utf8Path(utf8);
}

// Without the \\?\ prefix (\\?\UNC\ becoming \\), for comparing two names of one file.
std::wstring Plain(const std::wstring& path) {
  if (path.compare(0, 8, L"\\\\?\\UNC\\") == 0) return L"\\\\" + path.substr(8);
  if (path.compare(0, 4, L"\\\\?\\") == 0) return path.substr(4);
  return path;
}

HANDLE Handle(NativeFile file) { return reinterpret_cast<HANDLE>(file); }

NativeFile Native(HANDLE handle) { return reinterpret_cast<NativeFile>(handle); }

// The result of a call that sets the last error on failure.
int Result(BOOL succeeded) { return succeeded ? 0 : static_cast<int>(GetLastError()); }

bool IsFolder(const std::string& path) {
  DWORD attributes = GetFileAttributesW(Wide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

int Open(const std::string& path, DWORD access, DWORD sharing, DWORD disposition, NativeFile& file) {
  HANDLE handle =
      CreateFileW(Wide(path).c_str(), access, sharing, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  file = Native(handle);
  return handle == INVALID_HANDLE_VALUE ? static_cast<int>(GetLastError()) : 0;
}

}  // namespace

std::string Utf8Path(const std::string& utf8) { return Utf8Mark + utf8; }

std::string FinalTarget(const std::string& path) {
  // Opening a symbolic link opens the file it names, whose path the handle then tells (Windows Vista and
  // later; Wine follows its host's links the same way). Older systems have no such links.
  typedef DWORD(WINAPI * FinalPathFunction)(HANDLE, LPWSTR, DWORD, DWORD);
  FinalPathFunction finalPath = reinterpret_cast<FinalPathFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetFinalPathNameByHandleW")));
  if (finalPath == nullptr) return path;
  const std::wstring wide = Wide(path);
  Win32Handle file(CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return path;  // a new file, or one the save cannot open anyway
  std::wstring final(MAX_PATH, L'\0');
  DWORD length;
  while ((length = finalPath(file.Get(), &final[0], static_cast<DWORD>(final.size()),
                             FILE_NAME_NORMALIZED | VOLUME_NAME_DOS)) >= final.size()) {
    final.resize(length + 1);  // the size needed
  }
  file.Close();
  if (length == 0) return path;
  final.resize(length);
  // An ordinary file names itself: the caller's spelling of it stays.
  std::wstring full(MAX_PATH, L'\0');
  DWORD fullLength;
  while ((fullLength = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), &full[0], nullptr)) >=
         full.size()) {
    full.resize(fullLength);
  }
  full.resize(fullLength);
  if (fullLength > 0 && lstrcmpiW(Plain(full).c_str(), Plain(final).c_str()) == 0) return path;
  return MarkedUtf8(final.size() < MAX_PATH ? Plain(final) : final);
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

int RemoveFile(const std::string& path) { return Result(DeleteFileW(Wide(path).c_str())); }

int ReplaceFileWith(const std::string& source, const std::string& target) {
  return Result(MoveFileExW(Wide(source).c_str(), Wide(target).c_str(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
}

void FlushFolderOf(const std::string&) {}

int LockExclusively(const std::string& path, NativeFile& lock) {
  // Shared with no one while open; the system closes it, and so removes it, when the process ends.
  HANDLE handle = CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  lock = Native(handle);
  if (handle != INVALID_HANDLE_VALUE) return 0;
  int code = static_cast<int>(GetLastError());
  // A lock file that another holder is just closing (its removal pending) refuses every open: busy too.
  // A folder that takes no new file refuses the same way, but there the lock file is not there.
  if (code == ERROR_ACCESS_DENIED && GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES) {
    return ERROR_SHARING_VIOLATION;
  }
  return code;
}

bool LockIsBusy(int code) { return code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION; }

void Unlock(const std::string&, NativeFile lock) { CloseHandle(Handle(lock)); }

void PauseMilliseconds(int milliseconds) { Sleep(static_cast<DWORD>(milliseconds)); }

bool FolderRefusesNewFiles(int code) { return code == ERROR_ACCESS_DENIED || code == ERROR_WRITE_PROTECT; }

bool AlreadyExists(int code) { return code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS; }

bool IsMissing(int code) { return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND; }

unsigned long ProcessNumber() { return GetCurrentProcessId(); }
