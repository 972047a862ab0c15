// Any bytes, parsed and written out, must write out to the same bytes again: one normalisation reaches a
// fixed point. The document is read from and written to memory, as a save would write it.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ini/ini_file.h"

namespace {

bool SameDocument(const IniFile& a, const IniFile& b) {
  if (a.Sections().size() != b.Sections().size()) return false;
  auto other = b.Sections().begin();
  for (const IniSection& section : a.Sections()) {
    if (section.name != other->name || section.lines != other->lines) return false;
    ++other;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  IniFile first;
  first.Parse(reinterpret_cast<const char*>(data), size);
  const std::string first_bytes = first.Text();

  IniFile second;
  second.Parse(first_bytes.data(), first_bytes.size());
  if (!SameDocument(first, second)) std::abort();
  if (second.Text() != first_bytes) std::abort();
  return 0;
}
