// --temperament and its companions: the offsets of a built-in temperament or a Scala file, moved to the key
// and shifted to the reference note, and the tuning set (temper/tuning_set.h) of each result.
#ifndef SONOREL_CLI_TUNING_H
#define SONOREL_CLI_TUNING_H

#include <string>
#include <vector>

#include "cli/options.h"
#include "engine/tune.h"
#include "temper/notes.h"
#include "temper/tuning_choice.h"
#include "temper/tuning_set.h"

struct TemperamentChoice {
  TuningChoice tuning;       // the choice as the core takes it
  int builtIn = 0;           // index into Temperaments; -1 for a Scala file
  std::string given;         // as --temperament names it; empty: not given (equal temperament)
  std::string title;         // "Werckmeister III on C, A = 0"; a file's description on its key, likewise
  NoteOffsets offsets = {};  // what the sets write, key and reference note applied
};

// The temperament of --temperament (equal without it), a Scala file read through the files room with the
// reader's bound. False with a one-line message (without program name) when it is unknown or unusable.
bool ChooseTemperament(const CliOptions& options, TemperamentChoice& choice, std::string& error);

// One tuning set per result, of its format and committed cents, with the gaps of its dialect. False with a
// one-line message when an offset does not fit a format's scale tuning, or when --mts is given and no
// result is GM2.
bool BuildTuningSets(const CliOptions& options, const TemperamentChoice& choice,
                     const std::vector<CommittedTune>& results, std::vector<TuningSet>& sets,
                     std::string& error);

// Whether a set holds scale tuning beside its master tune.
inline bool HasScaleTuning(const TuningSet& set) { return set.messages.size() > 1; }

#endif
