/*
 * Checks, repairs and measures UTF-8 byte by byte without any locale. CharacterLength is the one
 * validator: IsValidUtf8 stops at the first character it rejects, and AppendRepairedUtf8 copies
 * well-formed runs whole and puts one U+FFFD in place of each rejected part. Utf8Columns decodes
 * on its own without checking, so it expects text that has already been checked or repaired.
 */
#include "cli/utf8_text.h"

namespace {

// The length of the well-formed character at text[0] (1 to 4), or 0 when it is ill-formed; then *bad is the
// length of its maximal part that could begin a character (at least 1), which becomes one U+FFFD.
std::size_t CharacterLength(const unsigned char* text, std::size_t length, std::size_t* bad) {
  unsigned char lead = text[0];
  if (lead < 0x80) return 1;
  std::size_t size = 0;
  // These bounds hold for the second byte only. After it is accepted, they widen to 80..BF for the
  // remaining continuation bytes.
  unsigned char lower = 0x80;
  unsigned char upper = 0xBF;
  // A lead of C0, C1 or F5..FF, or a stray continuation byte, leaves size at 0. The loop is then
  // skipped and *bad is 1.
  if (lead >= 0xC2 && lead <= 0xDF) {
    size = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    size = 3;
    if (lead == 0xE0) lower = 0xA0;  // overlong below
    if (lead == 0xED) upper = 0x9F;  // surrogates above
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    size = 4;
    if (lead == 0xF0) lower = 0x90;  // overlong below
    if (lead == 0xF4) upper = 0x8F;  // beyond U+10FFFF above
  }
  std::size_t i = 1;
  for (; size != 0 && i < size; ++i) {
    if (i >= length || text[i] < lower || text[i] > upper) break;
    lower = 0x80;
    upper = 0xBF;
  }
  if (size != 0 && i == size) return size;
  *bad = i;
  return 0;
}

bool IsWide(unsigned long c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
         (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

}  // namespace

bool IsValidUtf8(const char* text, std::size_t length) {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
  for (std::size_t i = 0; i < length;) {
    std::size_t bad = 0;
    std::size_t size = CharacterLength(bytes + i, length - i, &bad);
    if (size == 0) return false;
    i += size;
  }
  return true;
}

bool IsValidUtf8(const std::string& text) { return IsValidUtf8(text.data(), text.size()); }

void AppendRepairedUtf8(const char* text, std::size_t length, std::string& out) {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
  std::size_t good = 0;  // the start of the well-formed bytes not yet appended
  for (std::size_t i = 0; i < length;) {
    std::size_t bad = 0;
    std::size_t size = CharacterLength(bytes + i, length - i, &bad);
    if (size != 0) {
      i += size;
      continue;
    }
    // The pending well-formed run is flushed first, so the replacement lands in the right place.
    out.append(text + good, i - good);
    out += Utf8Replacement;
    i += bad;
    good = i;
  }
  out.append(text + good, length - good);
}

std::size_t Utf8Columns(const std::string& text) {
  std::size_t columns = 0;
  for (std::size_t i = 0; i < text.size();) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    // 0x7F >> size keeps the lead's payload bits: 1F, 0F or 07. For E3 81 82, c is 3, then 0xC1,
    // then 0x3042, which IsWide counts as two columns.
    std::size_t size = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    unsigned long c = size == 1 ? lead : lead & (0x7F >> size);
    // A sequence cut off at the end stops at the text's end. Then i passes text.size() and the
    // outer loop ends.
    for (std::size_t k = 1; k < size && i + k < text.size(); ++k)
      c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    columns += IsWide(c) ? 2 : 1;
    i += size;
  }
  return columns;
}
