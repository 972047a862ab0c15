/*
 * Maps MidiFormat numbers to display names and lowercase file tags, and reads a tag back to its
 * number.
 */
#include "engine/midi_format.h"

#include <cstring>

#include "engine/ascii.h"

namespace {

const char* const Names[MidiFormatCount] = {"GS", "XG", "GM2"};
const char* const Tags[MidiFormatCount] = {"gs", "xg", "gm2"};

}  // namespace

const char* FormatName(int format) { return format >= 0 && format < MidiFormatCount ? Names[format] : "?"; }

const char* FormatFileTag(int format) { return format >= 0 && format < MidiFormatCount ? Tags[format] : "?"; }

int FormatFromTag(const char* text, std::size_t length) {
  for (int format = 0; format < MidiFormatCount; ++format) {
    // The lengths must match exactly, so "gm" or "gs2" match no tag.
    if (EqualsFolded(text, length, Tags[format], std::strlen(Tags[format]))) return format;
  }
  return -1;
}
