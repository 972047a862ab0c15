/*
 * Turns the refusals of the Scala reader, the part-list reader and the tuning-set builder into the
 * program's resource text. Each fault kind is looked up in a small table of string resource ids,
 * and the record's values fill that resource's inserts. A kind missing from its table falls back
 * to the record's own reason text. A Scala fault with a line number is wrapped once more in the
 * line resource.
 */
#include "app/temperament_words.h"

#include <windows.h>

#include <vector>

#include "app/song_command.h"
#include "res/resource.h"

namespace {

// One row of a lookup table, pairing a fault kind with its string resource id. Tables are searched
// in order, so the first row for a kind wins.
template <typename Kind>
struct KindWords {
  Kind kind;
  UINT id;
};

const KindWords<ScalaError> ScalaWords[] = {
    {ScalaError::TooLarge, IDS_SCALA_TOO_LARGE},
    {ScalaError::NotText, IDS_SCALA_NOT_TEXT},
    {ScalaError::NoCount, IDS_SCALA_NO_COUNT},
    {ScalaError::BadCount, IDS_SCALA_BAD_COUNT},
    {ScalaError::NotTwelve, IDS_SCALA_NOT_TWELVE},
    {ScalaError::BadNumber, IDS_SCALA_BAD_NUMBER},
    {ScalaError::NotPositive, IDS_SCALA_NOT_POSITIVE},
    {ScalaError::NumberTooLarge, IDS_SCALA_NUMBER_TOO_LARGE},
    {ScalaError::MissingPitch, IDS_SCALA_MISSING_PITCH},
    {ScalaError::ExtraLine, IDS_SCALA_EXTRA_LINE},
    {ScalaError::NotOctave, IDS_SCALA_NOT_OCTAVE},
};

const KindWords<PartListError> PartListWords[] = {
    {PartListError::Empty, IDS_PARTS_EMPTY},
    {PartListError::EmptyItem, IDS_PARTS_EMPTY_ITEM},
    {PartListError::NotANumber, IDS_PARTS_NOT_A_NUMBER},
    {PartListError::OutOfRange, IDS_PARTS_OUT_OF_RANGE},
    {PartListError::Reversed, IDS_PARTS_REVERSED},
};

// The words of that kind, or 0 for a kind without words of its own.
template <typename Kind, std::size_t Count>
UINT WordsOf(const KindWords<Kind> (&table)[Count], Kind kind) {
  for (const KindWords<Kind>& words : table) {
    if (words.kind == kind) return words.id;
  }
  return 0;
}

// The words filled with the values; a value missing for an insert reads as empty.
std::string Filled(UINT id, std::vector<std::string> values) {
  // Pads or cuts the values to exactly nine, so every insert from 1 to 9 has a value. For example,
  // two values leave inserts 3 to 9 as empty text.
  values.resize(9);
  return FormattedResString(id, values);
}

}  // namespace

std::string ScalaRefusalText(const ScalaScale& scale) {
  const UINT id = WordsOf(ScalaWords, scale.error);
  // An id of 0 means the kind has no row, so the reader's own reason is shown as it is.
  if (id == 0) return scale.reason;
  const std::string text = Filled(id, scale.values);
  return scale.line > 0 ? Filled(IDS_SCALA_LINE, {std::to_string(scale.line), text}) : text;
}

std::string PartListRefusalText(const PartListReading& reading) {
  const UINT id = WordsOf(PartListWords, reading.error);
  return id == 0 ? reading.reason : Filled(id, reading.values);
}

std::string TuningRefusalText(const TuningSet& set) {
  switch (set.refusal) {
    case TuningRefusal::OutOfRange:
      // Exactly one value picks the not-a-number words; any other count picks the out-of-range
      // words.
      return Filled(set.values.size() == 1 ? IDS_OFFSET_NOT_A_NUMBER : IDS_OFFSET_OUT_OF_RANGE, set.values);
    case TuningRefusal::NoParts:
      return Filled(IDS_NO_PARTS, {});
    default:
      // Every other refusal shows the builder's own reason text.
      return set.reason;
  }
}
