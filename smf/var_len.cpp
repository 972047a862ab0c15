/*
 * Writes variable-length quantities into a ByteBuffer: AppendVarLen writes at position and grows
 * the buffer only when the bytes pass its end, and EncodeVarLen empties it first.
 */
#include "smf/var_len.h"

#include <cstring>

void EncodeVarLen(ByteBuffer& buffer, std::uint32_t value) {
  buffer.Clear();
  std::uint32_t position = 0;
  AppendVarLen(buffer, position, value);
}

void AppendVarLen(ByteBuffer& buffer, std::uint32_t& position, std::uint32_t value) {
  unsigned char bytes[4];
  std::uint32_t count = static_cast<std::uint32_t>(PutVarLen(bytes, value));
  if (position + count > buffer.Size()) buffer.Resize(position + count);
  std::memcpy(buffer.Data() + position, bytes, count);
  position += count;
}
