// Temperaments: the built-in ones against their definitions, key and reference-note shifts, note names and
// part lists, the Scala reader, the scale-tuning encoders byte for byte, the tuning set and its gaps, and
// the naming of offsets.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/pitch.h"
#include "engine/tune.h"
#include "engine/tune_message.h"
#include "hex_bytes.h"
#include "temper/notes.h"
#include "temper/parts.h"
#include "temper/scala_reader.h"
#include "temper/scale_tuning.h"
#include "temper/temperament.h"
#include "temper/temperament_match.h"
#include "temper/tuning_set.h"

namespace {

// Tolerance for values computed two ways, in cents. It sits far below the 2-byte encoder step of
// 100/8192 cents, so any real difference in a construction fails.
const double Exact = 1e-9;  // cents

// Turns a frequency ratio into cents as 1200 times its base-2 logarithm. A ratio of 2 gives 1200
// and 3/2 gives about 701.955.
double Cents(double ratio) { return 1200.0 * std::log2(ratio); }

// Writes the bytes as upper-case two-digit hex joined by single spaces, with nothing before the
// first or after the last. This matches the expected message strings in the encoder tests.
std::string HexText(const Bytes& bytes) {
  std::string text;
  // Room for a space, two hex digits and the terminator, the most one snprintf call writes here.
  char item[4];
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // The format string depends on the index, so only bytes after the first get a leading space.
    std::snprintf(item, sizeof item, i ? " %02X" : "%02X", bytes[i]);
    text += item;
  }
  return text;
}

// ---------------------------------------------------------------------------------------------------------
// The built-in temperaments, computed here from their definitions: each note is reached from C by a number
// of fifths (up positive), and has lost some commas on the way (the narrowing of the fifths it crossed,
// taken away going up and given back going down).

const double PureFifth = Cents(3.0 / 2.0);
// Twelve pure fifths overshoot seven octaves by this ratio, about 23.460 cents. The well-tempered
// constructions below narrow fifths by fractions of it.
const double PythagoreanComma = Cents(531441.0 / 524288.0);  // 3^12 / 2^19
// The 81/80 comma, about 21.506 cents, shared out by the meantones and by Kirnberger III.
const double SyntonicComma = Cents(81.0 / 80.0);
// About 1.954 cents. In Kirnberger III it is lost on the fifth F#-C#, so C# and G# carry it on top
// of a full syntonic comma.
const double Schisma = Cents(32805.0 / 32768.0);

//                              C  C# D  Eb  E  F  F# G  G# A  Bb  B
const int FifthsFromC[NoteCount] = {0, 7, 2, -3, 4, -1, 6, 1, 8, 3, -2, 5};

// Gives each note's distance from equal temperament: its count of fifths times the excess of a
// pure fifth over 700 cents (about 1.955), minus what it lost. G, one fifth up with nothing lost,
// comes to +1.955. F, one fifth down, comes to -1.955.
NoteOffsets FromFifths(const double narrowing[NoteCount]) {
  NoteOffsets offsets;
  // A negative narrowing is subtracted too, so it raises the note. That is how notes below C get
  // back what the fifths between them and C lost.
  for (int n = 0; n < NoteCount; ++n) offsets[n] = FifthsFromC[n] * (PureFifth - 700.0) - narrowing[n];
  return offsets;
}

// Rebuilds a built-in from its definition alone, independent of TemperamentOffsets, so the first
// test compares two separate computations. An unrecognised name falls through to all zeros, the
// same as equal temperament.
NoteOffsets Expected(const std::string& name) {
  const double P = PythagoreanComma, S = SyntonicComma;
  double narrowing[NoteCount] = {};
  // Pythagorean narrows no fifth, so the zero-initialised narrowing is used as it is.
  if (name == "pythagorean") return FromFifths(narrowing);
  if (name == "quarter-comma" || name == "sixth-comma") {
    // Both meantones narrow every fifth by the same share. A note's loss is then its fifth count
    // times the share, and negative counts below C give the share back.
    double share = name == "quarter-comma" ? S / 4 : S / 6;
    for (int n = 0; n < NoteCount; ++n) narrowing[n] = FifthsFromC[n] * share;
    return FromFifths(narrowing);
  }
  // Each entry counts the narrowed fifths crossed between C and that note. C#, seven fifths up,
  // crosses all four: 7 x 1.955 - 23.460 = -9.775. That is the figure checked in the next test.
  if (name == "werckmeister3") {  // quarters of P lost: C-G, G-D, D-A, B-F#
    const int quarters[NoteCount] = {0, 4, 2, 0, 3, 0, 4, 1, 4, 3, 0, 3};
    for (int n = 0; n < NoteCount; ++n) narrowing[n] = quarters[n] * P / 4;
    return FromFifths(narrowing);
  }
  if (name == "kirnberger3") {  // C-G-D-A-E by S/4 each, F#-C# by the schisma
    // Losses listed per note: G loses S/4, D S/2, A 3S/4, E onward S. C# and G# add the schisma.
    // F, Bb and Eb, reached downward through pure fifths, lose nothing.
    const double lost[NoteCount] = {0, S + Schisma, S / 2, 0, S, 0, S, S / 4, S + Schisma, 3 * S / 4, 0, S};
    return FromFifths(lost);
  }
  if (name == "vallotti") {  // sixths of P: F-C-G-D-A-E-B; F, Bb, Eb lie below the narrowed F-C
    // F-C is narrowed, so F, Bb and Eb get -1: one sixth given back. F then ends at -1.955 + 3.910
    // = +1.955 cents.
    const int sixths[NoteCount] = {0, 5, 2, -1, 4, -1, 5, 1, 5, 3, -1, 5};
    for (int n = 0; n < NoteCount; ++n) narrowing[n] = sixths[n] * P / 6;
    return FromFifths(narrowing);
  }
  if (name == "young") {  // sixths of P: C-G-D-A-E-B-F#
    // Same six narrowed fifths as Vallotti, but starting on C. The naming test expects Young on C
    // to also read as Vallotti on G.
    const int sixths[NoteCount] = {0, 6, 2, 0, 4, 0, 6, 1, 6, 3, 0, 5};
    for (int n = 0; n < NoteCount; ++n) narrowing[n] = sixths[n] * P / 6;
    return FromFifths(narrowing);
  }
  // Just intonation is defined by ratios, not fifths, and equal temperament is all zeros, so both
  // start from a zeroed array.
  NoteOffsets offsets = {};
  if (name == "just") {
    const double ratios[NoteCount] = {1.0,       16.0 / 15, 9.0 / 8, 6.0 / 5, 5.0 / 4, 4.0 / 3,
                                      45.0 / 32, 3.0 / 2,   8.0 / 5, 5.0 / 3, 9.0 / 5, 15.0 / 8};
    // Offset is the ratio's cents minus n hundred. E at 5/4 is 386.314 - 400 = -13.686 cents.
    for (int n = 0; n < NoteCount; ++n) offsets[n] = Cents(ratios[n]) - 100.0 * n;
  }
  return offsets;  // equal: all zero
}

