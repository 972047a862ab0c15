#include "engine/tune.h"

#include <cstring>

#include "engine/ascii.h"
#include "engine/pitch.h"

namespace {

// What a format outside 0..2 gives: no pitch, no texts, no message.
CommittedTune NoTune(int format) {
  CommittedTune tune = CommittedTune();
  tune.format = format;
  return tune;
}

bool IsFormat(int format) { return format >= 0 && format < MidiFormatCount; }

// Clamps and rounds a usable pitch (one that is not usable commits as 0 cents), then fills in what follows
// from the committed cents. Nothing is cleared first on the keystroke path: every field is set, the message
// up to its length.
CommittedTune Commit(int format, bool usable, double cents) {
  CommittedTune tune;
  tune.format = format;
  tune.usable = usable;
  tune.requestedCents = usable ? cents : 0.0;
  tune.cents =
      RoundCents(usable ? ClampCents(cents, format) : 0.0, format, tune.centsText, sizeof tune.centsText);
  // Only a clamp that changes the result counts: 415.304698 Hz is -100.0000001 cents, -100.0 either way.
  const CentsBounds& range = CentsRange[format];
  bool outside = usable && (cents < range.minimum || cents > range.maximum);
  tune.clamped = outside && RoundCents(cents, format) != tune.cents;
  tune.hertz = HertzFromCents(tune.cents);
  FormatFixed(tune.hertz, 6, tune.hertzText, sizeof tune.hertzText);
  tune.messageLength = EncodeMasterTune(tune.cents, format, tune.message);
  FormatTuneHex(tune.message, tune.messageLength, tune.hexText, sizeof tune.hexText);
  return tune;
}

}  // namespace

CommittedTune TuneOfText(TuneSource source, const char* text, int format) {
  if (!IsFormat(format)) return NoTune(format);
  // Only the first PitchFieldLimit characters count; a longer text is read from a copy cut there.
  char field[PitchFieldLimit + 1];
  std::size_t length = 0;
  while (text != nullptr && length <= PitchFieldLimit && text[length] != '\0') ++length;
  if (length > PitchFieldLimit) {
    std::memcpy(field, text, PitchFieldLimit);
    field[PitchFieldLimit] = '\0';
    text = field;
  }
  double value = 0.0;
  bool usable = length > 0 && ParseNumber(text, &value) && IsFiniteNumber(value);
  double cents = value;
  if (usable && source == FromHertz) {
    cents = CentsFromHertz(value);
    usable = IsFiniteNumber(cents);
  }
  return Commit(format, usable, cents);
}

CommittedTune TuneOfValue(TuneSource source, double value, int format) {
  if (!IsFormat(format)) return NoTune(format);
  double cents = source == FromHertz ? CentsFromHertz(value) : value;
  return Commit(format, cents == cents, cents);  // NaN is the one value that differs from itself
}

std::size_t FormatTuneHex(const unsigned char* bytes, std::int32_t length, char* out, std::size_t size) {
  if (out == nullptr || size == 0) return 0;
  if (bytes != nullptr && length > 0 && size > 3 * static_cast<std::size_t>(length)) {
    // Room for everything: each byte writes its digits and a blank, which the next byte overwrites when
    // the byte was F7.
    char* p = out;
    for (std::int32_t i = 0; i < length; ++i) {
      PutHexByte(bytes[i], p);
      p[2] = ' ';
      p += bytes[i] == 0xF7 ? 2 : 3;
    }
    *p = '\0';
    return static_cast<std::size_t>(p - out);
  }
  std::size_t used = 0;
  for (std::int32_t i = 0; i < length && bytes != nullptr; ++i) {
    char item[3] = {0, 0, ' '};
    PutHexByte(bytes[i], item);
    int itemLength = bytes[i] == 0xF7 ? 2 : 3;
    for (int k = 0; k < itemLength && used + 1 < size; ++k) out[used++] = item[k];
  }
  out[used] = '\0';
  return used;
}
