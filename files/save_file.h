// Saving a file so that it is never left half-written: the complete content goes into a new file of its own
// beside the target ("tune.mid.1f3a9c0e.tmp"), flushed to the disk, which then replaces the target in one
// step. A symbolic link stays a link: the file it names gets the content. Where the folder allows no new
// file but the file itself may be written, the file is rewritten in place, every write checked, and the old
// content is put back when a write fails. A target that is no regular file (a device, a pipe, a socket, also
// behind a link) stays what it is: the bytes are written into it, nothing is created, cut or renamed, and
// every write and the close are checked. A folder is refused (IsFolder).
#ifndef SONOREL_FILES_SAVE_FILE_H
#define SONOREL_FILES_SAVE_FILE_H

#include <cstddef>
#include <string>

#include "files/file_error.h"
#include "files/native_file.h"

// A save in two steps, so that several files can be staged first and then all put in place, or none.
class StagedSave {
 public:
  StagedSave();
  ~StagedSave();  // a staged content that was never committed is dropped, its temporary file removed
  StagedSave(const StagedSave&) = delete;
  StagedSave& operator=(const StagedSave&) = delete;

  // Writes the content beside the file that path finally names, changing nothing the user sees. The bytes
  // must stay valid until Commit, which writes them itself into a device or pipe and where no temporary
  // file can be made.
  FileError Stage(const std::string& path, const unsigned char* bytes, std::size_t size);
  // Puts the staged content in place; on failure the target keeps its old content.
  FileError Commit();

 private:
  enum class Way { None, Replace, Rewrite, IntoDevice };

  void Drop();

  Way way_;
  std::string target_;
  std::string temporary_;
  NativeFile device_;  // a device kept open from Stage to Commit where the platform opens it to tell
  const unsigned char* bytes_;
  std::size_t size_;
};

// Stage and Commit at once.
FileError SaveFile(const std::string& path, const unsigned char* bytes, std::size_t size);
FileError SaveFile(const std::string& path, const std::string& bytes);

// Creates a new file beside target under a name no other file has ("Preset.ini.1f3a9c0e.tmp"), never
// opening an existing one, and opens it for writing; its name goes into temporary (emptied on failure).
int CreateTemporaryBeside(const std::string& target, std::string& temporary, NativeFile& file);

#endif
