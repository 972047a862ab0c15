// Output files: their names with --format all, and writing them so that none is ever left half-written.
#ifndef SONOREL_CLI_FILE_OUTPUT_H
#define SONOREL_CLI_FILE_OUTPUT_H

#include <cstdint>
#include <string>
#include <vector>

#include "ini/ini_file.h"

// The most bytes read from any input file (--decode, --into, --presets): far above any real one, so that a
// device or a pipe that never ends is refused instead of filling the memory.
const std::uint64_t InputFileLimit = 64u << 20;
const char* const InputFileLimitText = "64 MiB";

// path with "-" and the tag inserted before the extension of its last component: tune.mid -> tune-gs.mid,
// tune -> tune-gs, dir.d/tune -> dir.d/tune-gs. A leading dot does not start an extension.
std::string WithFormatTag(const std::string& path, const char* tag);

struct PlannedFile {
  std::string path;  // "-" for standard output
  std::vector<unsigned char> bytes;
};

// Writes every file as SaveFile does (files/save_file.h): through a temporary file of its own in its folder,
// flushed to disk, that then replaces the target (for a symbolic link, the file it names), or, for a device
// or a pipe, into it; a folder is refused. The standard-output one, if any, is left to the caller. First all
// temporaries are written; if one fails, all are removed and no target is touched. False with a one-line
// message on failure.
bool WriteFilesSafely(const std::vector<PlannedFile>& files, std::string& error);

// The input files, each read up to InputFileLimit bytes; false with a one-line message on failure (a larger
// file names the limit).
// A whole file ("-": standard input). A Standard MIDI File whose header alone is refused (see
// SmfStartProblem) is read no further: its header gives the decoder's verdict.
bool ReadWholeFile(const std::string& path, std::vector<unsigned char>& bytes, std::string& error);
// A song of --into: a regular file only (a device or a pipe is refused, not read), whose first bytes must
// begin a Standard MIDI File before the rest is read; then the message is the song reader's reason.
bool ReadSongFile(const std::string& path, std::vector<unsigned char>& bytes, std::string& error);
// A Scala file of --temperament, up to ScalaFileLimit bytes (temper/scala_reader.h).
bool ReadScalaFile(const std::string& path, std::vector<unsigned char>& bytes, std::string& error);
// A preset file of the window program, parsed into presets.
bool ReadPresetFile(const std::string& path, IniFile& presets, std::string& error);

#endif
