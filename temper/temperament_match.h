// Names the built-in temperament, key and reference note that a set of offsets is, within a tolerance:
// what a decoded scale tuning was made from ("Werckmeister III on C, A = 0").
#ifndef SONOREL_TEMPER_TEMPERAMENT_MATCH_H
#define SONOREL_TEMPER_TEMPERAMENT_MATCH_H

#include <string>
#include <vector>

#include "temper/notes.h"

struct TemperamentMatch {
  int temperament = -1;  // index into Temperaments
  int key = NoteC;
  int referenceNote = NoteA;
};

// Every built-in temperament that, moved to some key and shifted to some reference note, is within
// tolerance cents of offsets at every note; one match per temperament, the likeliest first: key C before
// the others, reference note A, then C, then the rest. Equal temperament matches only alone.
std::vector<TemperamentMatch> MatchTemperaments(const NoteOffsets& offsets, double tolerance);

// "Werckmeister III on C, A = 0"; "Equal temperament" (no key, no reference).
std::string MatchText(const TemperamentMatch& match);

// The first match's text for offsets written in steps of step cents (each within step / 2 of the exact
// value), with the other temperaments that give the same offsets: "Young on C, A = 0 (also Vallotti on G,
// A = 0)"; empty when none matches.
std::string NameOffsets(const NoteOffsets& offsets, double step);

#endif
