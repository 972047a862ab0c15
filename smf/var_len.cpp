#include "smf/var_len.h"

void EncodeVarLen(ByteBuffer& buffer, std::uint32_t value) {
  buffer.Clear();
  std::uint32_t position = 0;
  AppendVarLen(buffer, position, value);
}

void AppendVarLen(ByteBuffer& buffer, std::uint32_t& position, std::uint32_t value) {
  std::uint32_t end = position + static_cast<std::uint32_t>(VarLenSize(value));
  if (end > buffer.Size()) buffer.Resize(end);
  position += static_cast<std::uint32_t>(PutVarLen(buffer.Data() + position, value));
}
