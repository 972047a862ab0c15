// JSON for sonorel-cli's outputs: one writer that places the commas between values, and the one place
// where a text becomes a JSON string.
#ifndef SONOREL_CLI_JSON_WRITER_H
#define SONOREL_CLI_JSON_WRITER_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/ascii.h"

// What a text given to the JSON writer is: the CLI's own text (paths, messages, port names; see
// cli/text_code.h) or UTF-8 (preset names, converted from their file's code page).
enum class JsonText { Cli, Utf8 };

// A text from its first byte above 7F on, as well-formed UTF-8: converted from the CLI's own text, or
// repaired; whatever cannot be converted becomes U+FFFD.
std::string JsonUtf8Rest(const char* text, std::size_t length, JsonText kind);

// Passes text to put(bytes, length) with '"' and '\' escaped and control bytes as \u00XX; other bytes pass.
template <class Put>
void PutJsonEscaped(const char* text, std::size_t length, Put put) {
  std::size_t plain = 0;  // the start of the bytes not yet passed on, which need no escape
  for (std::size_t i = 0; i < length; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    put(text + plain, i - plain);
    plain = i + 1;
    char escape[6] = {'\\', static_cast<char>(c), 0, 0, 0, 0};
    if (c < 0x20) {
      escape[1] = 'u';
      escape[2] = escape[3] = '0';
      PutHexByte(c, escape + 4);
    }
    put(escape, c < 0x20 ? 6 : 2);
  }
  put(text + plain, length - plain);
}

// The one place where a text becomes a JSON string: passes it to put(bytes, length) quoted and escaped, as
// well-formed UTF-8 whatever it held (JSON text is UTF-8). ASCII passes as it is; from the first byte above
// 7F on, the text is converted (JsonUtf8Rest).
template <class Put>
void PutJsonString(const char* text, std::size_t length, Put put, JsonText kind = JsonText::Cli) {
  std::size_t ascii = 0;
  while (ascii < length && static_cast<unsigned char>(text[ascii]) < 0x80) ++ascii;
  put("\"", 1);
  PutJsonEscaped(text, ascii, put);
  if (ascii < length) {
    const std::string rest = JsonUtf8Rest(text + ascii, length - ascii, kind);
    PutJsonEscaped(rest.data(), rest.size(), put);
  }
  put("\"", 1);
}

// PutJsonString appending to a string.
void AppendJsonString(std::string& out, const char* text, std::size_t length, JsonText kind = JsonText::Cli);

// Writes JSON values in order into out; an object's members are a Key and then one value. Nesting goes up
// to 32 levels. The text reaches out once the outermost value is complete (and when the writer ends).
// Nothing is checked: the callers write what they mean.
class JsonWriter {
 public:
  explicit JsonWriter(std::string& out) : out_(out) {}
  ~JsonWriter() { Flush(); }
  JsonWriter(const JsonWriter&) = delete;
  JsonWriter& operator=(const JsonWriter&) = delete;

  void BeginObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void BeginArray() { Open('['); }
  void EndArray() { Close(']'); }

  // The name of the next member of an object: one of the program's own names, plain ASCII.
  template <std::size_t N>
  void Key(const char (&name)[N]) {
    BeforeValue();
    Put("\"", 1);
    Put(name, N - 1);
    Put("\":", 2);
    afterKey_ = true;
  }

  void String(const std::string& text) { String(text.data(), text.size()); }
  void String(const char* text);
  void String(const char* text, std::size_t length);
  // A text already in UTF-8 (preset names); ill-formed bytes become U+FFFD.
  void Utf8String(const std::string& text);
  // A number already written as JSON text, such as the cents text "7.9".
  void NumberText(const char* text);
  void NumberText(const std::string& text);
  void Integer(long long value);
  void Bool(bool value);
  void Null();

 private:
  void BeforeValue();
  void Open(char bracket);
  void Close(char bracket);
  // Small pieces gather here and go to out in large ones: sweeps write hundreds of thousands of values.
  void Put(const char* text, std::size_t length) {
    if (length > sizeof buffer_ - used_) {
      PutLarge(text, length);
      return;
    }
    std::memcpy(buffer_ + used_, text, length);
    used_ += length;
  }
  void PutLarge(const char* text, std::size_t length);
  void PutString(const char* text, std::size_t length, JsonText kind);
  void Flush();

  std::string& out_;
  char buffer_[1024];
  std::size_t used_ = 0;
  std::uint32_t started_ = 0;  // bit d: the container at depth d holds a value already
  int depth_ = 0;
  bool afterKey_ = false;
};

#endif
