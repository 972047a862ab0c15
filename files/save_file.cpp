#include "files/save_file.h"

#include <chrono>
#include <cstdint>
#include <vector>

namespace {

FileError Failure(FileProblem problem, int code) {
  FileError error;
  error.problem = problem;
  error.code = code;
  return error;
}

FileError SystemFailure(int code) { return code == 0 ? FileError() : Failure(FileProblem::System, code); }

// SplitMix64: spreads the seed's bits, so that names from close seeds differ everywhere.
std::uint64_t Mixed(std::uint64_t value) {
  value += 0x9E3779B97F4A7C15ull;
  value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
  value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
  return value ^ (value >> 31);
}

// The whole content of an open file, from its start.
int ReadAll(NativeFile file, std::vector<unsigned char>& bytes) {
  std::size_t got = 0;
  do {
    std::size_t start = bytes.size();
    bytes.resize(start + 65536);
    int code = ReadSome(file, bytes.data() + start, 65536, got);
    bytes.resize(start + got);
    if (code != 0) return code;
  } while (got > 0);
  return 0;
}

// For a folder that allows no new file beside the target: the target itself is rewritten, every step
// checked. The new bytes are written over the old from the start and the file is cut to them only then, so
// a full disk fails while growing the file, and the old bytes, which still fit, are put back.
int RewriteInPlace(const std::string& target, const unsigned char* bytes, std::size_t size) {
  NativeFile file;
  int code = OpenForUpdate(target, file);
  if (code != 0) return code;
  std::vector<unsigned char> old;
  code = ReadAll(file, old);
  if (code == 0) code = SeekToStart(file);
  if (code == 0) {
    code = WriteAll(file, bytes, size);
    if (code == 0) code = TruncateFile(file, size);
    if (code == 0) code = FlushToDisk(file);
    if (code != 0 && SeekToStart(file) == 0 && WriteAll(file, old.data(), old.size()) == 0) {
      TruncateFile(file, old.size());
      FlushToDisk(file);
    }
  }
  int closed = CloseFile(file);
  return code != 0 ? code : closed;
}

// A device, a pipe or a socket: the bytes go into it as into any output, every write and the close checked.
int WriteIntoDevice(const std::string& target, NativeFile device, const unsigned char* bytes,
                    std::size_t size) {
  int code = device == NoFile ? OpenExistingForWriting(target, device) : 0;
  if (code != 0) return code;
  code = WriteAll(device, bytes, size);
  int closed = CloseFile(device);
  return code != 0 ? code : closed;
}

}  // namespace

int CreateTemporaryBeside(const std::string& target, std::string& temporary, NativeFile& file) {
  static std::uint64_t calls = 0;
  std::uint64_t seed =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
      (std::uint64_t{ProcessNumber()} << 32) ^ ++calls;
  // The exclusive creation is what makes the name the save's own; the randomness only keeps the tries few.
  int code = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    seed = Mixed(seed);
    static const char hex[] = "0123456789abcdef";
    char suffix[] = ".00000000.tmp";
    for (int i = 0; i < 8; ++i) suffix[1 + i] = hex[(seed >> (4 * i)) & 0x0F];
    temporary = target + suffix;
    code = CreateNewFile(temporary, file);
    if (code == 0) return 0;
    if (!AlreadyExists(code)) break;
  }
  temporary.clear();
  file = NoFile;
  return code;
}

StagedSave::StagedSave() : way_(Way::None), device_(NoFile), bytes_(nullptr), size_(0) {}

StagedSave::~StagedSave() { Drop(); }

void StagedSave::Drop() {
  if (!temporary_.empty()) RemoveFile(temporary_);
  temporary_.clear();
  if (device_ != NoFile) CloseFile(device_);
  device_ = NoFile;
  way_ = Way::None;
}

FileError StagedSave::Stage(const std::string& path, const unsigned char* bytes, std::size_t size) {
  Drop();
  if (path.empty()) return SystemFailure(MissingErrorCode);
  target_ = FinalTarget(path);
  bytes_ = bytes;
  size_ = size;
  FileKind kind;
  int code = ExamineTarget(target_, kind, device_);
  if (code != 0) return SystemFailure(code);
  if (kind == FileKind::Folder) return Failure(FileProblem::IsFolder, FolderErrorCode);
  if (kind == FileKind::Other) {
    way_ = Way::IntoDevice;
    return FileError();
  }

  NativeFile file;
  code = CreateTemporaryBeside(target_, temporary_, file);
  if (code != 0) {
    if (kind != FileKind::Regular || !FolderRefusesNewFiles(code)) return SystemFailure(code);
    way_ = Way::Rewrite;
    return FileError();
  }
  code = WriteAll(file, bytes, size);
  if (code == 0) code = FlushToDisk(file);
  int closed = CloseFile(file);
  if (code == 0) code = closed;
  if (code != 0) {
    Drop();
    return SystemFailure(code);
  }
  way_ = Way::Replace;
  return FileError();
}

FileError StagedSave::Commit() {
  int code = 0;
  switch (way_) {
    case Way::Replace:
      code = ReplaceFileWith(temporary_, target_);
      if (code == 0) {
        temporary_.clear();
        FlushFolderOf(target_);
      }
      break;
    case Way::Rewrite:
      code = RewriteInPlace(target_, bytes_, size_);
      break;
    case Way::IntoDevice:
      code = WriteIntoDevice(target_, device_, bytes_, size_);
      device_ = NoFile;  // closed
      break;
    case Way::None:
      break;
  }
  Drop();
  return SystemFailure(code);
}

FileError SaveFile(const std::string& path, const unsigned char* bytes, std::size_t size) {
  StagedSave save;
  FileError error = save.Stage(path, bytes, size);
  return error.Failed() ? error : save.Commit();
}

FileError SaveFile(const std::string& path, const std::string& bytes) {
  return SaveFile(path, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}
