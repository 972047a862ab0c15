// Linux and macOS: the CLI's text is UTF-8; other code pages are converted by iconv.
#include <errno.h>
#include <iconv.h>

#include "cli/text_code.h"
#include "cli/utf8_text.h"

namespace {

// iconv's names of a code page, the usual one first (CP932 is Shift-JIS with the extensions of Windows).
const char* const* IconvNames(int codePage) {
  static const char* const ShiftJis[] = {"CP932", "WINDOWS-31J", "SHIFT_JIS", nullptr};
  static const char* const Western[] = {"CP1252", "WINDOWS-1252", nullptr};
  static const char* const None[] = {nullptr};
  return codePage == CodePageShiftJis ? ShiftJis : codePage == CodePageWestern ? Western : None;
}

// Owns an iconv conversion to UTF-8.
class Iconv {
 public:
  explicit Iconv(int codePage) {
    for (const char* const* name = IconvNames(codePage); *name != nullptr && !Usable(); ++name)
      handle_ = iconv_open("UTF-8", *name);
  }
  ~Iconv() {
    if (Usable()) iconv_close(handle_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  bool Usable() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t Handle() const { return handle_; }

 private:
  iconv_t handle_ = reinterpret_cast<iconv_t>(-1);
};

}  // namespace

int SystemCodePage() { return 0; }

void AppendUtf8FromCodePage(const char* text, std::size_t length, int codePage, std::string& out) {
  if (codePage == CodePageUtf8) {
    AppendRepairedUtf8(text, length, out);
    return;
  }
  Iconv conversion(codePage);
  if (!conversion.Usable()) {
    // A system without this conversion: only the ASCII bytes are known.
    for (std::size_t i = 0; i < length; ++i) {
      if (static_cast<unsigned char>(text[i]) < 0x80) {
        out += text[i];
      } else {
        out += Utf8Replacement;
      }
    }
    return;
  }
  char* in = const_cast<char*>(text);  // iconv's signature; the input is only read
  std::size_t inLeft = length;
  char buffer[256];
  while (inLeft > 0) {
    char* next = buffer;
    std::size_t room = sizeof buffer;
    std::size_t result = iconv(conversion.Handle(), &in, &inLeft, &next, &room);
    out.append(buffer, static_cast<std::size_t>(next - buffer));
    if (result != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    // A byte that starts no character, or a character cut off at the end: U+FFFD, and on after that byte.
    out += Utf8Replacement;
    ++in;
    --inLeft;
    iconv(conversion.Handle(), nullptr, nullptr, nullptr, nullptr);
  }
}

std::string CliTextFromUtf8(const std::string& utf8) { return utf8; }

std::size_t CliTextColumns(const std::string& text) { return Utf8Columns(text); }
