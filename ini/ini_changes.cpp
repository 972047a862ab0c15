#include "ini/ini_changes.h"

#include <cstdint>

#include "files/file_lock.h"
#include "files/read_file.h"

namespace {

// document with its content replaced by the file's as it is now; a missing file is an empty document.
bool ReadAgain(IniFile& document) {
  std::vector<unsigned char> bytes;
  FileError error = ReadAllBytes(document.Path(), NoReadLimit, bytes);
  if (error.Failed() && !(error.problem == FileProblem::System && IsMissing(error.code))) return false;
  document.Parse(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return true;
}

}  // namespace

void IniChanges::SetValue(IniFile& document, const char* section, const char* key, const char* value) {
  document.SetValue(section, key, value);
  changes_.push_back(Change{false, section ? section : "", key ? key : "", value ? value : ""});
}

bool IniChanges::DeleteSection(IniFile& document, const char* name) {
  if (!document.DeleteSection(name)) return false;
  changes_.push_back(Change{true, name ? name : "", std::string(), std::string()});
  return true;
}

void IniChanges::ApplyTo(IniFile& document) const {
  for (const Change& change : changes_) {
    if (change.deletes) {
      document.DeleteSection(change.section.c_str());
    } else {
      document.SetValue(change.section.c_str(), change.key.c_str(), change.value.c_str());
    }
  }
}

bool SaveChanges(IniFile& document, IniChanges& changes, int waitMilliseconds) {
  FileLock lock;
  IniFile current = document;  // bound to the same path
  // Without a path there is no file to read, and no lock file may go into the current folder.
  if (!document.Path().empty() && lock.Take(document.Path(), waitMilliseconds) && ReadAgain(current)) {
    changes.ApplyTo(current);
    document = current;
  }
  const bool saved = document.Save();
  changes.Clear();
  return saved;
}
