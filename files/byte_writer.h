// Numbers as the bytes of MIDI files, written with explicit shifts, never by reinterpreting memory:
// big-endian 16 and 32 bits, and variable-length quantities (7 bits a byte, most significant first, bit 7 set
// on every byte but the last; values above 0FFFFFFF are written as 0FFFFFFF, the largest four-byte quantity).
#ifndef SONOREL_FILES_BYTE_WRITER_H
#define SONOREL_FILES_BYTE_WRITER_H

#include <cstdint>
#include <vector>

// The low 16 bits of value at at[0..1], the high byte first.
void PutBigEndian16(unsigned char* at, std::uint32_t value);
// value at at[0..3], the high byte first.
void PutBigEndian32(unsigned char* at, std::uint32_t value);
// Number of bytes of the quantity, 1 to 4.
int VarLenSize(std::uint32_t value);
// Writes the quantity at at, which has room for VarLenSize(value) bytes, and returns that count.
int PutVarLen(unsigned char* at, std::uint32_t value);

// The same, appended to out.
void AppendBigEndian32(std::vector<unsigned char>& out, std::uint32_t value);
void AppendVarLen(std::vector<unsigned char>& out, std::uint32_t value);

#endif
