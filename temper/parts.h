// The parts (GS, XG) or channels (MIDI Tuning Standard) a scale tuning goes to, 1 to 16, and the one reader
// of their lists ("1-16", "1-9,11-16", "1,3").
#ifndef SONOREL_TEMPER_PARTS_H
#define SONOREL_TEMPER_PARTS_H

#include <cstdint>
#include <string>
#include <vector>

// Bit p - 1 stands for part or channel p.
typedef std::uint16_t PartMask;

const PartMask AllParts = 0xFFFF;
// Every part but 10, the drum part of a module after a reset.
const PartMask DefaultParts = 0xFDFF;

enum class PartListError {
  None,
  Empty,       // nothing but blanks
  EmptyItem,   // "1,,3" or a trailing comma
  NotANumber,  // an item that is not N or N-M
  OutOfRange,  // a number outside 1..16
  Reversed,    // "9-1"
};

struct PartListReading {
  PartListError error = PartListError::None;
  PartMask parts = 0;
  std::string item;  // the item at fault
  // What the words for the fault are filled with: EmptyItem the whole list; NotANumber and OutOfRange the
  // item; Reversed the item and the same range written forwards; Empty nothing.
  std::vector<std::string> values;
  std::string reason;  // the same in English, empty when read
};

// Reads items N or N-M (1 <= N <= M <= 16) separated by commas, blanks allowed around numbers; items may
// overlap. Refuses anything else, naming the item.
PartListReading ReadPartList(const std::string& text);

// The shortest list of a mask, ranges of three or more as N-M: "1-9,11-16", "1,3"; "" for no part.
std::string PartListText(PartMask parts);

// The list with its word: "part 1", "parts 1-9,11-16"; with channels "channel 10", "channels 1,3"; "" for
// no part.
std::string PartsText(PartMask parts, bool channels);

#endif
