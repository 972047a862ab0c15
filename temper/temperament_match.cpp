#include "temper/temperament_match.h"

#include <cmath>

#include "temper/temperament.h"
#include "temper/tuning_choice.h"

namespace {

// The reference notes in the order they are tried: A, C, then upwards from C#.
const int ReferenceOrder[NoteCount] = {NoteA, NoteC, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11};

struct BuiltIns {
  NoteOffsets onKey[TemperamentCount][NoteCount];
  BuiltIns() {
    for (int index = 0; index < TemperamentCount; ++index) {
      for (int key = 0; key < NoteCount; ++key) onKey[index][key] = MoveToKey(TemperamentOffsets(index), key);
    }
  }
};

// Computed once: the decoder names every set it finds.
const BuiltIns& Cached() {
  static const BuiltIns builtIns;
  return builtIns;
}

}  // namespace

std::vector<TemperamentMatch> MatchTemperaments(const NoteOffsets& offsets, double tolerance) {
  std::vector<TemperamentMatch> matches;
  bool equal = true;
  for (double offset : offsets) equal = equal && std::fabs(offset) <= tolerance;
  if (equal) {
    matches.push_back(TemperamentMatch{EqualTemperament, NoteC, NoteA});
    return matches;
  }
  // offsets match a temperament on a key shifted to reference r when offsets[n] - onKey[n] + onKey[r] is
  // within tolerance of 0 at every note: -onKey[r] must lie in [max of the differences - tolerance, min of
  // them + tolerance]. Keys in order C, C# … B, so that the first match of a temperament is its likeliest.
  const BuiltIns& builtIns = Cached();
  bool found[TemperamentCount] = {};
  for (int key = 0; key < NoteCount; ++key) {
    for (int index = 0; index < TemperamentCount; ++index) {
      if (index == EqualTemperament || found[index]) continue;
      const NoteOffsets& onKey = builtIns.onKey[index][key];
      double lowest = offsets[0] - onKey[0];
      double highest = lowest;
      for (int n = 1; n < NoteCount; ++n) {
        double difference = offsets[n] - onKey[n];
        if (difference < lowest) lowest = difference;
        if (difference > highest) highest = difference;
      }
      if (!(highest - lowest <= 2 * tolerance)) continue;  // NaN differences end here too
      for (int reference : ReferenceOrder) {
        double shift = -onKey[reference];
        if (shift >= highest - tolerance && shift <= lowest + tolerance) {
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
  TuningChoice choice;
  choice.temperament = match.temperament;
  choice.key = match.key;
  choice.referenceNote = match.referenceNote;
  return ChoiceTitle(choice);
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
