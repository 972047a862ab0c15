/*
 * Turns a user's TuningChoice into what it writes and what it is called. ChoiceOffsets takes a
 * Scala scale's own offsets or computes a built-in temperament's, moves them to the key and shifts
 * them to the reference note, the same order as TemperamentOn. ChoiceRequest wraps those offsets
 * with the format, master cents, parts and MTS form into a TuningRequest for BuildTuningSet.
 * ChoiceTitle names the choice the way MatchText names a decoded one.
 */
#include "temper/tuning_choice.h"

bool IsEqualChoice(const TuningChoice& choice) { return choice.temperament == EqualTemperament; }

NoteOffsets ChoiceOffsets(const TuningChoice& choice) {
  // scaleOffsets is read only for a Scala choice; for an index outside 0..TemperamentCount-1,
  // TemperamentOffsets gives all zeros.
  const NoteOffsets onC =
      choice.temperament == ScalaTemperament ? choice.scaleOffsets : TemperamentOffsets(choice.temperament);
  return ShiftToReference(MoveToKey(onC, choice.key), choice.referenceNote);
}

std::string TitleOnKey(const std::string& name, int key, int referenceNote) {
  return name + " on " + NoteName(key) + ", " + NoteName(referenceNote) + " = 0";
}

std::string ChoiceTitle(const TuningChoice& choice) {
  if (choice.temperament == ScalaTemperament)
    return TitleOnKey(choice.scaleName, choice.key, choice.referenceNote);
  // Checked before Temperaments is indexed; a bad index gives an empty title rather than a read
  // past the table.
  if (choice.temperament < 0 || choice.temperament >= TemperamentCount) return "";
  // Equal temperament is the same on every key and reference note.
  if (choice.temperament == EqualTemperament) return Temperaments[EqualTemperament].title;
  return TitleOnKey(Temperaments[choice.temperament].title, choice.key, choice.referenceNote);
}

TuningRequest ChoiceRequest(const TuningChoice& choice, int format, double masterCents) {
  TuningRequest request;
  request.format = format;
  request.masterCents = masterCents;
  request.offsets = ChoiceOffsets(choice);
  request.parts = choice.parts;
  request.mtsForm = choice.mtsForm;
  return request;
}
