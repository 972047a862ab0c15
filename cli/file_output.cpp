/*
 * Turns file failures into one-line messages and performs the command line's reads and writes.
 * Reads go through a FileReader bounded by a byte limit: first a piece the size of a MIDI file
 * header, checked where it matters, and then the rest. Writes stage every planned file before
 * committing any, so a failed stage leaves every target untouched.
 */
#include "cli/file_output.h"

#include <cstring>
#include <deque>

#include "files/read_file.h"
#include "files/save_file.h"
#include "smf/smf_reader.h"
#include "temper/scala_reader.h"

namespace {

// The reason of a failure in words, for the end of a message line; limitText names a larger file's limit.
std::string Reason(const FileError& error, const std::string& limitText = std::string(InputFileLimitText) +
                                                                          ", the limit for input files") {
  // Only the folder, non-regular and too-large problems get words of their own; any other problem
  // gives the system's text for its error code.
  switch (error.problem) {
    case FileProblem::IsFolder:
      return "is a folder";
    case FileProblem::NotRegularFile:
      return "not a regular file";
    case FileProblem::TooLarge:
      return "larger than " + limitText;
    default:
      return SystemReason(error.code);
  }
}

std::string ReadFailure(const std::string& path, const FileError& error) {
  return "cannot read \"" + path + "\": " + Reason(error);
}

// The size of a Standard MIDI File's header chunk: enough to tell whether a file can be one.
const std::size_t SmfHeaderSize = 14;

}  // namespace

std::string WithFormatTag(const std::string& path, const char* tag) {
  // The name starts after the last slash or backslash. For "dir.d/tune", nameStart is 6, and the
  // dot at 3 lies before it.
  std::size_t nameStart = path.find_last_of("/\\");
  nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
  std::size_t dot = path.rfind('.');
  // A dot in a folder name, or at the very start of the name, is no extension, so the tag goes at
  // the end: ".hidden" gives ".hidden-gs".
  if (dot == std::string::npos || dot <= nameStart) dot = path.size();
  return path.substr(0, dot) + "-" + tag + path.substr(dot);
}

bool WriteFilesSafely(const std::vector<PlannedFile>& files, std::string& error) {
  // All are staged before any is put in place; a save that is dropped removes its temporary file.
  std::deque<StagedSave> saves;
  for (const PlannedFile& file : files) {
    // One entry is added for every file, "-" included, so that saves[i] belongs to files[i] in the
    // commit loop.
    saves.emplace_back();
    if (file.path == "-") continue;
    FileError failure = saves.back().Stage(file.path, file.bytes.data(), file.bytes.size());
    if (failure.Failed()) {
      error = "cannot write \"" + file.path + "\": " + Reason(failure);
      return false;
    }
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (files[i].path == "-") continue;
    FileError failure = saves[i].Commit();
    if (failure.Failed()) {
      error = "cannot write \"" + files[i].path + "\": " + Reason(failure);
      return false;
    }
  }
  return true;
}

bool ReadWholeFile(const std::string& path, std::vector<unsigned char>& bytes, std::string& error) {
  bytes.clear();
  FileReader reader(InputFileLimit);
  FileError failure = reader.Open(path);
  // Only the header-sized first piece is read here, so a refused MIDI file costs no more than 14
  // bytes.
  if (!failure.Failed()) failure = reader.Read(SmfHeaderSize, bytes);
  // Only bytes that begin with "MThd" and whose header SmfStartProblem rejects stop the reading.
  // Any other content is read in full. A refused file returns true, holding just its header bytes.
  bool refusedSmf = bytes.size() >= 4 && std::memcmp(bytes.data(), "MThd", 4) == 0 &&
                    !SmfStartProblem(bytes.data(), bytes.size()).empty();
  if (!failure.Failed() && !refusedSmf) failure = reader.ReadRest(bytes);
  if (!failure.Failed()) return true;
  error = ReadFailure(path, failure);
  return false;
}

bool ReadSongFile(const std::string& path, std::vector<unsigned char>& bytes, std::string& error) {
  bytes.clear();
  FileReader reader(InputFileLimit);
  FileError failure = reader.Open(path, true);
  if (!failure.Failed()) failure = reader.Read(SmfHeaderSize, bytes);
  if (!failure.Failed()) {
    // The header's problem becomes the whole message, without the path prefix. An empty text means
    // the header may start a MIDI file.
    error = SmfStartProblem(bytes.data(), bytes.size());
    if (!error.empty()) return false;
    failure = reader.ReadRest(bytes);
  }
  if (!failure.Failed()) return true;
  error = ReadFailure(path, failure);
  return false;
}

bool ReadScalaFile(const std::string& path, std::vector<unsigned char>& bytes, std::string& error) {
  FileError failure = ReadAllBytes(path, ScalaFileLimit, bytes);
  if (!failure.Failed()) return true;
  error = "cannot read \"" + path +
          "\": " + Reason(failure, std::to_string(ScalaFileLimit) + " bytes, the limit for .scl files");
  return false;
}

bool ReadPresetFile(const std::string& path, IniFile& presets, std::string& error) {
  std::vector<unsigned char> bytes;
  FileError failure = ReadAllBytes(path, InputFileLimit, bytes);
  if (failure.Failed()) {
    error = ReadFailure(path, failure);
    return false;
  }
  // The read is the only step that can fail here; the bytes go to Parse exactly as read.
  presets.Parse(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return true;
}
