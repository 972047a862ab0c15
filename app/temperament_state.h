// The window's temperament: the choice of the temperament dialog (temper/tuning_choice.h), its place in
// Sonorel.ini, and the tuning set it gives for the current pitch and format.
#ifndef SONOREL_APP_TEMPERAMENT_STATE_H
#define SONOREL_APP_TEMPERAMENT_STATE_H

#include <string>

#include "temper/tuning_choice.h"
#include "temper/tuning_set.h"

extern TuningChoice CurrentTuning;
// The full path of the Scala file of a scale choice; empty for a built-in temperament.
extern std::string CurrentScalaPath;
// Whether the choice goes into Sonorel.ini at close: once a temperament other than equal was chosen, or
// when the file held one at start. Until then the file keeps exactly its keys of before.
extern bool TuningRemembered;

// Reads the choice from the settings file (AppSetting: Temperament, TemperamentKey, TemperamentReference,
// TemperamentParts, TemperamentMts). Whatever is missing or unusable gives the default of that value,
// silently; a Scala file that cannot be read gives equal temperament, and its keys stay in the file until
// the user chooses a temperament in the dialog.
void LoadTuningSettings();
// Writes the choice into the settings file when TuningRemembered; the caller saves the file.
void StoreTuningSettings();

// The dialog chose: the choice becomes the current one, remembered from now on when it is not equal.
void ChooseTuning(const TuningChoice& choice, const std::string& scalaPath);

// Reads the Scala file at path into choice (name and offsets, temperament ScalaTemperament). False with
// reason, the choice untouched, when the file cannot be read or is no usable scale; reason is the system's
// text or the reader's one line.
bool ReadScalaChoice(const std::string& path, TuningChoice& choice, std::string& reason);

// A temperament other than equal is chosen: the MIDI menu sends and writes the whole set.
bool WholeSetChosen();

// The set of the current choice for CurrentFormat and the pitch of the last build (CurrentCents), into set.
void BuildCurrentTuningSet(TuningSet& set);

#endif
