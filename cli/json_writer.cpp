#include "cli/json_writer.h"

#include <cstring>

void AppendJsonString(std::string& out, const char* text, std::size_t length) {
  PutJsonString(text, length, [&out](const char* bytes, std::size_t count) { out.append(bytes, count); });
}

void JsonWriter::PutLarge(const char* text, std::size_t length) {
  Flush();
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
    std::uint32_t bit = std::uint32_t{1} << (depth_ - 1);
    if (started_ & bit) Put(",", 1);
    started_ |= bit;
  }
}

void JsonWriter::Open(char bracket) {
  BeforeValue();
  Put(&bracket, 1);
  ++depth_;
  started_ &= ~(std::uint32_t{1} << (depth_ - 1));
}

void JsonWriter::Close(char bracket) {
  Put(&bracket, 1);
  if (--depth_ == 0) Flush();
}

void JsonWriter::String(const char* text) { String(text, std::strlen(text)); }

void JsonWriter::String(const char* text, std::size_t length) {
  BeforeValue();
  PutJsonString(text, length, [this](const char* bytes, std::size_t count) { Put(bytes, count); });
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
