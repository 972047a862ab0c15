/*
 * Compares and folds byte strings by ASCII letter case only, and turns a byte into two hexadecimal
 * characters.
 */
#include "engine/ascii.h"

bool EqualsFolded(const char* a, std::size_t aLength, const char* b, std::size_t bLength) {
  // Checking the lengths first keeps the loop inside both buffers.
  if (aLength != bLength) return false;
  for (std::size_t i = 0; i < aLength; ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

bool EqualsFolded(const std::string& a, const std::string& b) {
  return EqualsFolded(a.data(), a.size(), b.data(), b.size());
}

std::string FoldedText(const std::string& text) {
  std::string folded = text;
  for (char& c : folded) c = FoldAscii(c);
  return folded;
}

std::string HexByteText(unsigned char value) {
  char text[2];
  // PutHexByte writes no terminator, so the string is built from exactly two characters.
  PutHexByte(value, text);
  return std::string(text, 2);
}
