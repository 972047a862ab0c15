// The room's platform layer, one implementation per platform (native_file_posix.cpp, native_file_win32.cpp):
// plain file operations, each returning 0 or the system's number for its failure (errno; on Windows
// GetLastError's). Paths are narrow strings: bytes on POSIX, the system's ANSI code page on Windows, or,
// made by Utf8Path, UTF-8 for the names that no code page spells.
#ifndef SONOREL_FILES_NATIVE_FILE_H
#define SONOREL_FILES_NATIVE_FILE_H

#include <cstddef>
#include <cstdint>
#include <string>

typedef std::intptr_t NativeFile;  // a file descriptor, or a HANDLE
const NativeFile NoFile = -1;      // also INVALID_HANDLE_VALUE

// Other: a device, a pipe or a socket.
enum class FileKind { Missing, Regular, Folder, Other };

// The platform's numbers for failures that have none of their own.
extern const int MissingErrorCode;     // ENOENT; ERROR_PATH_NOT_FOUND, for an empty path
extern const int FolderErrorCode;      // EISDIR; ERROR_ACCESS_DENIED, as opening a folder gives
extern const int TooLargeErrorCode;    // EFBIG; ERROR_FILE_TOO_LARGE
extern const int ShortWriteErrorCode;  // EIO; ERROR_WRITE_FAULT

// A path given in UTF-8, which every call of this layer opens whatever the system's code page (Windows:
// through the wide-character calls, which also take a path of any length in the \\?\ form). Windows marks
// it so that it is told from an ANSI path; POSIX takes the bytes as they are. ASCII appended to it (".lock",
// a temporary file's suffix) keeps its meaning.
std::string Utf8Path(const std::string& utf8);

// The file a save must change: path itself, or, when path is a symbolic link (also a chain of them), the
// file it finally names, which need not exist yet. Changing that file keeps the link a link.
std::string FinalTarget(const std::string& path);

// What path names now, and for a Regular file whether it may be written (it is opened for writing, which
// changes nothing). Missing also when its folder is missing. For Other, `device` is the file opened for
// writing when the platform must open it to tell what it is (Windows); otherwise NoFile.
int ExamineTarget(const std::string& path, FileKind& kind, NativeFile& device);

// Creates path exclusively (failing when anything has that name) and opens it for writing.
int CreateNewFile(const std::string& path, NativeFile& file);
// Opens an existing file for writing without creating or truncating anything; a pipe waits for its reader.
int OpenExistingForWriting(const std::string& path, NativeFile& file);
// Opens an existing file for reading and writing.
int OpenForUpdate(const std::string& path, NativeFile& file);
// Opens path for reading and tells its kind and, for a regular file, its size. With regularOnly anything
// else is only looked at, not opened (file stays NoFile), so that a pipe is not waited for. A folder may
// come back open: the caller closes it.
int OpenForReading(const std::string& path, bool regularOnly, NativeFile& file, FileKind& kind,
                   std::uint64_t& size);
// The process's standard input, which CloseFile must not be given.
int StandardInput(NativeFile& file);

// Reads up to capacity bytes; got is 0 only at the end of the file.
int ReadSome(NativeFile file, unsigned char* buffer, std::size_t capacity, std::size_t& got);
// Writes every byte; a write that stores fewer bytes than asked and reports no error fails with
// ShortWriteErrorCode (POSIX: only one that stores nothing, for pipes take a part at a time). A reader of a
// pipe that goes away gives an error, not the end of the process.
int WriteAll(NativeFile file, const unsigned char* bytes, std::size_t size);
int SeekToStart(NativeFile file);
// Cuts the file to size bytes.
int TruncateFile(NativeFile file, std::uint64_t size);
// Pushes the written bytes to the disk.
int FlushToDisk(NativeFile file);
int CloseFile(NativeFile file);

int RemoveFile(const std::string& path);
// Replaces target by source (same folder) in one step, source taking the old file's owner and permissions
// where the platform has them; both unchanged on failure.
int ReplaceFileWith(const std::string& source, const std::string& target);
// Opens path (created when missing) for this process alone, which holds it until Unlock, or until it ends,
// also by a crash; fails with a code LockIsBusy knows while another holds it.
int LockExclusively(const std::string& path, NativeFile& lock);
bool LockIsBusy(int code);
// Ends the lock and removes its file.
void Unlock(const std::string& path, NativeFile lock);
void PauseMilliseconds(int milliseconds);

// Makes the replacements done in the folder of path survive a crash (POSIX: the folder is flushed; Windows
// replaces with write-through already).
void FlushFolderOf(const std::string& path);

// The failures of creating a file in a folder that does not allow new files (no right to add one, a
// locked folder, a read-only file system), and of creating one whose name is taken.
bool FolderRefusesNewFiles(int code);
bool AlreadyExists(int code);
// The failure of opening a file that is not there (nor its folder).
bool IsMissing(int code);
// A number that differs between processes running at once, for temporary names.
unsigned long ProcessNumber();

#endif
