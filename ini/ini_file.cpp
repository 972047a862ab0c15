/*
 * Holds an INI document as a list of sections of raw lines: Load reads the file's bytes and Parse
 * turns them into sections, lookups and edits scan those lines with KeyMatches, and Text and Save
 * write the whole list back out. Parse drops empty lines, ';' lines and anything before the first
 * header, so a document that is loaded and then saved comes out without them. Duplicate section
 * names or keys stay as separate entries, and every lookup stops at the first one.
 */
#include "ini/ini_file.h"

#include <cstring>
#include <utility>
#include <vector>

#include "engine/ascii.h"
#include "files/read_file.h"
#include "files/save_file.h"

namespace {

const char* OrEmpty(const char* text) { return text ? text : ""; }

// The line's key is everything before its first '='; a line without '=' has no key.
bool KeyMatches(const std::string& line, const char* key) {
  // The whole prefix before '=', blanks included, is compared with key, so in "Name =x" the key is
  // "Name " and does not match "name".
  size_t equals = line.find('=');
  return equals != std::string::npos && EqualsFolded(line.data(), equals, key, std::strlen(key));
}

// With sections [a] holding "x=1" and [b] holding nothing, the result is
// "[a]\r\nx=1\r\n\r\n[b]\r\n"; an empty list gives "".
std::string NormalisedText(const std::list<IniSection>& sections) {
  std::string text;
  bool first = true;
  for (const IniSection& section : sections) {
    if (!first) text += "\r\n";
    first = false;
    text += '[';
    text += section.name;
    text += "]\r\n";
    for (const std::string& line : section.lines) {
      text += line;
      text += "\r\n";
    }
  }
  return text;
}

}  // namespace

IniFile::IniFile() {}

IniFile::IniFile(const char* path) { Load(path); }

IniFile::~IniFile() {}

bool IniFile::Load(const char* path) {
  if (!path || !*path) {
    path_.clear();
    return false;
  }
  path_ = path;
  std::vector<unsigned char> bytes;
  if (ReadAllBytes(path_, NoReadLimit, bytes).Failed()) return false;
  Parse(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return true;
}

void IniFile::Parse(const char* bytes, std::size_t size) {
  // The text-mode rules: the input ends at the first 1A byte.
  const void* endMark = size == 0 ? nullptr : std::memchr(bytes, 0x1A, size);
  if (endMark) size = static_cast<std::size_t>(static_cast<const char*>(endMark) - bytes);
  const std::string text = size == 0 ? std::string() : std::string(bytes, size);
  sections_.clear();
  // Stays null until the first header, so every line before it is dropped.
  std::vector<std::string>* current = nullptr;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // Taken before end is moved back over a CR, so the next line starts after the LF.
    size_t next = end == std::string::npos ? text.size() : end + 1;
    if (end == std::string::npos) {
      end = text.size();  // a last line without LF keeps a trailing CR
    } else if (end > start && text[end - 1] == '\r') {
      --end;  // CR LF reads as LF; a CR elsewhere stays in the line
    }
    std::string line = text.substr(start, end - start);
    start = next;

    if (line.empty() || line[0] == ';') continue;
    // Only a line with brackets at both ends is a header: "[]" makes a section with an empty name,
    // and "[a" stays a plain line of the section before it.
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      current = &AddSection(line.substr(1, line.size() - 2));
    } else if (current) {
      current->push_back(std::move(line));
    }
  }
}

bool IniFile::HasSection(const char* name) const { return FindSection(name) != nullptr; }

std::vector<std::string> IniFile::SectionNames() const {
  std::vector<std::string> names;
  names.reserve(sections_.size());
  for (const IniSection& section : sections_) names.push_back(section.name);
  return names;
}

bool IniFile::GetValue(const char* section, const char* key, std::string& value) const {
  const IniSection* found = FindSection(section);
  if (!found) return false;
  key = OrEmpty(key);
  for (const std::string& line : found->lines) {
    if (KeyMatches(line, key)) {
      // Everything after the first '=' is the value, so "a=b=c" gives "b=c".
      value.assign(line, line.find('=') + 1, std::string::npos);
      return true;
    }
  }
  return false;
}

std::string IniFile::GetValueOr(const char* section, const char* key, const char* fallback) const {
  std::string value;
  if (GetValue(section, key, value)) return value;
  return OrEmpty(fallback);
}

void IniFile::SetValue(const char* section, const char* key, const char* value) {
  IniSection* found = FindSection(section);
  // A missing section is appended at the end, after all the others.
  std::vector<std::string>& lines = found ? found->lines : AddSection(section);
  key = OrEmpty(key);
  std::string new_line = std::string(key) + '=' + OrEmpty(value);
  for (std::string& line : lines) {
    if (KeyMatches(line, key)) {
      line = std::move(new_line);
      return;
    }
  }
  lines.push_back(std::move(new_line));
}

bool IniFile::DeleteSection(const char* name) {
  name = OrEmpty(name);
  for (auto it = sections_.begin(); it != sections_.end(); ++it) {
    // Only the first match is removed, so a later section with the same name becomes the one that
    // lookups find.
    if (EqualsFolded(it->name.data(), it->name.size(), name, std::strlen(name))) {
      sections_.erase(it);
      return true;
    }
  }
  return false;
}

std::string IniFile::Text() const { return NormalisedText(sections_); }

void IniFile::Save() const { SaveFile(path_, Text()); }

IniSection* IniFile::FindSection(const char* name) {
  // The const overload does the search, so the matching rule lives in one place.
  return const_cast<IniSection*>(static_cast<const IniFile*>(this)->FindSection(name));
}

const IniSection* IniFile::FindSection(const char* name) const {
  name = OrEmpty(name);
  for (const IniSection& section : sections_) {
    if (EqualsFolded(section.name.data(), section.name.size(), name, std::strlen(name))) return &section;
  }
  return nullptr;
}

std::vector<std::string>& IniFile::AddSection(const char* name) {
  return AddSection(std::string(OrEmpty(name)));
}

// Moving in a std::string keeps any NUL bytes that a header's substr carried over.
std::vector<std::string>& IniFile::AddSection(std::string name) {
  sections_.push_back(IniSection{std::move(name), {}});
  return sections_.back().lines;
}
