// ASCII rules that every front end shares: blanks, digits, letter case, and bytes as hexadecimal text.
// Only ASCII is looked at; every other byte (a Shift-JIS name's) is left as it is.
#ifndef SONOREL_ENGINE_ASCII_H
#define SONOREL_ENGINE_ASCII_H

#include <cstddef>
#include <cstring>
#include <string>

// Blank, tab, line feed, vertical tab, form feed and carriage return: the white space of "%lf" and "%d".
inline bool IsAsciiBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

inline bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// A to Z as a to z; every other byte unchanged, so double-byte trail bytes that happen to be letters fold
// too, and nothing else does.
inline char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The same length and the same bytes once A to Z are folded.
bool EqualsFolded(const char* a, std::size_t aLength, const char* b, std::size_t bLength);
bool EqualsFolded(const std::string& a, const std::string& b);

// The text with A to Z folded.
std::string FoldedText(const std::string& text);

// The two uppercase hexadecimal digits of every byte, 00 to FF, one after another.
struct HexPairTable {
  char digits[512];
  constexpr HexPairTable() : digits() {
    for (int i = 0; i < 256; ++i) {
      digits[2 * i] = "0123456789ABCDEF"[i >> 4];
      digits[2 * i + 1] = "0123456789ABCDEF"[i & 0x0F];
    }
  }
};
inline constexpr HexPairTable HexPairs;

// The two uppercase hexadecimal digits of a byte into out[0] and out[1]; no terminator.
inline void PutHexByte(unsigned char value, char* out) { std::memcpy(out, HexPairs.digits + 2 * value, 2); }

// The same as a text, e.g. "0A".
std::string HexByteText(unsigned char value);

#endif
