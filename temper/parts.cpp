/*
 * Converts between comma-separated part lists and a 16-bit mask. ReadPartList trims each item,
 * splits it at its first dash and checks in a fixed order (digits, then 1..16, then direction), so
 * the earliest faulty item's first fault is the one reported. Accepted ranges are ORed into the
 * mask. PartListText walks the mask back into runs, and PartsText adds the singular or plural
 * word.
 */
#include "temper/parts.h"

#include <cstddef>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trimmed(const std::string& text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

// A number of digits only, capped above 16 so that long ones stay out of range; -1 when not digits.
int PartNumber(const std::string& text) {
  if (text.empty()) return -1;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    // Digits past a value of 1000 are still checked but no longer added, so a long number stays
    // far above 16 without overflowing int; leading zeros cost nothing, "007" is 7.
    if (value < 1000) value = value * 10 + (c - '0');
  }
  return value;
}

PartListReading Refused(PartListError error, const std::string& item, const std::vector<std::string>& values,
                        const std::string& reason) {
  PartListReading reading;
  reading.error = error;
  reading.item = item;
  reading.values = values;
  reading.reason = reason;
  return reading;
}

}  // namespace

PartListReading ReadPartList(const std::string& text) {
  if (Trimmed(text).empty()) return Refused(PartListError::Empty, "", {}, "the part list is empty");
  PartMask parts = 0;
  std::size_t start = 0;
  while (true) {
    std::size_t comma = text.find(',', start);
    std::string item =
        Trimmed(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (item.empty())
      return Refused(PartListError::EmptyItem, "", {text},
                     "the part list \"" + text + "\" has an empty item");
    std::size_t dash = item.find('-');
    // With no dash, substr(0, npos) is the whole item; "-5" leaves an empty low side and "1-2-3" a
    // high side of "2-3", both refused as not numbers.
    int low = PartNumber(Trimmed(item.substr(0, dash)));
    int high = dash == std::string::npos ? low : PartNumber(Trimmed(item.substr(dash + 1)));
    if (low < 0 || high < 0) {
      return Refused(PartListError::NotANumber, item, {item},
                     "\"" + item + "\" is not a part or a range of parts (N or N-M)");
    }
    for (int value : {low, high}) {
      if (value < 1 || value > 16) {
        return Refused(PartListError::OutOfRange, item, {item},
                       "\"" + item + "\": parts and channels are 1 to 16");
      }
    }
    if (low > high) {
      const std::string forwards = std::to_string(high) + "-" + std::to_string(low);
      return Refused(PartListError::Reversed, item, {item, forwards},
                     "\"" + item + "\" runs backwards: write " + forwards);
    }
    // Bits are ORed, so overlapping items such as "1-5,3" simply merge.
    for (int p = low; p <= high; ++p) parts = static_cast<PartMask>(parts | (1u << (p - 1)));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  PartListReading reading;
  reading.parts = parts;
  return reading;
}

std::string PartListText(PartMask parts) {
  std::string text;
  int p = 1;
  while (p <= 16) {
    if (!(parts & (1u << (p - 1)))) {
      ++p;
      continue;
    }
    int end = p;
    while (end < 16 && (parts & (1u << end))) ++end;  // end: the last part of the run
    if (!text.empty()) text += ',';
    text += std::to_string(p);
    // A run of two is written as two items, "1,2", since "1-2" is no shorter.
    if (end - p >= 2) {
      text += '-' + std::to_string(end);
    } else if (end - p == 1) {
      text += ',' + std::to_string(end);
    }
    p = end + 1;
  }
  return text;
}

std::string PartsText(PartMask parts, bool channels) {
  if (parts == 0) return "";
  // Clearing the lowest set bit leaves zero only when exactly one bit is set, which picks the
  // singular word.
  bool one = (parts & (parts - 1)) == 0;
  return std::string(channels ? (one ? "channel " : "channels ") : (one ? "part " : "parts ")) +
         PartListText(parts);
}