// Fixes the count at 9 so that adding a built-in without a construction in Expected fails here,
// not silently.
TEST(Temperaments, EveryBuiltInIsItsConstruction) {
  ASSERT_EQ(TemperamentCount, 9);
  for (int index = 0; index < TemperamentCount; ++index) {
    std::string name = Temperaments[index].name;
    NoteOffsets offsets = TemperamentOffsets(index);
    NoteOffsets expected = Expected(name);
    for (int n = 0; n < NoteCount; ++n)
      EXPECT_NEAR(offsets[n], expected[n], Exact) << name << " " << NoteName(n);
    // C must be exactly zero, not merely near. Every construction is built relative to C.
    EXPECT_EQ(offsets[NoteC], 0.0) << name;
  }
  // Equal temperament is exactly zero everywhere: it must give today's single message.
  for (double offset : TemperamentOffsets(EqualTemperament)) EXPECT_EQ(offset, 0.0);
}

// Published Werckmeister III figures to 0.0005 cents, a check on the constructions themselves
// rather than on two computations agreeing.
TEST(Temperaments, WerckmeisterThreeHasItsKnownFigures) {
  NoteOffsets w3 = TemperamentOffsets(FindTemperament("werckmeister3"));
  EXPECT_NEAR(w3[1], -9.775, 0.0005);   // C#
  EXPECT_NEAR(w3[5], -1.955, 0.0005);   // F
  EXPECT_NEAR(w3[6], -11.730, 0.0005);  // F#
}

// FindTemperament ignores letter case but nothing else. A prefix, a trailing blank, an empty
// string or a space for the hyphen each give -1.
TEST(Temperaments, NamesInAnyCaseEachWithOneLineOfDescription) {
  const struct {
    const char* text;
    const char* name;
  } cases[] = {{"equal", "equal"},
               {"WERCKMEISTER3", "werckmeister3"},
               {"Quarter-Comma", "quarter-comma"},
               {"kirnBERGER3", "kirnberger3"},
               {"Just", "just"},
               {"werckmeister", nullptr},
               {"just ", nullptr},
               {"", nullptr},
               {"quarter comma", nullptr}};
  for (const auto& c : cases) {
    int index = FindTemperament(c.text);
    // A null expected name marks a text that must be refused.
    if (c.name == nullptr) {
      EXPECT_EQ(index, -1) << c.text;
    } else {
      ASSERT_GE(index, 0) << c.text;
      EXPECT_STREQ(Temperaments[index].name, c.name);
    }
  }
  // Each description must be a single non-empty line. Each name must find its own index, which
  // also fails if an earlier entry has the same name in another case.
  for (const TemperamentInfo& info : Temperaments) {
    std::string description = info.description;
    EXPECT_FALSE(description.empty()) << info.name;
    EXPECT_EQ(description.find('\n'), std::string::npos) << info.name;
    // Pointer subtraction turns the range-for element back into its index in Temperaments.
    EXPECT_EQ(FindTemperament(info.name), &info - Temperaments);
  }
}

// MoveToKey rotates the offsets up by the key in semitones, so the offset C had lands on the new
// key note.
TEST(Temperaments, KeyMovesTheRowsAndTheReferenceNoteBecomesZero) {
  NoteOffsets w3 = TemperamentOffsets(FindTemperament("werckmeister3"));
  NoteOffsets onD = MoveToKey(w3, 2);
  // Each offset moves up two semitones, wrapping past B.
  for (int n = 0; n < NoteCount; ++n) EXPECT_EQ(onD[(n + 2) % NoteCount], w3[n]) << n;
  // After the two-step rotation C holds index 10's value, wrapped around from the top.
  EXPECT_EQ(onD[0], w3[10]);  // C gets what A# had
  // A key of 0 and a key of 12 both leave the offsets unchanged, so the key wraps at the octave.
  EXPECT_EQ(MoveToKey(w3, 0), w3);
  EXPECT_EQ(MoveToKey(w3, 12), w3);

  // A = 0: the reference pitch stays A's; the other notes keep their distances to it.
  NoteOffsets aIsZero = ShiftToReference(w3, NoteA);
  // ShiftToReference subtracts the reference note's offset from every note. A is -11.730 in
  // Werckmeister III, so C becomes +11.730 and C# becomes -9.775 + 11.730 = 1.955.
  EXPECT_EQ(aIsZero[NoteA], 0.0);
  EXPECT_NEAR(aIsZero[NoteC], 11.730, 0.0005);
  EXPECT_NEAR(aIsZero[1], 1.955, 0.0005);  // C#
  // The shift is the same for all notes, so every difference between two notes is kept; Eb serves
  // as the fixed partner.
  for (int n = 0; n < NoteCount; ++n) EXPECT_NEAR(aIsZero[n] - aIsZero[3], w3[n] - w3[3], Exact);
  // C is already zero, so shifting to C changes nothing.
  EXPECT_EQ(ShiftToReference(w3, NoteC), w3);

  // On D with A = 0: D gets C's place in the temperament, and A (a fifth above D) what G had on C.
  NoteOffsets both = ShiftToReference(MoveToKey(w3, 2), NoteA);
  // The reference note is always left at exactly zero.
  EXPECT_EQ(both[NoteA], 0.0);
  // D holds C's 0 and A holds G's -3.910. After A is made zero, D reads 0 - (-3.910) = 3.910.
  EXPECT_NEAR(both[2], w3[0] - w3[7], Exact);
}

