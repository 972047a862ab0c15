#include "cli/json_writer.h"

#include <cstring>

#include "engine/ascii.h"

void AppendJsonString(std::string& out, const char* text, std::size_t length) {
  out += '"';
  std::size_t plain = 0;  // the start of the bytes not yet appended, which need no escape
  for (std::size_t i = 0; i < length; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(text + plain, i - plain);
    plain = i + 1;
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else {
      char escape[6] = {'\\', 'u', '0', '0', 0, 0};
      PutHexByte(c, escape + 4);
      out.append(escape, sizeof escape);
    }
  }
  out.append(text + plain, length - plain);
  out += '"';
}

void JsonWriter::BeforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (depth_ > 0) {
    std::uint32_t bit = std::uint32_t{1} << (depth_ - 1);
    if (started_ & bit) out_ += ',';
    started_ |= bit;
  }
}

void JsonWriter::Open(char bracket) {
  BeforeValue();
  out_ += bracket;
  ++depth_;
  started_ &= ~(std::uint32_t{1} << (depth_ - 1));
}

void JsonWriter::Close(char bracket) {
  out_ += bracket;
  --depth_;
}

void JsonWriter::Key(const char* name) {
  BeforeValue();
  AppendJsonString(out_, name, std::strlen(name));
  out_ += ':';
  afterKey_ = true;
}

void JsonWriter::String(const char* text) { String(text, std::strlen(text)); }

void JsonWriter::String(const char* text, std::size_t length) {
  BeforeValue();
  AppendJsonString(out_, text, length);
}

void JsonWriter::NumberText(const char* text) {
  BeforeValue();
  out_ += text;
}

void JsonWriter::NumberText(const std::string& text) {
  BeforeValue();
  out_ += text;
}

void JsonWriter::Integer(long long value) {
  BeforeValue();
  out_ += std::to_string(value);
}

void JsonWriter::Bool(bool value) {
  BeforeValue();
  out_ += value ? "true" : "false";
}

void JsonWriter::Null() {
  BeforeValue();
  out_ += "null";
}
