// The reader of Scala scale files (.scl): twelve-note scales whose last pitch is 2/1, as offsets from
// equal temperament with the scale's 1/1 on C. Takes the file's bytes; reading the file is the caller's.
//
// The format: lines starting with '!' are comments; the first other line is the description (it may be
// empty); the next non-blank one holds the count of pitches; then one pitch a line, above the implicit 1/1:
// cents when it has a '.' ("701.955", "-3.", ".5"), a ratio n/d ("3/2") or an integer n meaning n/1. A
// pitch may be followed by a blank and any text. Blank lines, CR LF line ends, a UTF-8 byte order mark and
// descriptions and comments in any 8-bit encoding are accepted.
#ifndef SONOREL_TEMPER_SCALA_READER_H
#define SONOREL_TEMPER_SCALA_READER_H

#include <cstddef>
#include <string>
#include <vector>

#include "temper/notes.h"

// A larger .scl file is refused unread: a twelve-note scale needs a few hundred bytes.
const std::size_t ScalaFileLimit = 65536;

enum class ScalaError {
  None,
  TooLarge,        // the file is over ScalaFileLimit bytes
  NotText,         // a NUL or another control character than tab, CR and LF
  NoCount,         // the file ends before the count of pitches
  BadCount,        // the count line does not start with a number
  NotTwelve,       // the count is not 12
  BadNumber,       // a pitch that is neither cents, a ratio nor an integer
  NotPositive,     // a ratio with a zero or negative term
  NumberTooLarge,  // a ratio's term over 18 digits, or cents beyond +-100000
  MissingPitch,    // the file ends before the twelfth pitch
  ExtraLine,       // text after the twelfth pitch
  NotOctave,       // the last pitch is not 2/1 (1200 cents)
};

struct ScalaScale {
  ScalaError error = ScalaError::None;
  int line = 0;  // 1-based line of the fault; 0 for the whole file (TooLarge, NoCount, MissingPitch)
  // What the words for the fault are filled with, in this order: TooLarge the file's size and the limit;
  // NotText the byte (0xNN); BadCount, BadNumber, NotPositive, NumberTooLarge and ExtraLine the text at fault
  // (cut when long); NotTwelve the count; MissingPitch the pitches read; NotOctave the last pitch as written
  // and in cents; NoCount nothing.
  std::vector<std::string> values;
  std::string reason;  // the same in English, after "line N: " when a line is at fault; empty when read
  std::string description;
  double cents[NoteCount] = {};  // the pitches 1/1 and the eleven above it, in cents
  NoteOffsets offsets = {};      // cents[n] - 100 n: the scale as a temperament on C
};

ScalaScale ReadScalaScale(const unsigned char* bytes, std::size_t size);

#endif
