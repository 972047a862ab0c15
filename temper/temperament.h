// Temperaments as offsets from equal temperament: the built-in ones computed from their construction
// (fifths narrowed by fractions of a comma, or ratios), moved to a key, shifted to a reference note.
#ifndef SONOREL_TEMPER_TEMPERAMENT_H
#define SONOREL_TEMPER_TEMPERAMENT_H

#include <string>

#include "temper/notes.h"

struct TemperamentInfo {
  const char* name;         // what users type (in any letter case): "werckmeister3"
  const char* title;        // what lists and the decoder show: "Werckmeister III"
  const char* description;  // one line
};

// equal, pythagorean, quarter-comma, sixth-comma, werckmeister3, kirnberger3, vallotti, young, just.
const int TemperamentCount = 9;
const int EqualTemperament = 0;
extern const TemperamentInfo Temperaments[TemperamentCount];

// The index of the built-in temperament called name, in any ASCII letter case; -1 when there is none.
int FindTemperament(const std::string& name);

// The offsets of built-in temperament index (0..TemperamentCount-1) built on C: C's offset is 0. Computed
// afresh from the construction (a few logarithms); all zeros for an index out of range.
NoteOffsets TemperamentOffsets(int index);

// The same temperament built on key (0 = C .. 11 = B): the key's note gets what C had, the note above it
// what C# had, and so on.
NoteOffsets MoveToKey(const NoteOffsets& onC, int key);

// Every offset minus that of referenceNote (0..11), so that the reference pitch stays that note's pitch:
// "A = 415 Hz, Werckmeister III" keeps A at 415 Hz and tunes the other notes around it.
NoteOffsets ShiftToReference(const NoteOffsets& offsets, int referenceNote);

// The offsets a tuning set writes: onC moved to key, then shifted so that referenceNote's offset is 0.
NoteOffsets TemperamentOn(const NoteOffsets& onC, int key, int referenceNote);

#endif
