/*
 * Builds a tuning set into one byte buffer. BuildTuningSet first clears the set, then checks the
 * format, rounds the offsets to the dialect's steps and refuses on a bad format, an offset that
 * does not fit, or no parts. It then appends the master tune and the dialect's scale-tuning
 * messages, recording each one's start, length and following gap in messages. FormatTuningSetHex
 * turns those spans into hex text, and GapTicks turns a gap into SMF delta ticks.
 */
#include "temper/tuning_set.h"

#include "engine/pitch.h"
#include "engine/tune_message.h"
#include "temper/master_tune.h"

#if defined(__GNUC__) && !defined(__clang__) && defined(__i386__) && !defined(__SSE2_MATH__)
#pragma GCC target("sse2", "fpmath=sse")
#endif

namespace {

std::string Fixed(double value, int decimals) {
  char text[FixedTextSize];
  FormatFixed(value, decimals, text, sizeof text);
  return text;
}

// Only positive values get a "+"; a negative value keeps the "-" from FormatFixed and zero gets no
// sign.
std::string Signed(double value, int decimals) { return (value > 0 ? "+" : "") + Fixed(value, decimals); }

// Clearing bytes and messages here keeps the header's promise that a refused set holds no partial
// output, even when some messages were already appended.
void Refuse(TuningSet& set, TuningRefusal refusal, const std::vector<std::string>& values,
            const std::string& reason) {
  set.refusal = refusal;
  set.values = values;
  set.reason = reason;
  set.bytes.clear();
  set.messages.clear();
}

// The length is everything appended since start, so this must follow each single Append call
// before the next one.
void Add(TuningSet& set, std::size_t start, int gapMs) {
  set.messages.push_back(TuningMessage{start, set.bytes.size() - start, gapMs});
}

}  // namespace

// Every field is reset first, so a reused TuningSet keeps nothing from an earlier build or
// refusal.
void BuildTuningSet(const TuningRequest& request, TuningSet& set) {
  set.refusal = TuningRefusal::None;
  set.badNote = -1;
  set.badCents = 0.0;
  set.values.clear();
  set.reason.clear();
  set.bytes.clear();
  set.messages.clear();
  if (request.format < 0 || request.format >= MidiFormatCount) {
    Refuse(set, TuningRefusal::Format, {}, "the format is not GS, XG or GM2");
    return;
  }
  set.range = ScaleTuningRangeOf(request.format, request.mtsForm);
  const ScaleTuningRange& range = set.range;
  int badNote = -1;
  // Fills set.steps and, on failure, the first note that does not fit; written stays all zeros
  // unless every note fits.
  bool fits = RoundToSteps(request.offsets, range, set.steps, &badNote);
  bool flat = true;
  for (int n = 0; n < NoteCount; ++n) {
    set.written[n] = fits ? set.steps[n] * range.step : 0.0;
    flat = flat && set.steps[n] == 0;
  }
  if (!fits) {
    // With steps finer than a cent, the range limits are shown to three decimals, else as whole
    // cents.
    int decimals = range.step < 1.0 ? 3 : 0;
    set.badNote = badNote;
    set.badCents = request.offsets[badNote];
    const std::string note = NoteName(badNote);
    // A NaN or infinite offset can't be printed against the range, so the values hold the note
    // alone.
    if (!IsFiniteNumber(set.badCents)) {
      Refuse(set, TuningRefusal::OutOfRange, {note}, note + ": the offset is not a number");
      return;
    }
    const std::vector<std::string> values = {note, Signed(set.badCents, 3), range.name,
                                             Signed(range.lowest * range.step, decimals),
                                             Signed(range.highest * range.step, decimals)};
    Refuse(set, TuningRefusal::OutOfRange, values,
           note + ": " + values[1] + " cents does not fit " + values[2] + " scale tuning (" + values[3] +
               " to " + values[4] + " cents)");
    return;
  }
  // A flat set is the master tune alone, so it needs no parts; only a real scale tuning is refused
  // for an empty mask.
  if (!flat && request.parts == 0) {
    Refuse(set, TuningRefusal::NoParts, {}, "the scale tuning goes to no part or channel");
    return;
  }

  // A gapMs of 0 or more overrides; DialectGaps (-1) picks 5 ms for XG and 20 ms for GS and GM2.
  const int gap = request.gapMs >= 0 ? request.gapMs : request.format == XG ? GapAfterXg : GapAfterGsOrMts;
  AppendMasterTune(request.masterCents, request.format, set.bytes);
  // bytes was cleared above, so the master tune is always message 0 starting at byte 0.
  Add(set, 0, gap);
  if (flat) return;  // equal temperament: today's single message

  // Part p is bit p-1 of the mask. GS writes one message per part holding all twelve steps. XG
  // writes one per note, twelve per part. GM2 is skipped here and written once after the loop,
  // with the whole mask in one MTS message.
  for (int part = 1; part <= 16; ++part) {
    if (request.format == GM2 || !(request.parts & (1u << (part - 1)))) continue;
    if (request.format == GS) {
      std::size_t start = set.bytes.size();
      AppendGsScaleTuning(part, set.steps, set.bytes);
      Add(set, start, gap);
      continue;
    }
    for (int note = 0; note < NoteCount; ++note) {
      std::size_t start = set.bytes.size();
      AppendXgScaleTuning(part, note, set.steps[note], set.bytes);
      Add(set, start, gap);
    }
  }
  if (request.format == GM2) {
    std::size_t start = set.bytes.size();
    AppendMtsScaleTuning(request.parts, set.steps, request.mtsForm, request.mtsRealTime, set.bytes);
    Add(set, start, gap);
  }
}

