/*
 * Reads a file, or standard input for "-", into a byte vector without ever holding more than a set
 * limit. Open records a regular file's size and refuses folders, non-regular files when asked, and
 * regular files over the limit. Read appends bytes in chunks no larger than the room left, and
 * ReadRest sizes those chunks from the known size. ReadAllBytes is Open followed by ReadRest.
 */
#include "files/read_file.h"

namespace {

// Packs a problem kind and a platform code into a failed FileError.
FileError Failure(FileProblem problem, int code) {
  FileError error;
  error.problem = problem;
  error.code = code;
  return error;
}

}  // namespace

FileReader::FileReader(std::uint64_t limit)
    : file_(NoFile), ownsFile_(false), limit_(limit), size_(0), read_(0) {}

FileReader::~FileReader() { Close(); }

void FileReader::Close() {
  // Only a file the reader opened itself is closed, so standard input stays open.
  if (file_ != NoFile && ownsFile_) CloseFile(file_);
  file_ = NoFile;
  ownsFile_ = false;
}

FileError FileReader::Open(const std::string& path, bool regularOnly) {
  // Resetting the counts lets a reused reader start again from zero.
  Close();
  read_ = 0;
  size_ = 0;
  if (path == "-") {
    // Standard input is not owned and keeps size_ 0, so ReadRest reads it a mebibyte at a time.
    int code = StandardInput(file_);
    return code == 0 ? FileError() : Failure(FileProblem::System, code);
  }
  FileKind kind;
  int code = OpenForReading(path, regularOnly, file_, kind, size_);
  if (code != 0) return Failure(FileProblem::System, code);
  ownsFile_ = true;
  if (kind == FileKind::Folder) {
    Close();
    return Failure(FileProblem::IsFolder, FolderErrorCode);
  }
  if (kind != FileKind::Regular && regularOnly) {
    Close();
    return Failure(FileProblem::NotRegularFile, 0);
  }
  if (size_ > limit_) {
    Close();
    return Failure(FileProblem::TooLarge, TooLargeErrorCode);
  }
  return FileError();
}

FileError FileReader::Read(std::size_t count, std::vector<unsigned char>& bytes) {
  while (count > 0) {
    // At the limit one byte more is asked for: only the end of the file may come.
    std::uint64_t room = limit_ - read_;
    // With limit 10, read_ 7 and count 5, room is 3 and chunk is 3.
    std::size_t chunk = room == 0 ? 1 : count < room ? count : static_cast<std::size_t>(room);
    std::size_t start = bytes.size();
    bytes.resize(start + chunk);
    std::size_t got = 0;
    int code = ReadSome(file_, bytes.data() + start, chunk, got);
    // At the limit the probe byte is dropped, so bytes never grows past the limit.
    bytes.resize(start + (room == 0 ? 0 : got));
    if (code != 0) return Failure(FileProblem::System, code);
    if (got == 0) break;
    // A byte arrived past the limit, so the file is larger than allowed.
    if (room == 0) return Failure(FileProblem::TooLarge, TooLargeErrorCode);
    read_ += got;
    count -= got;
  }
  return FileError();
}

FileError FileReader::ReadRest(std::vector<unsigned char>& bytes) {
  // A regular file's size is known, so its bytes arrive in one piece of storage; others come a mebibyte at
  // a time.
  const std::uint64_t largest = 1u << 30;
  std::uint64_t left = size_ > read_ ? size_ - read_ : 0;
  if (left > 0 && left < largest) bytes.reserve(bytes.size() + static_cast<std::size_t>(left));
  for (;;) {
    // Asking for one byte more than the size makes a short read mark the end: size 1000 gives
    // chunk 1001, and 1000 bytes back ends the loop.
    left = size_ > read_ ? size_ - read_ + 1 : 1u << 20;
    std::size_t chunk = static_cast<std::size_t>(left < largest ? left : largest);
    std::size_t before = bytes.size();
    FileError error = Read(chunk, bytes);
    if (error.Failed()) return error;
    if (bytes.size() - before < chunk) return FileError();  // the end of the file
  }
}

FileError ReadAllBytes(const std::string& path, std::uint64_t limit, std::vector<unsigned char>& bytes) {
  // Clearing makes the result replace, not extend, the caller's bytes.
  bytes.clear();
  FileReader reader(limit);
  FileError error = reader.Open(path);
  if (!error.Failed()) error = reader.ReadRest(bytes);
  return error;
}
