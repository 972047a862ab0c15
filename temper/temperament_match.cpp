#include "temper/temperament_match.h"

#include <cmath>

#include "temper/temperament.h"

namespace {

// The reference notes in the order they are tried: A, C, then upwards from C#.
const int ReferenceOrder[NoteCount] = {NoteA, NoteC, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11};

bool Within(const NoteOffsets& a, const NoteOffsets& b, double tolerance) {
  for (int n = 0; n < NoteCount; ++n) {
    if (!(std::fabs(a[n] - b[n]) <= tolerance)) return false;
  }
  return true;
}

}  // namespace

std::vector<TemperamentMatch> MatchTemperaments(const NoteOffsets& offsets, double tolerance) {
  std::vector<TemperamentMatch> matches;
  if (Within(offsets, NoteOffsets{}, tolerance)) {
    matches.push_back(TemperamentMatch{EqualTemperament, NoteC, NoteA});
    return matches;
  }
  // Keys in order C, C# … B, so that the first match of a temperament is its likeliest.
  bool found[TemperamentCount] = {};
  NoteOffsets onC[TemperamentCount];
  for (int index = 0; index < TemperamentCount; ++index) onC[index] = TemperamentOffsets(index);
  for (int key = 0; key < NoteCount; ++key) {
    for (int index = 0; index < TemperamentCount; ++index) {
      if (index == EqualTemperament || found[index]) continue;
      NoteOffsets onKey = MoveToKey(onC[index], key);
      for (int reference : ReferenceOrder) {
        if (Within(offsets, ShiftToReference(onKey, reference), tolerance)) {
          matches.push_back(TemperamentMatch{index, key, reference});
          found[index] = true;
          break;
        }
      }
    }
  }
  return matches;
}

std::string MatchText(const TemperamentMatch& match) {
  if (match.temperament < 0 || match.temperament >= TemperamentCount) return "";
  std::string text = Temperaments[match.temperament].title;
  if (match.temperament == EqualTemperament) return text;
  return text + " on " + NoteName(match.key) + ", " + NoteName(match.referenceNote) + " = 0";
}

std::string NameOffsets(const NoteOffsets& offsets, double step) {
  // A written offset is the exact one rounded to the step: at most half a step away (and a hair for the
  // arithmetic of the shifts).
  std::vector<TemperamentMatch> matches = MatchTemperaments(offsets, step / 2 + 1e-9);
  if (matches.empty()) return "";
  std::string text = MatchText(matches[0]);
  for (std::size_t i = 1; i < matches.size(); ++i)
    text += (i == 1 ? " (also " : "; ") + MatchText(matches[i]);
  return matches.size() > 1 ? text + ")" : text;
}