// Note names are a letter A to G in either case with at most one # or b in either case, trimmed of
// surrounding blanks. Enharmonics wrap: B# is 0 and Cb is 11.
TEST(Notes, NamesAreReadInOnePlace) {
  const struct {
    const char* text;
    int note;  // -1: refused
  } cases[] = {{"C", 0},   {"c", 0},    {"C#", 1},  {"Db", 1},  {"db", 1},   {"DB", 1},  {"D", 2},
               {"Eb", 3},  {"E", 4},    {"Fb", 4},  {"E#", 5},  {"F", 5},    {"F#", 6},  {"Gb", 6},
               {"G", 7},   {"G#", 8},   {"Ab", 8},  {"A", 9},   {"a", 9},    {" A ", 9}, {"A#", 10},
               {"Bb", 10}, {"bb", 10},  {"B", 11},  {"Cb", 11}, {"B#", 0},   {"H", -1},  {"", -1},
               {"#", -1},  {"C##", -1}, {"Cx", -1}, {"C4", -1}, {"C #", -1}, {"do", -1}};
  for (const auto& c : cases) {
    // Sentinel value: a refused name must leave the output untouched, as checked two lines down.
    int note = 42;
    bool read = ParseNoteName(c.text, &note);
    EXPECT_EQ(read, c.note >= 0) << "\"" << c.text << "\"";
    EXPECT_EQ(note, c.note >= 0 ? c.note : 42) << "\"" << c.text << "\"";
  }
  // Every name NoteName gives must read back to the same note.
  for (int n = 0; n < NoteCount; ++n) {
    int back = -1;
    EXPECT_TRUE(ParseNoteName(NoteName(n), &back));
    EXPECT_EQ(back, n);
  }
}

// Bit n-1 of a PartMask stands for part n, so " 1 - 3 , 16 " gives bits 0, 1, 2 and 15, which is
// 0x8007. Overlaps merge ("1-5,3" is just 1-5), leading zeros are read, and blanks around items
// and dashes are skipped.
TEST(Parts, ListsAreReadInOnePlaceWithClearRefusals) {
  const struct {
    const char* text;
    PartListError error;
    PartMask parts;
    // Matched as a substring. The empty string is found in any reason, so success rows only check,
    // at the last expectation, that the reason is empty.
    const char* reason;  // part of the reason
  } cases[] = {
      {"1-16", PartListError::None, 0xFFFF, ""},
      {"1-9,11-16", PartListError::None, 0xFDFF, ""},
      {"1,3", PartListError::None, 0x0005, ""},
      {" 1 - 3 , 16 ", PartListError::None, 0x8007, ""},
      {"10", PartListError::None, 0x0200, ""},
      {"1-5,3", PartListError::None, 0x001F, ""},
      {"01", PartListError::None, 0x0001, ""},
      {"", PartListError::Empty, 0, "empty"},
      {"  ", PartListError::Empty, 0, "empty"},
      {"1,,3", PartListError::EmptyItem, 0, "empty item"},
      {"1,", PartListError::EmptyItem, 0, "empty item"},
      {"x", PartListError::NotANumber, 0, "\"x\" is not a part"},
      {"1-", PartListError::NotANumber, 0, "\"1-\""},
      {"-3", PartListError::NotANumber, 0, "\"-3\""},
      {"1-2-3", PartListError::NotANumber, 0, "\"1-2-3\""},
      {"1.5", PartListError::NotANumber, 0, "\"1.5\""},
      {"0", PartListError::OutOfRange, 0, "\"0\": parts and channels are 1 to 16"},
      {"3,17", PartListError::OutOfRange, 0, "\"17\""},
      {"1-17", PartListError::OutOfRange, 0, "\"1-17\""},
      {"99999999999999", PartListError::OutOfRange, 0, "1 to 16"},
      {"9-1", PartListError::Reversed, 0, "\"9-1\" runs backwards: write 1-9"},
  };
  for (const auto& c : cases) {
    // Refusals must leave the mask at 0 and give a reason that quotes the offending item.
    PartListReading reading = ReadPartList(c.text);
    EXPECT_EQ(reading.error, c.error) << c.text;
    EXPECT_EQ(reading.parts, c.parts) << c.text;
    EXPECT_NE(reading.reason.find(c.reason), std::string::npos) << c.text << ": " << reading.reason;
    EXPECT_EQ(reading.reason.empty(), c.error == PartListError::None) << c.text;
  }
  // PartListText writes longer runs as ranges but two neighbours as a list ("1,2", not "1-2"). An
  // empty mask gives an empty text.
  EXPECT_EQ(PartListText(0xFDFF), "1-9,11-16");
  EXPECT_EQ(PartListText(0x0005), "1,3");
  EXPECT_EQ(PartListText(0x0003), "1,2");
  EXPECT_EQ(PartListText(0xFFFF), "1-16");
  EXPECT_EQ(PartListText(0x8000), "16");
  EXPECT_EQ(PartListText(0), "");
  // A scattered mask must survive being written and read back.
  EXPECT_EQ(ReadPartList(PartListText(0xA5C3)).parts, 0xA5C3);
}

// ---------------------------------------------------------------------------------------------------------
// Scala files

