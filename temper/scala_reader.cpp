/*
 * Parses the bytes of a Scala scale file into twelve pitches in cents and their offsets from equal
 * temperament, or into a refusal carrying its error, line and fill-in values. A first pass over
 * every byte refuses control characters and counts lines so the refusal can name one. The second
 * pass walks the text with NextLine: comments are skipped, the first other line is the
 * description, the next non-blank one the count, then each line's first token goes to ReadPitch as
 * cents or a ratio. Both passes share the start after a byte order mark and the size without a
 * trailing 0x1A.
 */
#include "temper/scala_reader.h"

#include <cmath>
#include <cstdio>

#include "engine/ascii.h"
#include "engine/pitch.h"

#if defined(__GNUC__) && !defined(__clang__) && defined(__i386__) && !defined(__SSE2_MATH__)
#pragma GCC target("sse2", "fpmath=sse")
#endif

namespace {

// Eighteen decimal digits stay below 10^18, well under the 64-bit limit of about 1.8 * 10^19, so
// value * 10 + digit cannot wrap.
const int MaxRatioDigits = 18;      // fits an unsigned 64-bit integer
const int MaxCentsDigits = 5;       // before the point: below 100000 cents
const std::size_t ShownToken = 40;  // a longer token is cut in the reason

bool IsBlank(unsigned char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

struct Line {
  const unsigned char* text;
  std::size_t length;
};

// The next line from position at: it ends at LF, CR LF or a lone CR, which are not part of it.
bool NextLine(const unsigned char* bytes, std::size_t size, std::size_t& at, Line& line) {
  // A final line without a terminator is still returned, but nothing follows a last line end:
  // "a\n" yields one line.
  if (at >= size) return false;
  std::size_t end = at;
  while (end < size && bytes[end] != '\n' && bytes[end] != '\r') ++end;
  line.text = bytes + at;
  line.length = end - at;
  if (end < size && bytes[end] == '\r') {
    ++end;
    if (end < size && bytes[end] == '\n') ++end;
  } else if (end < size) {
    ++end;  // LF
  }
  at = end;
  return true;
}

bool IsBlankLine(const Line& line) {
  for (std::size_t k = 0; k < line.length; ++k) {
    if (!IsBlank(line.text[k])) return false;
  }
  return true;
}

bool IsComment(const Line& line) {
  std::size_t k = 0;
  while (k < line.length && IsBlank(line.text[k])) ++k;
  return k < line.length && line.text[k] == '!';
}

// The first run of non-blank characters.
std::string FirstToken(const Line& line) {
  std::size_t k = 0;
  while (k < line.length && IsBlank(line.text[k])) ++k;
  std::size_t start = k;
  while (k < line.length && !IsBlank(line.text[k])) ++k;
  return std::string(reinterpret_cast<const char*>(line.text + start), k - start);
}

std::string Shown(const std::string& token) {
  return "\"" + (token.size() > ShownToken ? token.substr(0, ShownToken) + "..." : token) + "\"";
}

// Digits only (at least one), as an unsigned value; false when longer than MaxRatioDigits (tooLarge set).
bool ReadDigits(const std::string& text, unsigned long long& value, bool& tooLarge) {
  // A text over 64 characters ends here without setting tooLarge, so it counts as a bad number;
  // leading zeros do not count toward the 18 digits.
  if (text.empty() || text.size() > 64) return false;
  for (char c : text) {
    if (!IsDigit(c)) return false;
  }
  std::size_t first = text.find_first_not_of('0');
  if (first != std::string::npos && text.size() - first > MaxRatioDigits) {
    tooLarge = true;
    return false;
  }
  value = 0;
  for (char c : text) value = value * 10 + static_cast<unsigned long long>(c - '0');
  return true;
}

// One pitch read from its token.
struct Pitch {
  ScalaError error = ScalaError::None;
  double cents = 0.0;
  bool octave = false;  // exactly 2/1 or 1200 cents
};

Pitch ReadCents(const std::string& token) {
  Pitch pitch;
  // Called only when the token holds a '.', so point is a real position; the sign is skipped and
  // whole is what lies between it and the point.
  std::size_t k = token[0] == '+' || token[0] == '-' ? 1 : 0;
  std::size_t point = token.find('.');
  std::string whole = token.substr(k, point - k);
  std::string fraction = token.substr(point + 1);
  // At least one side must have digits and neither anything else, so "." and "1.2.3" are bad
  // numbers while "-3." and ".5" pass.
  bool digits = !whole.empty() || !fraction.empty();
  for (char c : whole + fraction) digits = digits && IsDigit(c);
  if (!digits) {
    pitch.error = ScalaError::BadNumber;
    return pitch;
  }
  std::size_t significant = whole.find_first_not_of('0');
  // Only whole digits after leading zeros count: "99999.9" passes, "100000.0" is too large.
  if (significant != std::string::npos && whole.size() - significant > MaxCentsDigits) {
    pitch.error = ScalaError::NumberTooLarge;
    return pitch;
  }
  std::string number = token[0] == '-' ? "-" : "";
  number += (whole.empty() ? "0" : whole) + "." + fraction;  // ParseNumber's own form of the same number
  if (!ParseNumber(number.c_str(), &pitch.cents)) pitch.error = ScalaError::BadNumber;
  pitch.octave = pitch.cents == 1200.0;
  return pitch;
}

Pitch ReadRatio(const std::string& token) {
  Pitch pitch;
  std::size_t slash = token.find('/');
  // Without a slash the token is the numerator and the denominator is "1", so "5" means 5/1.
  std::string terms[2] = {token.substr(0, slash), slash == std::string::npos ? "1" : token.substr(slash + 1)};
  unsigned long long values[2] = {0, 0};
  bool negative = false;
  for (int t = 0; t < 2; ++t) {
    std::string& term = terms[t];
    // A sign may lead either term; any '-' makes the ratio not positive, even "-3/-2", while '+'
    // is dropped.
    if (!term.empty() && (term[0] == '+' || term[0] == '-')) {
      negative = negative || term[0] == '-';
      term.erase(0, 1);
    }
    bool tooLarge = false;
    if (!ReadDigits(term, values[t], tooLarge)) {
      pitch.error = tooLarge ? ScalaError::NumberTooLarge : ScalaError::BadNumber;
      return pitch;
    }
  }
  if (negative || values[0] == 0 || values[1] == 0) {
    pitch.error = ScalaError::NotPositive;
    return pitch;
  }
  // The difference of logarithms avoids dividing terms of up to 18 digits; 3/2 gives 1200 * (1.585
  // - 1) = 701.955 cents.
  pitch.cents =
      1200.0 * (std::log2(static_cast<double>(values[0])) - std::log2(static_cast<double>(values[1])));
  // Exactly 2/1 when the numerator is even and its half equals the denominator, so 4/2 and
  // 2400/1200 count as the octave.
  pitch.octave = values[0] / 2 == values[1] && values[0] % 2 == 0;
  return pitch;
}

Pitch ReadPitch(const std::string& token) {
  // Any '.' makes the token cents, so "3/2." is read as cents and refused as a bad number.
  if (token.find('.') != std::string::npos) return ReadCents(token);
  return ReadRatio(token);
}

std::string LineText(int line) { return "line " + std::to_string(line) + ": "; }

ScalaScale Refused(ScalaError error, int line, const std::vector<std::string>& values,
                   const std::string& reason) {
  ScalaScale scale;
  scale.error = error;
  scale.line = line;
  scale.values = values;
  scale.reason = line > 0 ? LineText(line) + reason : reason;
  return scale;
}

std::string CentsText(double cents) {
  char text[FixedTextSize];
  FormatFixed(cents, 3, text, sizeof text);
  return text;
}

}  // namespace

ScalaScale ReadScalaScale(const unsigned char* bytes, std::size_t size) {
  if (size > ScalaFileLimit) {
    const std::string bytesText = std::to_string(size);
    const std::string limitText = std::to_string(ScalaFileLimit);
    return Refused(ScalaError::TooLarge, 0, {bytesText, limitText},
                   "the file has " + bytesText + " bytes; a .scl file may have at most " + limitText);
  }
  std::size_t at = size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF ? 3 : 0;
  if (size > at && bytes[size - 1] == 0x1A) --size;  // the end-of-file mark of old DOS editors
  int line = 1;
  for (std::size_t k = at; k < size; ++k) {
    unsigned char c = bytes[k];
    // A line ends at LF or at a CR not followed by LF, as in NextLine, so a control byte gets the
    // number the second pass would give its line.
    if (c == '\n' || (c == '\r' && (k + 1 == size || bytes[k + 1] != '\n'))) ++line;
    if ((c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F) {
      return Refused(ScalaError::NotText, line, {HexByteText(c)},
                     "control byte " + HexByteText(c) + ": the file is not text");
    }
  }

  ScalaScale scale;
  bool described = false;
  bool counted = false;
  int pitches = 0;
  // Counting restarts because the second pass numbers lines again from at, which still points past
  // any byte order mark.
  line = 0;
  Line current;
  while (NextLine(bytes, size, at, current)) {
    ++line;
    if (IsComment(current)) continue;
    if (!described) {  // the description: the first line that is not a comment, even a blank one
      std::size_t first = 0;
      std::size_t last = current.length;
      while (first < last && IsBlank(current.text[first])) ++first;
      while (last > first && IsBlank(current.text[last - 1])) --last;
      // The description is only trimmed of blanks; its bytes are kept in whatever encoding they
      // are.
      scale.description.assign(reinterpret_cast<const char*>(current.text + first), last - first);
      described = true;
      continue;
    }
    // Blank lines are skipped only once the description is read, since a blank description line is
    // allowed.
    if (IsBlankLine(current)) continue;
    // Only the first token matters, so text after a blank, such as a label, is ignored.
    std::string token = FirstToken(current);
    if (!counted) {  // the count of pitches
      unsigned long long count = 0;
      bool tooLarge = false;
      // A count with too many digits is not a bad count but a count other than 12, reported as its
      // token was written.
      if (!ReadDigits(token, count, tooLarge) && !tooLarge) {
        return Refused(ScalaError::BadCount, line, {Shown(token)},
                       Shown(token) + " is not the count of pitches");
      }
      if (tooLarge || count != NoteCount) {
        const std::string notes = tooLarge ? token : std::to_string(count);
        return Refused(
            ScalaError::NotTwelve, line, {notes},
            "the scale has " + notes + " notes; only scales of 12 notes to the octave can be used");
      }
      counted = true;
      continue;
    }
    // Comments and blank lines after the twelfth pitch are still skipped above; only another token
    // is refused.
    if (pitches == NoteCount) {
      return Refused(ScalaError::ExtraLine, line, {Shown(token)},
                     Shown(token) + " follows the twelfth pitch");
    }
    Pitch pitch = ReadPitch(token);
    switch (pitch.error) {
      case ScalaError::None:
        break;
      case ScalaError::NotPositive:
        return Refused(pitch.error, line, {Shown(token)}, Shown(token) + ": a ratio must be above zero");
      case ScalaError::NumberTooLarge:
        return Refused(pitch.error, line, {Shown(token)}, Shown(token) + " is too large for a pitch");
      default:
        return Refused(ScalaError::BadNumber, line, {Shown(token)},
                       Shown(token) + " is not a pitch (cents with a '.', a ratio n/d or an integer)");
    }
    ++pitches;
    // pitches is incremented first, so the first pitch goes to cents[1] and cents[0] keeps the
    // implicit 1/1 at 0; the twelfth is not stored but must be the octave.
    if (pitches < NoteCount) {
      scale.cents[pitches] = pitch.cents;
    } else if (!pitch.octave) {
      return Refused(ScalaError::NotOctave, line, {Shown(token), CentsText(pitch.cents)},
                     "the last pitch is " + Shown(token) + " (" + CentsText(pitch.cents) +
                         " cents), not 2/1: only scales that repeat at the octave can be used");
    }
  }
  if (!counted) return Refused(ScalaError::NoCount, 0, {}, "the file ends before the count of pitches");
  if (pitches < NoteCount) {
    return Refused(ScalaError::MissingPitch, 0, {std::to_string(pitches)},
                   "the file ends after " + std::to_string(pitches) + " of its 12 pitches");
  }
  // For example a 3/2 read as the seventh pitch lands in cents[7], giving 701.955 - 700 = 1.955
  // cents above equal temperament on G.
  for (int n = 0; n < NoteCount; ++n) scale.offsets[n] = scale.cents[n] - 100.0 * n;
  return scale;
}
