// A tuning as a front end holds the user's choice of it: a built-in temperament or a Scala scale, the key,
// the reference note, the parts and the MIDI Tuning Standard's form; what it writes, and what it is called.
#ifndef SONOREL_TEMPER_TUNING_CHOICE_H
#define SONOREL_TEMPER_TUNING_CHOICE_H

#include <string>

#include "temper/notes.h"
#include "temper/parts.h"
#include "temper/scale_tuning.h"
#include "temper/temperament.h"
#include "temper/tuning_set.h"

// The temperament of a choice that is a Scala scale rather than a built-in one.
const int ScalaTemperament = -1;

struct TuningChoice {
  int temperament = EqualTemperament;  // index into Temperaments, or ScalaTemperament
  std::string scaleName;               // a scale's name: its description, else its file's name
  NoteOffsets scaleOffsets = {};       // a scale's offsets with its 1/1 on C (ScalaScale::offsets)
  int key = NoteC;
  int referenceNote = NoteA;
  PartMask parts = DefaultParts;
  MtsForm mtsForm = MtsForm::OneByte;
};

// Equal temperament: its sets are the master tune alone.
bool IsEqualChoice(const TuningChoice& choice);

// What the sets of the choice write: its offsets on C moved to the key and shifted to the reference note.
NoteOffsets ChoiceOffsets(const TuningChoice& choice);

// "name on KEY, REF = 0": the title of a temperament built on key and shifted to referenceNote.
std::string TitleOnKey(const std::string& name, int key, int referenceNote);

// "Werckmeister III on C, A = 0"; "Equal temperament"; a scale as TitleOnKey names it with its name; empty
// for a temperament out of range. What MatchText (temper/temperament_match.h) says of a match, too.
std::string ChoiceTitle(const TuningChoice& choice);

// The request of the choice's set for format (a MidiFormat) and the master tune's cents (clamped and
// rounded for it): the dialect's gaps, universal real-time for the MIDI Tuning Standard.
TuningRequest ChoiceRequest(const TuningChoice& choice, int format, double masterCents);

#endif
