// The committed tune: a pitch (a field's text or a value, in hertz or cents) clamped to a format's range,
// rounded to its resolution and encoded as the format's master-tune message, with the texts a front end
// shows. The window's fields, the command line and every later front end take their tunes from here.
#ifndef SONOREL_ENGINE_TUNE_H
#define SONOREL_ENGINE_TUNE_H

#include <cstddef>
#include <cstdint>

#include "engine/master_tune.h"

// Which field a pitch comes from: hertz, or cents from 440 Hz.
enum TuneSource { FromHertz = 0, FromCents = 1 };

// A pitch field's text is read up to this many characters, as many as the window's fields pass on.
const int PitchFieldLimit = 63;

const int TuneTextSize = 16;                              // room for any committed cents or hertz text
const int TuneHexTextSize = 3 * MaxMasterTuneLength + 1;  // 41 characters, the terminator, and a spare byte

// Fixed arrays only, so that building one allocates nothing (the window builds one per keystroke).
struct CommittedTune {
  int format;                    // the MidiFormat asked for
  bool usable;                   // false: the pitch gave no number, and 0 cents were used
  double requestedCents;         // the pitch before clamping and rounding; 0 when not usable
  double cents;                  // clamped to the format's range, then rounded to its resolution
  bool clamped;                  // the range limit changed the result, not only the rounding did
  double hertz;                  // HertzFromCents(cents)
  char centsText[TuneTextSize];  // the cents field after a commit: the format's decimals ("7.9", "7.85")
  char hertzText[TuneTextSize];  // the hertz field after a commit: six decimals ("442.012404")
  unsigned char message[MaxMasterTuneLength];
  int messageLength;              // 14 (GS), 12 (XG), 8 (GM2); 0 for a format outside 0..2
  char hexText[TuneHexTextSize];  // the message as the SysEx field shows it
};

// The tune of a pitch field's text, as a commit of the field gives it: the first PitchFieldLimit characters
// are read by ParseNumber; empty text, text that is no number, an infinite number and hertz of 0 or below
// give no pitch (usable false, 0 cents, 440 Hz). A format outside 0..2 gives no message and empty texts.
CommittedTune TuneOfText(TuneSource source, const char* text, int format);

// The tune of a pitch value. Hertz of 0 (minus infinity cents) and infinite values are clamped like any
// other; only NaN and negative hertz give no pitch. A format outside 0..2 gives no message and empty texts.
CommittedTune TuneOfValue(TuneSource source, double value, int format);

// Two uppercase hex digits per byte, a blank after every byte except F7. Writes a NUL-terminated text
// into out (cut to fit `size`) and returns its length. Allocates nothing.
std::size_t FormatTuneHex(const unsigned char* bytes, std::int32_t length, char* out, std::size_t size);

#endif
