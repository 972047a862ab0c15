// Numbers as the bytes of MIDI files, written with explicit shifts, never by reinterpreting memory:
// big-endian 16 and 32 bits, and variable-length quantities (7 bits a byte, most significant first, bit 7 set
// on every byte but the last; values above 0FFFFFFF are written as 0FFFFFFF, the largest four-byte quantity).
// Inline: writers call them once per event.
#ifndef SONOREL_FILES_BYTE_WRITER_H
#define SONOREL_FILES_BYTE_WRITER_H

#include <cstdint>
#include <vector>

// The low 16 bits of value at at[0..1], the high byte first.
inline void PutBigEndian16(unsigned char* at, std::uint32_t value) {
  at[0] = static_cast<unsigned char>((value >> 8) & 0xFFu);
  at[1] = static_cast<unsigned char>(value & 0xFFu);
}

// value at at[0..3], the high byte first.
inline void PutBigEndian32(unsigned char* at, std::uint32_t value) {
  at[0] = static_cast<unsigned char>((value >> 24) & 0xFFu);
  at[1] = static_cast<unsigned char>((value >> 16) & 0xFFu);
  at[2] = static_cast<unsigned char>((value >> 8) & 0xFFu);
  at[3] = static_cast<unsigned char>(value & 0xFFu);
}

// Number of bytes of the quantity, 1 to 4.
inline int VarLenSize(std::uint32_t value) {
  int count = 1;
  while (count < 4 && (value >> 7) != 0) {
    value >>= 7;
    ++count;
  }
  return count;
}

// Writes the quantity at at, which has room for VarLenSize(value) bytes, and returns that count.
inline int PutVarLen(unsigned char* at, std::uint32_t value) {
  if (value > 0x0FFFFFFFu) value = 0x0FFFFFFFu;
  int count = VarLenSize(value);
  // The last byte holds the lowest 7 bits; each byte before it the next 7, with bit 7 set.
  for (int k = count - 1; k >= 0; --k) {
    at[k] = static_cast<unsigned char>((value & 0x7Fu) | (k == count - 1 ? 0u : 0x80u));
    value >>= 7;
  }
  return count;
}

// The same, appended to out.
inline void AppendBigEndian32(std::vector<unsigned char>& out, std::uint32_t value) {
  unsigned char bytes[4];
  PutBigEndian32(bytes, value);
  out.insert(out.end(), bytes, bytes + 4);
}

inline void AppendVarLen(std::vector<unsigned char>& out, std::uint32_t value) {
  unsigned char bytes[4];
  out.insert(out.end(), bytes, bytes + PutVarLen(bytes, value));
}

#endif