TuningSet BuildTuningSet(const TuningRequest& request) {
  TuningSet set;
  BuildTuningSet(request, set);
  return set;
}

void FormatTuningSetHex(const TuningSet& set, const char* separator, std::string& text) {
  text.clear();
  std::string between = separator != nullptr ? separator : "";
  for (std::size_t i = 0; i < set.messages.size(); ++i) {
    const TuningMessage& message = set.messages[i];
    if (i > 0) text += between;
    std::size_t used = text.size();
    // Each byte needs two hex digits and a blank, and the buffer is trimmed below to the length
    // FormatTuneHex returns.
    std::size_t room = 3 * message.length + 1;  // FormatTuneHex's room for every byte and the NUL
    text.resize(used + room);
    std::size_t length = FormatTuneHex(set.bytes.data() + message.offset,
                                       static_cast<std::int32_t>(message.length), &text[used], room);
    text.resize(used + length);
  }
}

std::string TuningSetHex(const TuningSet& set, const char* separator) {
  std::string text;
  FormatTuningSetHex(set, separator, text);
  return text;
}

// At the defaults, 20 ms is 20000 us * 120 / 500000 = 4.8, rounded up to 5 ticks. Under SMPTE,
// division 0xE728 is 256-0xE7 = 25 frames of 40 ticks, and 20 ms gives 20000*25*40/1e6 = 20 ticks.
// For 29, the frame rate is taken as 2997/100 frames a second.
std::uint32_t GapTicks(int gapMs, std::uint16_t division, std::uint32_t tempo) {
  if (gapMs <= 0) return 0;
  const std::uint64_t microseconds = static_cast<std::uint64_t>(gapMs) * 1000u;  // below 2^41
  std::uint64_t ticks = 0;
  if (division < 0x8000) {
    if (tempo == 0) return 0;
    ticks = (microseconds * division + tempo - 1) / tempo;  // below 2^57
  } else {
    std::uint64_t frames = 256 - (division >> 8);
    std::uint64_t perFrame = division & 0xFFu;
    std::uint64_t numerator = frames == 29 ? 2997 : frames;
    std::uint64_t whole = (frames == 29 ? 100 : 1) * 1000000ull;
    ticks = (microseconds * numerator * perFrame + whole - 1) / whole;  // below 2^61
  }
  // Clamped to the largest value a delta time can hold.
  return ticks > MaxDeltaTicks ? MaxDeltaTicks : static_cast<std::uint32_t>(ticks);
}
