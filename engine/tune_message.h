// The window's current tune: the message of its last build, its hex text and the pitch it left, on the GUI
// thread. A thin layer over the committed tune (engine/tune.h), which other front ends call directly.
#ifndef SONOREL_ENGINE_TUNE_MESSAGE_H
#define SONOREL_ENGINE_TUNE_MESSAGE_H

#include <cstddef>
#include <cstdint>

#include "engine/tune.h"

const int TuneBufferSize = 1024;

struct TuneMessageBuffer {
  unsigned char bytes[TuneBufferSize];
  std::int32_t length;  // bytes in use: 0 at start, then 14 (GS), 12 (XG) or 8 (GM2)
};

// The state of the last build; GUI thread only.
extern TuneMessageBuffer TuneMessage;
extern char TuneHexText[TuneBufferSize];
extern double CurrentCents;  // clamped and rounded cents of the last build, 0.0 at start
extern double CurrentHertz;  // HertzFromCents(CurrentCents), 440.0 at start

// Makes a committed tune the current one: its message into TuneMessage, its cents and hertz into
// CurrentCents and CurrentHertz. False, changing nothing, for a tune without a message (a format outside
// 0..2). TuneHexText is left alone.
bool SetCurrentTune(const CommittedTune& tune);

// SetCurrentTune(TuneOfText(source, text, format)): the message for the pitch text of a field (at most 63
// characters are looked at); unusable text gives the message for 0 cents. False only for a format outside
// 0..2, leaving TuneMessage as it was. Allocates nothing.
bool BuildTuneMessage(TuneSource source, const char* text, int format);

// The window's work for one keystroke: BuildTuneMessage, and TuneHexText from the same build (emptied when
// the build fails). Allocates nothing.
bool BuildTuneAndHex(TuneSource source, const char* text, int format);

#endif
