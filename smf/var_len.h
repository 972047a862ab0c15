// Variable-length quantities of Standard MIDI Files in a ByteBuffer; the byte layout and VarLenSize are the
// byte writer's (files/byte_writer.h). Values up to 0FFFFFFF (four bytes).
#ifndef SONOREL_SMF_VAR_LEN_H
#define SONOREL_SMF_VAR_LEN_H

#include <cstdint>

#include "files/byte_buffer.h"
#include "files/byte_writer.h"

// Replaces the content of buffer with the quantity.
void EncodeVarLen(ByteBuffer& buffer, std::uint32_t value);
// Writes the quantity at position, growing the buffer exactly as far as it needs, and advances position
// past it.
void AppendVarLen(ByteBuffer& buffer, std::uint32_t& position, std::uint32_t value);

#endif
