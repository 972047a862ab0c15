// Windows: the CLI's text is in the ANSI code page; every conversion goes through UTF-16.
#include <windows.h>

#include "cli/text_code.h"
#include "cli/utf8_text.h"

namespace {

// The UTF-16 of a text in a code page; false when a byte of it cannot be converted.
bool WideOf(const char* text, std::size_t length, UINT codePage, std::wstring& wide) {
  wide.clear();
  if (length == 0) return true;
  int count = static_cast<int>(length);
  int size = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text, count, nullptr, 0);
  if (size <= 0) return false;
  wide.resize(static_cast<std::size_t>(size));
  return MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text, count, &wide[0], size) == size;
}

// Appends UTF-16 in a code page (WC_NO_BEST_FIT_CHARS: a character it lacks becomes "?", never a look-alike).
void AppendNarrow(const std::wstring& wide, UINT codePage, std::string& out) {
  if (wide.empty()) return;
  DWORD flags = codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
  int count = static_cast<int>(wide.size());
  int size = WideCharToMultiByte(codePage, flags, wide.data(), count, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return;
  std::size_t start = out.size();
  out.resize(start + static_cast<std::size_t>(size));
  WideCharToMultiByte(codePage, flags, wide.data(), count, &out[start], size, nullptr, nullptr);
}

}  // namespace

int SystemCodePage() { return static_cast<int>(GetACP()); }

void AppendUtf8FromCodePage(const char* text, std::size_t length, int codePage, std::string& out) {
  if (codePage == CodePageUtf8) {
    AppendRepairedUtf8(text, length, out);
    return;
  }
  UINT page = static_cast<UINT>(codePage);
  std::wstring wide;
  if (WideOf(text, length, page, wide)) {
    AppendNarrow(wide, CP_UTF8, out);
    return;
  }
  // Some byte does not convert: character by character (one or two bytes), each bad byte as U+FFFD.
  for (std::size_t i = 0; i < length;) {
    unsigned char byte = static_cast<unsigned char>(text[i]);
    std::size_t size = IsDBCSLeadByteEx(page, byte) && i + 1 < length ? 2 : 1;
    if (byte < 0x80) {
      out += text[i++];
    } else if (WideOf(text + i, size, page, wide)) {
      AppendNarrow(wide, CP_UTF8, out);
      i += size;
    } else {
      out += Utf8Replacement;
      ++i;
    }
  }
}

std::string CliTextFromUtf8(const std::string& utf8) {
  if (GetACP() == CP_UTF8) return utf8;
  std::wstring wide;
  std::string text;
  if (WideOf(utf8.data(), utf8.size(), CP_UTF8, wide)) AppendNarrow(wide, CP_ACP, text);
  return text;
}

std::size_t CliTextColumns(const std::string& text) {
  // A double-byte code page's characters take as many columns as bytes.
  return GetACP() == CP_UTF8 ? Utf8Columns(text) : text.size();
}
