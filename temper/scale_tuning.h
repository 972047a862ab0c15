// Scale-tuning messages of GS, XG and the MIDI Tuning Standard (GM2): offsets rounded to the dialect's
// step, halves away from zero, refused when one does not fit (never clamped), and the bytes of each message.
#ifndef SONOREL_TEMPER_SCALE_TUNING_H
#define SONOREL_TEMPER_SCALE_TUNING_H

#include <vector>

#include "temper/notes.h"
#include "temper/parts.h"

// The MIDI Tuning Standard's scale/octave tuning: one byte a note (1 cent a step) or two (100/8192 cent).
enum class MtsForm { OneByte, TwoByte };

// The resolution and range of one dialect's scale tuning, in steps.
struct ScaleTuningRange {
  double step;       // cents a step
  int lowest;        // the lowest step that can be written
  int highest;       // the highest: 63 for one byte a note; 8191 (0x3FFF, +99.988 cents) for two
  const char* name;  // "GS", "XG", "MTS 1-byte", "MTS 2-byte"
};

// format is a MidiFormat; form matters for GM2 only.
ScaleTuningRange ScaleTuningRangeOf(int format, MtsForm form);

// Each offset in steps, rounded to the nearest one, halves away from zero. False when a step falls outside
// the range; badNote then names the first such note (0..11) and steps holds the rounded values.
bool RoundToSteps(const NoteOffsets& offsets, const ScaleTuningRange& range, int steps[NoteCount],
                  int* badNote);

// GS: a DT1 at 40 1x 40 with 12 bytes C..B (0x40 = 0), Roland checksum, device 10; x = 1-9 for parts 1-9,
// 0 for part 10, A-F for parts 11-16. 22 bytes. part is 1..16, steps within -64..+63.
void AppendGsScaleTuning(int part, const int steps[NoteCount], std::vector<unsigned char>& out);

// XG: the parameter change F0 43 10 4C 08 pp nn vv F7 of one note (nn = 41..4C for C..B, vv 0x40 = 0) of
// part pp = part - 1. 9 bytes. part is 1..16, note 0..11, steps within -64..+63.
void AppendXgScaleTuning(int part, int note, int steps, std::vector<unsigned char>& out);

// MIDI Tuning Standard scale/octave tuning to device 7F: F0 7F|7E 7F 08 08|09 ff gg hh, then per note one
// byte (0x40 = 0) or two (0x2000 = 0, most significant 7 bits first), F7. ff bits 0-1 are channels 15-16,
// gg bits 0-6 channels 8-14, hh bits 0-6 channels 1-7. 21 or 33 bytes.
void AppendMtsScaleTuning(PartMask channels, const int steps[NoteCount], MtsForm form, bool realTime,
                          std::vector<unsigned char>& out);

#endif
