/*
 * Writes numbers as MIDI file bytes with explicit shifts: big-endian 16 and 32 bits, and
 * variable-length quantities that PutVarLen fills from the last byte back, which the Append forms
 * add to a vector.
 */
#include "files/byte_writer.h"

void PutBigEndian16(unsigned char* at, std::uint32_t value) {
  at[0] = static_cast<unsigned char>((value >> 8) & 0xFFu);
  at[1] = static_cast<unsigned char>(value & 0xFFu);
}

void PutBigEndian32(unsigned char* at, std::uint32_t value) {
  at[0] = static_cast<unsigned char>((value >> 24) & 0xFFu);
  at[1] = static_cast<unsigned char>((value >> 16) & 0xFFu);
  at[2] = static_cast<unsigned char>((value >> 8) & 0xFFu);
  at[3] = static_cast<unsigned char>(value & 0xFFu);
}

int VarLenSize(std::uint32_t value) {
  int count = 1;
  // Each extra 7 bits adds a byte; for example 0x80 shifts once to 1, giving 2 bytes, written 0x81
  // 0x00.
  while (count < 4 && (value >> 7) != 0) {
    value >>= 7;
    ++count;
  }
  return count;
}

int PutVarLen(unsigned char* at, std::uint32_t value) {
  // Clamped so that four 7-bit bytes always hold it.
  if (value > 0x0FFFFFFFu) value = 0x0FFFFFFFu;
  int count = VarLenSize(value);
  // The last byte holds the lowest 7 bits; each byte before it the next 7, with bit 7 set.
  for (int k = count - 1; k >= 0; --k) {
    at[k] = static_cast<unsigned char>((value & 0x7Fu) | (k == count - 1 ? 0u : 0x80u));
    value >>= 7;
  }
  return count;
}

void AppendBigEndian32(std::vector<unsigned char>& out, std::uint32_t value) {
  unsigned char bytes[4];
  PutBigEndian32(bytes, value);
  out.insert(out.end(), bytes, bytes + 4);
}

void AppendVarLen(std::vector<unsigned char>& out, std::uint32_t value) {
  unsigned char bytes[4];
  // The count PutVarLen returns bounds the insert to the bytes it wrote.
  out.insert(out.end(), bytes, bytes + PutVarLen(bytes, value));
}
