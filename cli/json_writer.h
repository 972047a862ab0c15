// JSON for sonorel-cli's outputs: one writer that places the commas between values, and the one place
// where a text becomes a JSON string.
#ifndef SONOREL_CLI_JSON_WRITER_H
#define SONOREL_CLI_JSON_WRITER_H

#include <cstddef>
#include <cstdint>
#include <string>

// Appends text as a JSON string: quoted, '"' and '\' escaped, control bytes as \u00XX. Bytes from 80 up
// pass unchanged: names are in the system's code page, like everything the program stores.
void AppendJsonString(std::string& out, const char* text, std::size_t length);

// Appends JSON values to a string in order; an object's members are a Key and then one value. Nesting
// goes up to 32 levels. Nothing is checked: the callers write what they mean.
class JsonWriter {
 public:
  explicit JsonWriter(std::string& out) : out_(out) {}

  void BeginObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void BeginArray() { Open('['); }
  void EndArray() { Close(']'); }

  // The name of the next member of an object.
  void Key(const char* name);

  void String(const std::string& text) { String(text.data(), text.size()); }
  void String(const char* text);
  void String(const char* text, std::size_t length);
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

  std::string& out_;
  std::uint32_t started_ = 0;  // bit d: the container at depth d holds a value already
  int depth_ = 0;
  bool afterKey_ = false;
};

#endif
