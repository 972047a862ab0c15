/*
 * Keeps the window's last built tune in four globals and updates them only from a committed tune
 * that has a message, so a failed build leaves the previous message, cents and hertz in place.
 */
#include "engine/tune_message.h"

#include <cstring>

TuneMessageBuffer TuneMessage = {{0}, 0};
char TuneHexText[TuneBufferSize] = "";
double CurrentCents = 0.0;
double CurrentHertz = 440.0;

bool SetCurrentTune(const CommittedTune& tune) {
  if (tune.messageLength <= 0) return false;
  CurrentCents = tune.cents;
  CurrentHertz = tune.hertz;
  // The whole array, a fixed-size copy; the bytes past the length are no part of the message.
  std::memcpy(TuneMessage.bytes, tune.message, sizeof tune.message);
  TuneMessage.length = tune.messageLength;
  return true;
}

bool BuildTuneMessage(TuneSource source, const char* text, int format) {
  return SetCurrentTune(TuneOfText(source, text, format));
}

bool BuildTuneAndHex(TuneSource source, const char* text, int format) {
  CommittedTune tune = TuneOfText(source, text, format);
  // On failure only the hex text is emptied; TuneMessage keeps the previous build's bytes.
  if (!SetCurrentTune(tune)) {
    TuneHexText[0] = '\0';
    return false;
  }
  std::memcpy(TuneHexText, tune.hexText, sizeof tune.hexText);
  return true;
}
