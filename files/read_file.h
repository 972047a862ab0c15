// Reading a file from its start with a bound on the bytes held, so that no file, however large or endless
// (a device, a pipe that never closes), takes more memory than the reader allows.
#ifndef SONOREL_FILES_READ_FILE_H
#define SONOREL_FILES_READ_FILE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "files/file_error.h"
#include "files/native_file.h"

const std::uint64_t NoReadLimit = ~static_cast<std::uint64_t>(0);

class FileReader {
 public:
  // limit: the most bytes the reader ever holds.
  explicit FileReader(std::uint64_t limit);
  ~FileReader();
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  // Opens path ("-": standard input). A folder is refused (IsFolder); with regularOnly so is anything but a
  // regular file (NotRegularFile), before it is opened, so that a pipe is not waited for; a regular file
  // larger than the limit is refused (TooLarge) before a byte is read.
  FileError Open(const std::string& path, bool regularOnly = false);
  // Appends up to count more bytes to bytes, fewer only at the end of the file.
  FileError Read(std::size_t count, std::vector<unsigned char>& bytes);
  // Appends the rest of the file to bytes; TooLarge once the bytes read pass the limit.
  FileError ReadRest(std::vector<unsigned char>& bytes);

 private:
  void Close();

  NativeFile file_;
  bool ownsFile_;
  std::uint64_t limit_;
  std::uint64_t size_;  // of a regular file, 0 for others
  std::uint64_t read_;
};

// Replaces bytes with the whole file at path, read as FileReader does.
FileError ReadAllBytes(const std::string& path, std::uint64_t limit, std::vector<unsigned char>& bytes);

#endif
