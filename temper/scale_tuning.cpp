/*
 * Turns per-note offsets into one dialect's integer steps and writes them as system-exclusive
 * messages. ScaleTuningRangeOf gives the step size and limits and RoundToSteps checks the offsets
 * against them. The Append functions expect steps already inside that range, since each value is
 * only masked to seven bits. GS writes one message per part, XG one per part and note, MTS one for
 * a mask of channels.
 */
#include "temper/scale_tuning.h"

#include <cmath>

#include "engine/pitch.h"

#if defined(__GNUC__) && !defined(__clang__) && defined(__i386__) && !defined(__SSE2_MATH__)
#pragma GCC target("sse2", "fpmath=sse")
#endif

namespace {

unsigned char Byte(int value) { return static_cast<unsigned char>(value & 0x7F); }

}  // namespace

ScaleTuningRange ScaleTuningRangeOf(int format, MtsForm form) {
  switch (format) {
    case GS:
      return {1.0, -64, 63, "GS"};
    case XG:
      return {1.0, -64, 63, "XG"};
    default:
      // Two bytes give 14 bits centred on 0x2000, a step of 100/8192 = 0.0122 cents, spanning
      // about a semitone each way.
      if (form == MtsForm::TwoByte) return {100.0 / 8192.0, -8192, 8191, "MTS 2-byte"};
      return {1.0, -64, 63, "MTS 1-byte"};
  }
}

bool RoundToSteps(const NoteOffsets& offsets, const ScaleTuningRange& range, int steps[NoteCount],
                  int* badNote) {
  bool fits = true;
  for (int n = 0; n < NoteCount; ++n) {
    // std::round takes halves away from zero: at one cent a step, 0.5 cent becomes step 1 and -0.5
    // step -1.
    double rounded = std::round(offsets[n] / range.step);
    if (rounded >= range.lowest && rounded <= range.highest) {
      steps[n] = static_cast<int>(rounded);
      continue;
    }
    // Just outside the range (a huge or NaN offset is never converted to int).
    steps[n] = rounded < range.lowest ? range.lowest - 1 : range.highest + 1;
    // Only the first bad note is reported; a NaN fails both comparisons and is stored as highest +
    // 1.
    if (fits && badNote != nullptr) *badNote = n;
    fits = false;
  }
  return fits;
}

void AppendGsScaleTuning(int part, const int steps[NoteCount], std::vector<unsigned char>& out) {
  // Parts 1-9 keep their number, part 10 is block 0 and parts 11-16 become 10-15, the hex digits
  // A-F.
  int block = part < 10 ? part : part == 10 ? 0 : part - 1;
  const unsigned char head[] = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, static_cast<unsigned char>(0x10 | block),
                                0x40};
  out.insert(out.end(), head, head + sizeof head);
  int sum = 0x40 + (0x10 | block) + 0x40;
  for (int n = 0; n < NoteCount; ++n) {
    unsigned char value = Byte(0x40 + steps[n]);
    out.push_back(value);
    sum += value;
  }
  // E.g. part 1 with all steps 0 sums 0x40 + 0x11 + 0x40 + 12 * 0x40 = 913; 913 mod 128 is 17, so
  // the checksum is 111, and the outer modulo turns 128 into 0.
  out.push_back(
      static_cast<unsigned char>((128 - sum % 128) % 128));  // address, data and checksum: 0 mod 128
  out.push_back(0xF7);
}

void AppendXgScaleTuning(int part, int note, int steps, std::vector<unsigned char>& out) {
  const unsigned char message[] = {
      0xF0, 0x43, 0x10, 0x4C, 0x08, Byte(part - 1), Byte(0x41 + note), Byte(0x40 + steps), 0xF7};
  out.insert(out.end(), message, message + sizeof message);
}

void AppendMtsScaleTuning(PartMask channels, const int steps[NoteCount], MtsForm form, bool realTime,
                          std::vector<unsigned char>& out) {
  const unsigned char head[] = {0xF0,
                                static_cast<unsigned char>(realTime ? 0x7F : 0x7E),
                                0x7F,
                                0x08,
                                static_cast<unsigned char>(form == MtsForm::TwoByte ? 0x09 : 0x08),
                                Byte(channels >> 14),
                                Byte(channels >> 7),
                                Byte(channels)};
  out.insert(out.end(), head, head + sizeof head);
  for (int n = 0; n < NoteCount; ++n) {
    if (form == MtsForm::TwoByte) {
      // 0x2000 + steps maps -8192..8191 onto 0..0x3FFF; steps -1 gives 0x1FFF, written 0x3F then
      // 0x7F.
      int value = 0x2000 + steps[n];
      out.push_back(Byte(value >> 7));
      out.push_back(Byte(value));
    } else {
      out.push_back(Byte(0x40 + steps[n]));
    }
  }
  out.push_back(0xF7);
}
