// The changes a program makes to an INI document it loaded, kept so that they can be made again to the file
// as it is at the save: other programs may have changed the file meanwhile, and their changes stay.
#ifndef SONOREL_INI_INI_CHANGES_H
#define SONOREL_INI_INI_CHANGES_H

#include <string>
#include <vector>

#include "ini/ini_file.h"

class IniChanges {
 public:
  // Each makes the change in document, as IniFile's operation of that name does, and records it.
  void SetValue(IniFile& document, const char* section, const char* key, const char* value);
  bool DeleteSection(IniFile& document, const char* name);

  // Makes the recorded changes again, in their order, in document.
  void ApplyTo(IniFile& document) const;
  bool Empty() const { return changes_.empty(); }
  void Clear() { changes_.clear(); }

 private:
  struct Change {
    bool deletes;  // DeleteSection(section); otherwise SetValue(section, key, value)
    std::string section;
    std::string key;
    std::string value;
  };
  std::vector<Change> changes_;
};

// Saves the changes made to document into the file at its path as that file is now: under the file's lock
// (files/file_lock.h) the file is read again, the changes are made to what it holds, and that is saved as
// IniFile::Save does. Whatever the changes do not touch (sections, keys, lines) keeps what the file holds;
// where both changed a key, the changes win. When the lock cannot be had within waitMilliseconds, or the
// file is there but cannot be read, document is saved as it is. Afterwards document holds what was saved
// and changes are empty, so that a second save adds nothing. False when the file could not be written.
bool SaveChanges(IniFile& document, IniChanges& changes, int waitMilliseconds);

#endif
