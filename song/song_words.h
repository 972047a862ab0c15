// The English words of a song plan (song/song_writer.h), one place for the command line and the web page;
// the window says the same in its own resource strings.
#ifndef SONOREL_SONG_SONG_WORDS_H
#define SONOREL_SONG_SONG_WORDS_H

#include <string>
#include <vector>

#include "engine/tune.h"
#include "song/song_writer.h"

// What was done with the master tune of the plan, whose pitch tune gives: "GS master tune 7.9 cents
// (442.012404 Hz) inserted in track 1 at tick 48, 50 ms after GS Reset".
std::string SongPlanText(const CommittedTune& tune, const SongPlan& plan);

// What was done with the scale tuning of a tuning set: "GS scale tuning, 15 messages: inserted in track 1
// from tick 68 to tick 348"; empty for a master tune alone.
std::string SongScaleText(const SongPlan& plan);

// The notes of a plan, one line each, in the plan's order.
std::vector<std::string> SongNoteTexts(const SongPlan& plan);

// "GS scale tuning", "XG scale tuning", "MTS scale tuning" (the MIDI Tuning Standard's, which GM2 uses).
std::string ScaleTuningName(int dialect);

#endif
