/*
 * Implements the JSON writer's buffering and comma placement, and the conversion of a non-ASCII
 * tail to UTF-8. Every value method first calls BeforeValue. That call writes a comma when the
 * enclosing container already holds a value, and otherwise marks the container as started. Key
 * sets afterKey_, so the value that follows gets no comma. Output gathers in buffer_ and reaches
 * out_ on each flush.
 */
#include "cli/json_writer.h"

#include <cstring>

#include "cli/text_code.h"
#include "cli/utf8_text.h"

std::string JsonUtf8Rest(const char* text, std::size_t length, JsonText kind) {
  std::string utf8;
  if (kind == JsonText::Utf8) {
    AppendRepairedUtf8(text, length, utf8);
  } else {
    AppendUtf8FromCodePage(text, length, CliTextCodePage(), utf8);
  }
  return utf8;
}

void AppendJsonString(std::string& out, const char* text, std::size_t length, JsonText kind) {
  PutJsonString(
      text, length, [&out](const char* bytes, std::size_t count) { out.append(bytes, count); }, kind);
}

// Called when the piece does not fit the room left. The buffer is flushed first so the order is
// kept. With 900 bytes used, a 200-byte piece flushes the 900 and then fills the buffer to 200.
void JsonWriter::PutLarge(const char* text, std::size_t length) {
  Flush();
  // A piece larger than the whole buffer goes straight to out_.
  if (length > sizeof buffer_) {
    out_.append(text, length);
    return;
  }
  std::memcpy(buffer_, text, length);
  used_ = length;
}

void JsonWriter::Flush() {
  out_.append(buffer_, used_);
  used_ = 0;
}

void JsonWriter::BeforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (depth_ > 0) {
    // The container at depth d uses bit d-1, so 32 levels use all 32 bits.
    std::uint32_t bit = std::uint32_t{1} << (depth_ - 1);
    if (started_ & bit) Put(",", 1);
    started_ |= bit;
  }
}

void JsonWriter::Open(char bracket) {
  BeforeValue();
  Put(&bracket, 1);
  ++depth_;
  // A new container starts with no values, clearing any bit left by an earlier sibling at the same
  // depth.
  started_ &= ~(std::uint32_t{1} << (depth_ - 1));
}

void JsonWriter::Close(char bracket) {
  Put(&bracket, 1);
  // The end of the outermost value sends the whole text to out_.
  if (--depth_ == 0) Flush();
}

void JsonWriter::String(const char* text) { String(text, std::strlen(text)); }

void JsonWriter::String(const char* text, std::size_t length) { PutString(text, length, JsonText::Cli); }

void JsonWriter::Utf8String(const std::string& text) { PutString(text.data(), text.size(), JsonText::Utf8); }

void JsonWriter::PutString(const char* text, std::size_t length, JsonText kind) {
  BeforeValue();
  PutJsonString(
      text, length, [this](const char* bytes, std::size_t count) { Put(bytes, count); }, kind);
}

void JsonWriter::NumberText(const char* text) {
  BeforeValue();
  Put(text, std::strlen(text));
}

void JsonWriter::NumberText(const std::string& text) {
  BeforeValue();
  Put(text.data(), text.size());
}

void JsonWriter::Integer(long long value) {
  BeforeValue();
  std::string text = std::to_string(value);
  Put(text.data(), text.size());
}

void JsonWriter::Bool(bool value) {
  BeforeValue();
  if (value) {
    Put("true", 4);
  } else {
    Put("false", 5);
  }
}

void JsonWriter::Null() {
  BeforeValue();
  Put("null", 4);
}
