#include "engine/master_tune.h"

#include <cstring>

#include "engine/pitch.h"

// See pitch.cpp: the truncated products c x 10 and c x 81.92 must be double products, not x87 ones.
#if defined(__GNUC__) && !defined(__clang__) && defined(__i386__) && !defined(__SSE2_MATH__)
#pragma GCC target("sse2", "fpmath=sse")
#endif

namespace {

// GS and XG carry the tune as 0x400 + tenths of a cent in four nibbles, most significant first.
void PutNibbles(double cents, unsigned char* out) {
  int value = static_cast<int>(cents * 10.0) + 0x400;
  out[0] = static_cast<unsigned char>((value >> 12) & 0x0F);
  out[1] = static_cast<unsigned char>((value >> 8) & 0x0F);
  out[2] = static_cast<unsigned char>((value >> 4) & 0x0F);
  out[3] = static_cast<unsigned char>(value & 0x0F);
}

int EncodeGs(double cents, unsigned char* out) {
  const unsigned char head[] = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x00};
  std::memcpy(out, head, sizeof head);
  PutNibbles(cents, out + 8);
  out[12] = GsChecksum(out + 5, 7);  // over the address and the data
  out[13] = 0xF7;
  return 14;
}

int EncodeXg(double cents, unsigned char* out) {
  const unsigned char head[] = {0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x00};
  std::memcpy(out, head, sizeof head);
  PutNibbles(cents, out + 7);
  out[11] = 0xF7;
  return 12;
}

int EncodeGm2(double cents, unsigned char* out) {
  // One step is 100/8192 cent; truncation toward zero makes any offset below one step 0x2000.
  int value = 8192 + static_cast<int>(cents * 81.92);
  const unsigned char message[] = {0xF0,
                                   0x7F,
                                   0x7F,
                                   0x04,
                                   0x03,
                                   static_cast<unsigned char>(value & 0x7F),
                                   static_cast<unsigned char>((value >> 7) & 0x7F),
                                   0xF7};
  std::memcpy(out, message, sizeof message);
  return 8;
}

}  // namespace

int EncodeMasterTune(double cents, int format, unsigned char* out) {
  switch (format) {
    case GS:
      return EncodeGs(cents, out);
    case XG:
      return EncodeXg(cents, out);
    case GM2:
      return EncodeGm2(cents, out);
    default:
      return 0;
  }
}

unsigned char GsChecksum(const unsigned char* bytes, std::size_t count) {
  unsigned sum = 0;
  for (std::size_t i = 0; i < count; ++i) sum += bytes[i];
  return static_cast<unsigned char>((128 - sum % 128) % 128);
}