ScalaScale Read(const std::string& text) {
  // Hands over the string's bytes and length directly, so embedded NULs, byte order marks and lone
  // CRs reach the reader as they are.
  return ReadScalaScale(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

// Comment lines begin with '!'. The first other line is the description, the next the count, then
// twelve pitches ending at the octave. The unison is implied and never listed.
const char* const JustScl =
    "! just.scl\n"
    "!\n"
    "5-limit just major\n"
    " 12\n"
    "!\n"
    "16/15\n9/8\n6/5\n5/4\n4/3\n45/32\n3/2\n8/5\n5/3\n9/5\n15/8\n2/1\n";

// cents[0] is the implied unison, and degree n is placed on note n counted from C. The offsets
// therefore equal the just construction above.
TEST(ScalaReader, ReadsRatiosWithTheScalesOneOneOnC) {
  ScalaScale scale = Read(JustScl);
  ASSERT_EQ(scale.error, ScalaError::None) << scale.reason;
  EXPECT_EQ(scale.description, "5-limit just major");
  EXPECT_EQ(scale.reason, "");
  NoteOffsets just = Expected("just");
  for (int n = 0; n < NoteCount; ++n) EXPECT_NEAR(scale.offsets[n], just[n], Exact) << n;
  EXPECT_EQ(scale.cents[0], 0.0);
  // Index 7 is the seventh listed pitch, 3/2.
  EXPECT_NEAR(scale.cents[7], Cents(1.5), Exact);
}

TEST(ScalaReader, AcceptsSloppyButValidFiles) {
  // A byte order mark, CR LF, an empty description, blank lines, comments after blanks, text after a
  // pitch, signs, cents without digits on one side of the point, integers as ratios, 1200. as the octave.
  std::string text =
      "\xEF\xBB\xBF! sloppy.scl\r\n"
      "\r\n"
      "\r\n"
      "12 notes\r\n"
      "   ! a comment after blanks\r\n"
      "100.0 one\r\n"
      ".5e\r\n";
  // The bad pitch on the last line aborts the read before the count of pitches is even checked.
  EXPECT_EQ(Read(text).error, ScalaError::BadNumber);  // ".5e" is no number: text needs a blank before it
  text =
      "\xEF\xBB\xBF! sloppy.scl\r\n"
      "\r\n"
      "\r\n"
      "12 notes\r\n"
      "   ! a comment after blanks\r\n"
      "100.0 one\r\n"
      "  +203.910\tnine eight\r\n"
      "\r\n"
      "300.\r\n"
      "5/4 a third\r\n"
      "500\r\n"  // an integer is a ratio: 500/1, far above the octave, but a pitch all the same
      "600.\r\n"
      "-0.5\r\n"  // cents may be negative
      "800.0\r\n"
      "900.0\r\n"
      "1000.0\r\n"
      "1100.0\r\n"
      "1200.\r\n"
      "\r\n"
      "! the end\r\n";
  ScalaScale scale = Read(text);
  ASSERT_EQ(scale.error, ScalaError::None) << scale.reason;
  EXPECT_EQ(scale.description, "");
  // A leading + and text after a tab are accepted; the value reads as 203.910 cents.
  EXPECT_NEAR(scale.cents[2], 203.91, Exact);
  EXPECT_NEAR(scale.cents[4], Cents(1.25), Exact);
  // An integer is read as a ratio over 1: 500 is 1200 x log2(500), about 10759 cents. It is not
  // range-checked against the octave.
  EXPECT_NEAR(scale.cents[5], Cents(500.0), Exact);
  EXPECT_EQ(scale.cents[7], -0.5);
  // Offsets are cents minus n hundred, even when absurd: -0.5 on degree 7 gives -700.5, with no
  // check by the reader.
  EXPECT_NEAR(scale.offsets[2], 3.91, Exact);
  EXPECT_EQ(scale.offsets[7], -700.5);

  // The blank line after the comments is the description; a lone CR ends a line too; 2 is 2/1.
  ScalaScale crOnly =
      Read("Old Mac\r12\r100.\r200.\r300.\r400.\r500.\r600.\r700.\r800.\r900.\r1000.\r1100.\r2");
  // Lone CRs end lines. Degrees every 100 cents with 2 as the octave give all-zero offsets.
  ASSERT_EQ(crOnly.error, ScalaError::None) << crOnly.reason;
  EXPECT_EQ(crOnly.description, "Old Mac");
  for (double offset : crOnly.offsets) EXPECT_EQ(offset, 0.0);
}

std::string TwelveWith(const std::string& last) {
  return "desc\n12\n100.\n200.\n300.\n400.\n500.\n600.\n700.\n800.\n900.\n1000.\n1100.\n" + last + "\n";
}

// Each refusal carries its kind, the 1-based line (0 when the fault is the file as a whole, such
// as its end or size), and a one-line reason. The octave is compared by value, so 4/2 passes, and
// text after it is allowed.
TEST(ScalaReader, RefusesWithTheLineAndTheReason) {
  const struct {
    std::string text;
    ScalaError error;
    int line;
    const char* reason;
  } cases[] = {
      {"! seven\nPentatonic and two\n7\n100.\n", ScalaError::NotTwelve, 3,
       "line 3: the scale has 7 notes; only scales of 12 notes to the octave can be used"},
      {"d\n99999999999999999999999\n", ScalaError::NotTwelve, 2,
       "line 2: the scale has 99999999999999999999999 notes"},
      {"d\ntwelve\n", ScalaError::BadCount, 2, "line 2: \"twelve\" is not the count of pitches"},
      {TwelveWith("1199.9"), ScalaError::NotOctave, 14,
       "line 14: the last pitch is \"1199.9\" (1199.900 cents), not 2/1: only scales that repeat at the "
       "octave"},
      {TwelveWith("3/1"), ScalaError::NotOctave, 14,
       "line 14: the last pitch is \"3/1\" (1901.955 cents), not 2/1"},
      {TwelveWith("4/2"), ScalaError::None, 0, ""},
      {TwelveWith("2/1 octave"), ScalaError::None, 0, ""},
      {"d\n12\n100.\nabc\n", ScalaError::BadNumber, 4,
       "line 4: \"abc\" is not a pitch (cents with a '.', a ratio n/d or an integer)"},
      {"d\n12\n100.\n3/2/1\n", ScalaError::BadNumber, 4, "line 4: \"3/2/1\" is not a pitch"},
      {"d\n12\n100.\n1.2.3\n", ScalaError::BadNumber, 4, "line 4: \"1.2.3\""},
      {"d\n12\n100.\n.\n", ScalaError::BadNumber, 4, "line 4: \".\""},
      {"d\n12\n100.\n3/\n", ScalaError::BadNumber, 4, "line 4: \"3/\""},
      {"d\n12\n100.\n700.0cents\n", ScalaError::BadNumber, 4, "line 4: \"700.0cents\""},
      {"d\n12\n100.\n0/1\n", ScalaError::NotPositive, 4, "line 4: \"0/1\": a ratio must be above zero"},
      {"d\n12\n100.\n3/0\n", ScalaError::NotPositive, 4, "line 4: \"3/0\": a ratio must be above zero"},
      {"d\n12\n100.\n-3/2\n", ScalaError::NotPositive, 4, "line 4: \"-3/2\""},
      {"d\n12\n100.\n0\n", ScalaError::NotPositive, 4, "line 4: \"0\""},
      {"d\n12\n100.\n1234567890123456789/2\n", ScalaError::NumberTooLarge, 4,
       "line 4: \"1234567890123456789/2\" is too large for a pitch"},
      {"d\n12\n100.\n123456.0\n", ScalaError::NumberTooLarge, 4, "line 4: \"123456.0\" is too large"},
      {"d\n12\n100.\n2\x01\n", ScalaError::NotText, 4, "line 4: control byte 01: the file is not text"},
      {std::string("d\n12\n\n100.\0\n", 12), ScalaError::NotText, 4, "line 4: control byte 00"},
      {"d\n12\n100.\n200.\n", ScalaError::MissingPitch, 0, "the file ends after 2 of its 12 pitches"},
      {"! only comments\n", ScalaError::NoCount, 0, "the file ends before the count of pitches"},
      {"", ScalaError::NoCount, 0, "the file ends before the count of pitches"},
      {TwelveWith("2/1") + "2/1\n", ScalaError::ExtraLine, 15, "line 15: \"2/1\" follows the twelfth pitch"},
      {std::string(ScalaFileLimit + 1, '!'), ScalaError::TooLarge, 0,
       "the file has 65537 bytes; a .scl file may have at most 65536"},
  };
  // A huge count is still reported as NotTwelve with its digits echoed, not as an overflow.
  for (const auto& c : cases) {
    ScalaScale scale = Read(c.text);
    EXPECT_EQ(scale.error, c.error) << c.text.substr(0, 60) << " -> " << scale.reason;
    // The expected reason is streamed only to label a failing case.
    EXPECT_EQ(scale.line, c.line) << c.reason;
    // rfind at position 0 is a starts-with test: the reason must begin with the expected text and
    // may continue.
    EXPECT_EQ(scale.reason.rfind(c.reason, 0), 0u) << scale.reason;
    EXPECT_EQ(scale.reason.find('\n'), std::string::npos) << scale.reason;
  }
  // Exactly at the limit a file is read.
  std::string atLimit = TwelveWith("2/1");
  // Pads with one comment line of x's so the file is exactly ScalaFileLimit bytes: its size plus 1
  // plus (limit - size - 1). One byte more is TooLarge, as in the last refusal row.
  atLimit += "!" + std::string(ScalaFileLimit - atLimit.size() - 1, 'x');
  EXPECT_EQ(Read(atLimit).error, ScalaError::None);
}

// ---------------------------------------------------------------------------------------------------------
// Encoders and the tuning set

// Werckmeister III on C with C = 0, rounded to whole cents: 0 -10 -8 -6 -10 -2 -12 -4 -8 -12 -4 -8.
NoteOffsets W3OnC() { return ShiftToReference(TemperamentOffsets(FindTemperament("werckmeister3")), NoteC); }

// Fills offsets from C upward. Notes not listed stay at 0.
NoteOffsets Offsets(std::initializer_list<double> values) {
  NoteOffsets offsets = {};
  int n = 0;
  for (double v : values) offsets[n++] = v;
  return offsets;
}

// Sets only the format, offsets and parts. MTS form, real time, master cents and gap stay as a
// default-constructed request has them.
TuningRequest Request(int format, const NoteOffsets& offsets, PartMask parts) {
  TuningRequest request;
  request.format = format;
  request.offsets = offsets;
  request.parts = parts;
  return request;
}

// The scale-tuning messages of a set, after the master tune, as hex, one string per message.
std::vector<std::string> ScaleMessages(const TuningSet& set) {
  // Starts at 1 because message 0 is the master tune.
  std::vector<std::string> texts;
  for (std::size_t i = 1; i < set.messages.size(); ++i) {
    const TuningMessage& m = set.messages[i];
    // Each message is a slice of the set's single byte buffer, located by its offset and length.
    texts.push_back(HexText(Bytes(set.bytes.begin() + m.offset, set.bytes.begin() + m.offset + m.length)));
  }
  return texts;
}

TEST(ScaleTuningEncoders, EveryDialectByteForByte) {
  const NoteOffsets w3 = W3OnC();
  // Values at the ends of the -64 to +63 cent range and at and near halves, to pin down the range
  // ends and the rounding direction of the one-byte forms.
  const NoteOffsets edges = Offsets({63, -64, 1, -1, 0.5, -0.5, 1.5, -2.5, 0.49, -0.49, 63.4, -64.4});
  const double twoByteHalf = 100.0 / 16384.0;  // half a step of the 2-byte form, exact in a double
  // 99.98 and -100 sit near the two ends of the 2-byte range, and -11.730 has a fractional step
  // count.
  const NoteOffsets fine =
      Offsets({0.5, -0.5, twoByteHalf, -twoByteHalf, 99.98, -100, -11.730, 0, 0, 0, 0, 0});
  const struct {
    const char* name;
    TuningRequest request;
    MtsForm form;
    // Chooses between the real-time and non-real-time MTS messages. Only the MTS rows are
    // affected.
    bool realTime;
    std::vector<std::string> messages;
  } cases[] = {
      {"GS part 1",
       Request(GS, w3, 0x0001),
       MtsForm::OneByte,
       true,
       {"F0 41 10 42 12 40 11 40 40 36 38 3A 36 3E 34 3C 38 34 3C 38 43 F7"}},
      {"GS parts 9, 10, 11, 16",
       Request(GS, w3, 0x8700 | 0x0100),
       MtsForm::OneByte,
       true,
       {"F0 41 10 42 12 40 19 40 40 36 38 3A 36 3E 34 3C 38 34 3C 38 3B F7",
        "F0 41 10 42 12 40 10 40 40 36 38 3A 36 3E 34 3C 38 34 3C 38 44 F7",
        "F0 41 10 42 12 40 1A 40 40 36 38 3A 36 3E 34 3C 38 34 3C 38 3A F7",
        "F0 41 10 42 12 40 1F 40 40 36 38 3A 36 3E 34 3C 38 34 3C 38 35 F7"}},
      {"GS ends and halves",
       Request(GS, edges, 0x0001),
       MtsForm::OneByte,
       true,
       {"F0 41 10 42 12 40 11 40 7F 00 41 3F 41 3F 42 3D 40 40 7F 00 72 F7"}},
      {"XG part 1",
       Request(XG, w3, 0x0001),
       MtsForm::OneByte,
       true,
       {"F0 43 10 4C 08 00 41 40 F7", "F0 43 10 4C 08 00 42 36 F7", "F0 43 10 4C 08 00 43 38 F7",
        "F0 43 10 4C 08 00 44 3A F7", "F0 43 10 4C 08 00 45 36 F7", "F0 43 10 4C 08 00 46 3E F7",
        "F0 43 10 4C 08 00 47 34 F7", "F0 43 10 4C 08 00 48 3C F7", "F0 43 10 4C 08 00 49 38 F7",
        "F0 43 10 4C 08 00 4A 34 F7", "F0 43 10 4C 08 00 4B 3C F7", "F0 43 10 4C 08 00 4C 38 F7"}},
      {"XG part 16, ends",
       Request(XG, Offsets({63, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -64}), 0x8000),
       MtsForm::OneByte,
       true,
       {"F0 43 10 4C 08 0F 41 7F F7", "F0 43 10 4C 08 0F 42 40 F7", "F0 43 10 4C 08 0F 43 40 F7",
        "F0 43 10 4C 08 0F 44 40 F7", "F0 43 10 4C 08 0F 45 40 F7", "F0 43 10 4C 08 0F 46 40 F7",
        "F0 43 10 4C 08 0F 47 40 F7", "F0 43 10 4C 08 0F 48 40 F7", "F0 43 10 4C 08 0F 49 40 F7",
        "F0 43 10 4C 08 0F 4A 40 F7", "F0 43 10 4C 08 0F 4B 40 F7", "F0 43 10 4C 08 0F 4C 00 F7"}},
      {"MTS 1-byte, all but 10",
       Request(GM2, w3, DefaultParts),
       MtsForm::OneByte,
       true,
       {"F0 7F 7F 08 08 03 7B 7F 40 36 38 3A 36 3E 34 3C 38 34 3C 38 F7"}},
      {"MTS 1-byte non-real-time, channel 1",
       Request(GM2, w3, 0x0001),
       MtsForm::OneByte,
       false,
       {"F0 7E 7F 08 08 00 00 01 40 36 38 3A 36 3E 34 3C 38 34 3C 38 F7"}},
      {"MTS channels 7 and 8",
       Request(GM2, edges, 0x00C0),
       MtsForm::OneByte,
       true,
       {"F0 7F 7F 08 08 00 01 40 7F 00 41 3F 41 3F 42 3D 40 40 7F 00 F7"}},
      {"MTS channels 14 and 15",
       Request(GM2, w3, 0x6000),
       MtsForm::OneByte,
       true,
       {"F0 7F 7F 08 08 01 40 00 40 36 38 3A 36 3E 34 3C 38 34 3C 38 F7"}},
      {"MTS channel 16",
       Request(GM2, w3, 0x8000),
       MtsForm::OneByte,
       true,
       {"F0 7F 7F 08 08 02 00 00 40 36 38 3A 36 3E 34 3C 38 34 3C 38 F7"}},
      // 0.5 cent is 40.96 steps -> 41 = 0x2029; a half step rounds away from zero; 99.98 cents is 8190.36
      // steps -> 8190 = 0x3FFE; -100 cents is 0x0000; -11.730 cents is -960.92 steps -> -961 = 0x1C3F.
      {"MTS 2-byte",
       Request(GM2, fine, 0x0001),
       MtsForm::TwoByte,
       true,
       {"F0 7F 7F 08 09 00 00 01 40 29 3F 57 40 01 3F 7F 7F 7E 00 00 38 3F 40 00 40 00 40 00 40 00 40 00 "
        "F7"}},
  };
  // Taken by value so each case's request can get its form and real-time flag without touching the
  // const table.
  for (auto c : cases) {
    c.request.mtsForm = c.form;
    c.request.mtsRealTime = c.realTime;
    TuningSet set = BuildTuningSet(c.request);
    // An ASSERT inside the loop ends the whole test at the first refused case.
    ASSERT_EQ(set.refusal, TuningRefusal::None) << c.name << ": " << set.reason;
    EXPECT_EQ(ScaleMessages(set), c.messages) << c.name;
  }
}

// A refusal names one note with its offset shown with a sign and three decimals, plus the form and
// its range. In the XG row, C# at -64.5 and D at 70 are both out of range, and C#, the earlier
// note, is reported.
TEST(ScaleTuningEncoders, OffsetsOutsideTheRangeAreRefusedWithTheNoteAndTheValue) {
  const struct {
    int format;
    MtsForm form;
    NoteOffsets offsets;
    int badNote;
    const char* reason;
  } cases[] = {
      {GS, MtsForm::OneByte, Offsets({0, 0, 0, 0, 63.5}), 4,
       "E: +63.500 cents does not fit GS scale tuning (-64 to +63 cents)"},
      {XG, MtsForm::OneByte, Offsets({0, -64.5, 70}), 1,
       "C#: -64.500 cents does not fit XG scale tuning (-64 to +63 cents)"},
      {GM2, MtsForm::OneByte, Offsets({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 101.25}), 11,
       "B: +101.250 cents does not fit MTS 1-byte scale tuning (-64 to +63 cents)"},
      {GM2, MtsForm::TwoByte, Offsets({100}), 0,
       "C: +100.000 cents does not fit MTS 2-byte scale tuning (-100.000 to +99.988 cents)"},
      {GM2, MtsForm::TwoByte, Offsets({0, 0, 0, -100.01}), 3, "D#: -100.010 cents does not fit MTS 2-byte"},
      {GM2, MtsForm::TwoByte, Offsets({0, 0, 0, 0, 0, 0, 0, 0, 0, NAN}), 9, "A: the offset is not a number"},
  };
  for (const auto& c : cases) {
    TuningRequest request = Request(c.format, c.offsets, DefaultParts);
    request.mtsForm = c.form;
    TuningSet set = BuildTuningSet(request);
    EXPECT_EQ(set.refusal, TuningRefusal::OutOfRange) << c.reason;
    EXPECT_EQ(set.badNote, c.badNote) << c.reason;
    EXPECT_EQ(set.reason.rfind(c.reason, 0), 0u) << set.reason;
    // A refusal produces no bytes and no messages at all, not even the master tune.
    EXPECT_TRUE(set.bytes.empty() && set.messages.empty()) << c.reason;
  }
  // Just inside: +63.49 and -64.49 cents; 99.993 cents is 8191.4 steps of the 2-byte form.
  EXPECT_EQ(BuildTuningSet(Request(GS, Offsets({63.49, -64.49}), 1)).refusal, TuningRefusal::None);
  TuningRequest top = Request(GM2, Offsets({99.993, -100}), 1);
  top.mtsForm = MtsForm::TwoByte;
  TuningSet set = BuildTuningSet(top);
  ASSERT_EQ(set.refusal, TuningRefusal::None) << set.reason;
  // The 2-byte form has 81.92 steps a cent. 99.993 cents is 8191.43, which rounds to 8191, and
  // -100 cents is -8192: the ends of its step range.
  EXPECT_EQ(set.steps[0], 8191);
  EXPECT_EQ(set.steps[1], -8192);
}

// Message 0 is the same master tune the engine builds for the same cents. Messages lie back to
// back, each from F0 to F7, and each carries the gap. With DefaultParts (fifteen parts), GS sends
// one message per part (1 + 15), XG one per note per part (1 + 15 x 12 = 181), and MTS one for all
// channels.
TEST(TuningSet, MasterTuneFirstThenTheScaleTuningWithTheirGaps) {
  const struct {
    int format;
    MtsForm form;
    int gapMs;
    std::size_t count;
    int gap;
  } cases[] = {
      {GS, MtsForm::OneByte, DialectGaps, 16, 20}, {XG, MtsForm::OneByte, DialectGaps, 181, 5},
      {GM2, MtsForm::OneByte, DialectGaps, 2, 20}, {GM2, MtsForm::TwoByte, DialectGaps, 2, 20},
      {XG, MtsForm::OneByte, 0, 181, 0},           {GS, MtsForm::OneByte, 50, 16, 50},
  };
  for (const auto& c : cases) {
    TuningRequest request = Request(c.format, W3OnC(), DefaultParts);
    // A non-zero master tune, so the master message carries a value.
    request.masterCents = 7.9;
    request.mtsForm = c.form;
    // DialectGaps picks each dialect's own gap. An explicit value, 0 included, replaces it for
    // every message.
    request.gapMs = c.gapMs;
    TuningSet set = BuildTuningSet(request);
    ASSERT_EQ(set.messages.size(), c.count) << c.format;
    // The master bytes the engine would send for 7.9 cents in this format, used as the reference
    // for message 0.
    CommittedTune tune = TuneOfValue(FromCents, 7.9, c.format);
    Bytes master(tune.message, tune.message + tune.messageLength);
    EXPECT_EQ(Bytes(set.bytes.begin(), set.bytes.begin() + set.messages[0].length), master);
    std::size_t next = 0;
    for (const TuningMessage& m : set.messages) {
      EXPECT_EQ(m.offset, next);
      EXPECT_EQ(set.bytes[m.offset], 0xF0);
      EXPECT_EQ(set.bytes[m.offset + m.length - 1], 0xF7);
      EXPECT_EQ(m.gapMs, c.gap);
      next = m.offset + m.length;
    }
    EXPECT_EQ(next, set.bytes.size());
  }
  // XG goes part by part, C..B within each.
  TuningSet xg = BuildTuningSet(Request(XG, W3OnC(), 0x0003));
  std::vector<std::string> texts = ScaleMessages(xg);
  // Two parts of twelve per-note messages each. Index 11 is the last of part 1 and index 12 the
  // first of part 2.
  ASSERT_EQ(texts.size(), 24u);
  EXPECT_EQ(texts[11], "F0 43 10 4C 08 00 4C 38 F7");
  EXPECT_EQ(texts[12], "F0 43 10 4C 08 01 41 40 F7");
}

// For every format and a range of master tunes, offsets that round to zero produce exactly the
// engine's own single master message and hex text. This holds even with parts 0, which otherwise
// would be refused as NoParts.
TEST(TuningSet, EqualTemperamentIsTodaysSingleMessageAndText) {
  for (int format = 0; format < MidiFormatCount; ++format) {
    for (double cents : {0.0, 7.9, -100.0}) {
      // Clamped and rounded the way the engine commits a value, so both sides of the comparison
      // start from the same cents.
      double committed = RoundCents(ClampCents(cents, format), format);
      TuningRequest request = Request(format, TemperamentOffsets(EqualTemperament), DefaultParts);
      request.masterCents = committed;
      // Offsets that round to 0 everywhere write nothing either, whatever the parts.
      NoteOffsets tiny = Offsets({0.3, -0.4, 0.49});
      for (const NoteOffsets& offsets : {TemperamentOffsets(EqualTemperament), tiny}) {
        request.offsets = offsets;
        // Parts 0 would be refused if any scale-tuning message were written. Here none should be.
        request.parts = 0;
        TuningSet set = BuildTuningSet(request);
        ASSERT_EQ(set.refusal, TuningRefusal::None);
        CommittedTune tune = TuneOfValue(FromCents, committed, format);
        EXPECT_EQ(set.bytes, Bytes(tune.message, tune.message + tune.messageLength));
        ASSERT_EQ(set.messages.size(), 1u);
        EXPECT_EQ(TuningSetHex(set), tune.hexText);
      }
    }
  }
}

// BuildTuningSet must not touch the engine's global TuneMessage, CurrentCents or CurrentHertz,
// which the preceding BuildTuneMessage call set.
TEST(TuningSet, LeavesTheEnginesLastBuildAlone) {
  ASSERT_TRUE(BuildTuneMessage(FromCents, "-12.5", XG));
  TuneMessageBuffer before = TuneMessage;
  TuningRequest request = Request(GS, W3OnC(), DefaultParts);
  request.masterCents = 7.9;
  TuningSet set = BuildTuningSet(request);
  EXPECT_EQ(set.messages.size(), 16u);
  // Compares only the used length of each buffer.
  EXPECT_EQ(Bytes(TuneMessage.bytes, TuneMessage.bytes + TuneMessage.length),
            Bytes(before.bytes, before.bytes + before.length));
  EXPECT_EQ(CurrentCents, -12.5);
  EXPECT_EQ(CurrentHertz, HertzFromCents(-12.5));
}

TEST(TuningSet, OtherRefusals) {
  // Offsets that need scale tuning but no part to send them to are refused, unlike the all-zero
  // case above.
  TuningSet set = BuildTuningSet(Request(GS, W3OnC(), 0));
  EXPECT_EQ(set.refusal, TuningRefusal::NoParts);
  EXPECT_EQ(set.reason, "the scale tuning goes to no part or channel");
  // A format number the builder does not handle, 3 here, is refused and produces no bytes.
  set = BuildTuningSet(Request(3, W3OnC(), DefaultParts));
  EXPECT_EQ(set.refusal, TuningRefusal::Format);
  EXPECT_TRUE(set.bytes.empty());
}

// The hex text is each message's hex joined by the separator, CR LF by default, with none after
// the last. Mask 0x0201 selects parts 1 and 10.
TEST(TuningSet, HexTextIsEachMessagesTextOnALine) {
  TuningRequest request = Request(GS, W3OnC(), 0x0201);
  request.masterCents = 7.9;
  TuningSet set = BuildTuningSet(request);
  const std::string master = "F0 41 10 42 12 40 00 00 00 04 04 0F 29 F7";
  const std::string part1 = "F0 41 10 42 12 40 11 40 40 36 38 3A 36 3E 34 3C 38 34 3C 38 43 F7";
  const std::string part10 = "F0 41 10 42 12 40 10 40 40 36 38 3A 36 3E 34 3C 38 34 3C 38 44 F7";
  EXPECT_EQ(TuningSetHex(set), master + "\r\n" + part1 + "\r\n" + part10);
  EXPECT_EQ(TuningSetHex(set, "\n"), master + "\n" + part1 + "\n" + part10);
  std::string reused = "left over";
  // Overwrites the string it is given instead of appending, so the leftover text must be gone.
  FormatTuningSetHex(set, " ", reused);
  EXPECT_EQ(reused, master + " " + part1 + " " + part10);
}

// Turns a gap in milliseconds into MIDI delta ticks, rounding up: ms x division x 1000 / tempo.
// For example, 20 x 120 x 1000 / 500000 = 4.8, which becomes 5. A gap of zero or less, or a zero
// tempo with a metrical division, gives 0. Results are capped at 0x0FFFFFFF.
TEST(TuningSet, GapsAsDeltaTicksRoundUp) {
  const struct {
    int gapMs;
    std::uint16_t division;
    std::uint32_t tempo;
    std::uint32_t ticks;
  } cases[] = {
      {20, 120, 500000, 5},   // 4.8 ticks
      {5, 120, 500000, 2},    // 1.2
      {50, 120, 500000, 12},  // exactly 12
      {21, 120, 500000, 6},   // 5.04
      {0, 120, 500000, 0},
      {-1, 120, 500000, 0},
      {20, 480, 500000, 20},               // 19.2
      {20, 120, 1000000, 3},               // 2.4
      {60000, 120, 500000, 14400},         // a minute
      {2000000000, 65535, 1, 0x0FFFFFFF},  // beyond what a delta time can hold: its largest
      {20, 120, 0, 0},                     // no tempo
      {20, 0xE728, 0, 20},                 // SMPTE 25 fps x 40: 1000 ticks a second, whatever the tempo
      {20, 0xE350, 500000, 48},            // 29.97 fps x 80: 47.952 ticks
      {2000000000, 0x81FF, 0, 0x0FFFFFFF},
  };
  // A division with its top bit set is SMPTE time: ticks a second come from frames and ticks per
  // frame, and the tempo is ignored.
  for (const auto& c : cases) EXPECT_EQ(GapTicks(c.gapMs, c.division, c.tempo), c.ticks) << c.gapMs;
  // With only the gap given, the two dialect gaps come to 5 and 2 ticks.
  EXPECT_EQ(GapTicks(GapAfterGsOrMts), 5u);
  EXPECT_EQ(GapTicks(GapAfterXg), 2u);
}

// ---------------------------------------------------------------------------------------------------------
// Naming offsets

NoteOffsets Rounded(const NoteOffsets& offsets, double step) {
  // Snaps each offset to the nearest multiple of the step, keeping what an encoder would keep:
  // whole cents for the one-byte forms, 100/8192 for the 2-byte form.
  NoteOffsets rounded;
  for (int n = 0; n < NoteCount; ++n) rounded[n] = std::round(offsets[n] / step) * step;
  return rounded;
}

// For each temperament from index 1 on, on every key and with three reference notes, rounded
// offsets must be named as that temperament. Some matching key and reference must rebuild the same
// rounded offsets, which need not be the one used, since some give identical offsets.
TEST(TemperamentMatch, NamesEveryBuiltInOnEveryKeyAfterRounding) {
  for (double step : {1.0, 100.0 / 8192.0}) {
    for (int index = 1; index < TemperamentCount; ++index) {
      for (int key = 0; key < NoteCount; ++key) {
        for (int reference : {NoteA, NoteC, 4}) {
          NoteOffsets offsets =
              Rounded(ShiftToReference(MoveToKey(TemperamentOffsets(index), key), reference), step);
          // Tolerance of half a step lets any rounding still match. The extra 1e-9 absorbs
          // floating error at exact halves.
          std::vector<TemperamentMatch> matches = MatchTemperaments(offsets, step / 2 + 1e-9);
          bool found = false;
          for (const TemperamentMatch& m : matches) {
            // The same temperament; its key and reference give the same offsets (Werckmeister III's A and
            // F# have one offset).
            if (m.temperament != index) continue;
            // The match's own key and reference are rebuilt and rounded the same way, to check
            // they give these exact offsets.
            NoteOffsets again =
                Rounded(ShiftToReference(MoveToKey(TemperamentOffsets(index), m.key), m.referenceNote), step);
            found = again == offsets;
          }
          EXPECT_TRUE(found) << Temperaments[index].name << " on " << NoteName(key) << ", step " << step;
        }
      }
    }
  }
}

// NameOffsets writes "name on key, reference = 0" and adds other matches in parentheses. It gives
// "Equal temperament" when every offset rounds to zero at the step, and an empty text when nothing
// matches.
TEST(TemperamentMatch, Texts) {
  const int w3 = FindTemperament("werckmeister3");
  const struct {
    NoteOffsets offsets;
    double step;
    const char* text;
  } cases[] = {
      {Rounded(ShiftToReference(TemperamentOffsets(w3), NoteA), 1), 1, "Werckmeister III on C, A = 0"},
      {Rounded(ShiftToReference(TemperamentOffsets(w3), NoteC), 100.0 / 8192), 100.0 / 8192,
       "Werckmeister III on C, C = 0"},
      // On D, A and C have one offset (what G and A# have on C): A, tried first, names it.
      {Rounded(ShiftToReference(MoveToKey(TemperamentOffsets(w3), 2), NoteC), 100.0 / 8192), 100.0 / 8192,
       "Werckmeister III on D, A = 0"},
      {Rounded(ShiftToReference(TemperamentOffsets(FindTemperament("young")), NoteA), 1), 1,
       "Young on C, A = 0 (also Vallotti on G, A = 0)"},
      {Rounded(ShiftToReference(MoveToKey(TemperamentOffsets(FindTemperament("quarter-comma")), 3), 4), 1), 1,
       "Quarter-comma meantone on D#, E = 0"},
      {NoteOffsets{}, 1, "Equal temperament"},
      {Offsets({0.4, -0.5}), 1, "Equal temperament"},
      {Offsets({0, 5, 0, -5}), 1, ""},
      // Werckmeister III a cent off at one note is no longer it.
      {Offsets({0, -11, -8, -6, -10, -2, -12, -4, -8, -12, -4, -8}), 1, ""},
  };
  // Each case's offsets are already rounded to its step, so the step is both the rounding used and
  // the one passed in.
  for (const auto& c : cases) EXPECT_EQ(NameOffsets(c.offsets, c.step), c.text);
}

}  // namespace
