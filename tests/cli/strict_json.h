// A strict check of JSON text (RFC 8259) for the tests: one value with white space around it, and every
// byte of it well-formed UTF-8. Written apart from the program's own UTF-8 code, so that it judges it.
#ifndef SONOREL_TESTS_CLI_STRICT_JSON_H
#define SONOREL_TESTS_CLI_STRICT_JSON_H

#include <cstddef>
#include <string>

class StrictJson {
 public:
  // True when text is one JSON value; otherwise problem says what is wrong where.
  static bool Check(const std::string& text, std::string& problem) {
    StrictJson json(text);
    json.Space();
    bool good = json.Value(0) && (json.Space(), json.at_ == text.size());
    if (!good) problem = "not strict JSON at byte " + std::to_string(json.at_);
    return good;
  }

 private:
  explicit StrictJson(const std::string& text) : text_(text) {}

  int Peek() const { return at_ < text_.size() ? static_cast<unsigned char>(text_[at_]) : -1; }
  bool Eat(char c) { return Peek() == static_cast<unsigned char>(c) ? (++at_, true) : false; }
  void Space() {
    while (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r') ++at_;
  }
  bool Word(const char* word) {
    for (; *word != '\0'; ++word) {
      if (!Eat(*word)) return false;
    }
    return true;
  }
  bool Digits() {
    std::size_t start = at_;
    while (Peek() >= '0' && Peek() <= '9') ++at_;
    return at_ > start;
  }
  bool Number() {
    Eat('-');
    if (!Eat('0') && !(Peek() >= '1' && Peek() <= '9' && Digits())) return false;
    if (Eat('.') && !Digits()) return false;
    if (Eat('e') || Eat('E')) {
      if (!Eat('+')) Eat('-');
      if (!Digits()) return false;
    }
    return true;
  }
  // One character of a string: an escape, or one code point of well-formed UTF-8 that is no control.
  bool Character() {
    int c = Peek();
    if (c < 0x20) return false;
    ++at_;
    if (c == '\\') {
      if (Eat('u')) {
        for (int k = 0; k < 4; ++k, ++at_) {
          int h = Peek();
          if (!((h >= '0' && h <= '9') || (h >= 'a' && h <= 'f') || (h >= 'A' && h <= 'F'))) return false;
        }
        return true;
      }
      int e = Peek();
      ++at_;
      return e == '"' || e == '\\' || e == '/' || e == 'b' || e == 'f' || e == 'n' || e == 'r' || e == 't';
    }
    if (c < 0x80) return true;
    int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (more < 0 || c > 0xF4) return false;
    long point = c & (0x3F >> more);
    for (int k = 0; k < more; ++k, ++at_) {
      int t = Peek();
      if (t < 0x80 || t > 0xBF) return false;
      point = (point << 6) | (t & 0x3F);
    }
    const long least[] = {0, 0x80, 0x800, 0x10000};
    return point >= least[more] && point <= 0x10FFFF && !(point >= 0xD800 && point <= 0xDFFF);
  }
  bool String() {
    if (!Eat('"')) return false;
    while (!Eat('"')) {
      if (!Character()) return false;
    }
    return true;
  }
  bool Value(int depth) {
    if (depth > 64) return false;
    int c = Peek();
    if (c == '"') return String();
    if (c == 't') return Word("true");
    if (c == 'f') return Word("false");
    if (c == 'n') return Word("null");
    if (c != '{' && c != '[') return Number();
    ++at_;
    const char close = c == '{' ? '}' : ']';
    Space();
    if (Eat(close)) return true;
    do {
      Space();
      if (close == '}' && !(String() && (Space(), Eat(':')) && (Space(), true))) return false;
      if (!Value(depth + 1)) return false;
      Space();
    } while (Eat(','));
    return Eat(close);
  }

  const std::string& text_;
  std::size_t at_ = 0;
};

#endif
