// The tuning set: the master tune exactly as today, then the scale-tuning messages of the same dialect,
// each with the gap a module needs after it; its hexadecimal text; the gaps as SMF delta ticks.
#ifndef SONOREL_TEMPER_TUNING_SET_H
#define SONOREL_TEMPER_TUNING_SET_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "temper/notes.h"
#include "temper/parts.h"
#include "temper/scale_tuning.h"

// Milliseconds a module is given after each message: 20 after a GS or GM2/MTS message, 5 after an XG one
// (an XG set has 12 messages a part; 5 ms is more than a 9-byte message takes on a 31250-baud cable).
const int GapAfterGsOrMts = 20;
const int GapAfterXg = 5;
const int DialectGaps = -1;

struct TuningRequest {
  int format = 0;                 // MidiFormat
  double masterCents = 0.0;       // clamped and rounded for the format, as for today's master tune
  NoteOffsets offsets = {};       // cents from equal temperament, C..B, key and reference note applied
  PartMask parts = DefaultParts;  // parts (GS, XG) or channels (MTS)
  MtsForm mtsForm = MtsForm::OneByte;
  bool mtsRealTime = true;  // universal real-time (7F), else non-real-time (7E)
  int gapMs = DialectGaps;  // 0 or more: the gap after every message instead of the dialect's
};

enum class TuningRefusal {
  None,
  Format,      // not a MidiFormat
  NoParts,     // the scale tuning would go to no part
  OutOfRange,  // an offset does not fit the dialect's scale tuning
};

struct TuningMessage {
  std::size_t offset;  // where it starts in TuningSet::bytes
  std::size_t length;
  int gapMs;  // after it
};

struct TuningSet {
  TuningRefusal refusal = TuningRefusal::None;
  int badNote = -1;       // OutOfRange: the first note that does not fit (0..11)
  double badCents = 0.0;  // and its offset
  // What the words for the refusal are filled with: OutOfRange the note, its offset, the dialect and the
  // lowest and highest offsets it takes (the note alone when the offset is not a number); the others nothing.
  std::vector<std::string> values;
  std::string reason;                             // the same in English; empty when built
  ScaleTuningRange range = {1.0, -64, 63, "GS"};  // of the scale tuning
  int steps[NoteCount] = {};                      // the offsets as written, in steps of range.step
  NoteOffsets written = {};                       // the same in cents
  std::vector<unsigned char> bytes;               // every message, one after the other: what a .syx holds
  std::vector<TuningMessage> messages;            // the master tune first
};

// Builds the set into set, reusing its storage (no allocation once it has held a set as large). When every
// offset is written as 0 the set is the master tune alone, byte for byte today's message. When refused,
// bytes and messages are empty.
void BuildTuningSet(const TuningRequest& request, TuningSet& set);
TuningSet BuildTuningSet(const TuningRequest& request);

// Each message's hex text as the engine writes a message's (FormatTuneHex: uppercase, a blank between
// bytes), messages separated by separator and nothing after the last: the master tune alone gives today's
// text. The window's field and a .txt file use CR LF; a web page may use "\n".
void FormatTuningSetHex(const TuningSet& set, const char* separator, std::string& text);
std::string TuningSetHex(const TuningSet& set, const char* separator = "\r\n");

// A Standard MIDI File this program writes: division 120 and, without a tempo event, 500000 microseconds
// a quarter note (120 beats a minute): one tick is 4.1667 ms.
const std::uint16_t SetDivision = 120;
const std::uint32_t DefaultTempo = 500000;

// The ticks of gapMs at tempo (microseconds a quarter note) and division (ticks a quarter note), rounded up
// so that a module never gets less than the gap: 20 ms is 5 ticks and 5 ms 2 ticks at the defaults. Each
// gap is rounded by itself (a set of 180 XG messages then takes 1.5 s rather than 0.9 s, but no message
// follows the one before too soon). A division with its top bit set counts SMPTE frames a second (as a
// negative byte; 29 is 30 drop-frame, 29.97) and ticks a frame, and the tempo plays no part. A gap beyond
// the largest delta time (0x0FFFFFFF) gives that; a tempo of 0 gives 0.
const std::uint32_t MaxDeltaTicks = 0x0FFFFFFF;
std::uint32_t GapTicks(int gapMs, std::uint16_t division = SetDivision, std::uint32_t tempo = DefaultTempo);

#endif
