// The recogniser and the decoder on scale-tuning messages: each dialect's parts or channels, offsets and
// resolution, their length, checksum and data problems, and the temperament a whole set is named by.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/pitch.h"
#include "engine/tune_recognizer.h"
#include "hex_bytes.h"
#include "smf/sysex_decoder.h"
#include "temper/temperament.h"
#include "temper/tuning_set.h"

namespace {

// Each case is one message given to CheckSysexMessage; dialect -1 marks SysEx that must not be
// read as scale tuning. Parts form a 16-bit mask with bit n for part or channel n + 1, so GS
// address 11 is 0001, 10 is part 10 (0200) and 1F is part 16 (8000).
TEST(ScaleTuningRecognizer, EachDialectsPartsOffsetsAndProblems) {
  // The GS checksum makes address plus data a multiple of 128. For part 1 they sum to 829, 829 mod
  // 128 is 61 and 128 - 61 is 43, so 44 is wrong. A GS message has 22 bytes: five of header, three
  // of address, twelve values, checksum and F7.
  const struct {
    const char* name;
    const char* hex;
    int dialect;
    // The MTS bitmap ff gg hh holds channels 15-16 in ff, 8-14 in gg and 1-7 in hh. So 03 7B 7F
    // gives C000 | 3D80 | 007F = FDFF, every channel but 10, and 02 00 00 gives channel 16 alone.
    unsigned parts;
    // Counted from C: XG note byte 41 is C (0) and 4C is B (11), so 4B with three values runs past
    // B. One-byte values are cents around 40, so 36 is -10 and 00 is -64.
    int firstNote;
    std::vector<double> offsets;  // the first ones only, when given
    std::size_t offsetCount;
    const char* problem;  // "" for well formed, else part of the first problem
  } cases[] = {
      {"GS part 1",
       "F0 41 10 42 12 40 11 40 40 36 38 3A 36 3E 34 3C 38 34 3C 38 43 F7",
       GS,
       0x0001,
       0,
       {0, -10, -8, -6},
       12,
       ""},
      {"GS part 10 (block 0), device 1F",
       "F0 41 1F 42 12 40 10 40 40 36 38 3A 36 3E 34 3C 38 34 3C 38 44 F7",
       GS,
       0x0200,
       0,
       {0, -10},
       12,
       ""},
      {"GS part 11 (block A)",
       "F0 41 10 42 12 40 1A 40 40 36 38 3A 36 3E 34 3C 38 34 3C 38 3A F7",
       GS,
       0x0400,
       0,
       {0},
       12,
       ""},
      {"GS part 16, ends",
       "F0 41 10 42 12 40 1F 40 7F 00 41 3F 41 3F 42 3D 40 40 7F 00 64 F7",
       GS,
       0x8000,
       0,
       {63, -64, 1, -1},
       12,
       ""},
      {"GS wrong checksum",
       "F0 41 10 42 12 40 11 40 40 36 38 3A 36 3E 34 3C 38 34 3C 38 44 F7",
       GS,
       0x0001,
       0,
       {0, -10},
       12,
       "checksum is 44, should be 43"},
      {"GS one value short",
       "F0 41 10 42 12 40 11 40 40 36 38 3A 36 3E 34 3C 38 34 3C 3B F7",
       GS,
       0x0001,
       0,
       {},
       0,
       "21 bytes, the GS scale tuning has 22"},
      {"GS cut short",
       "F0 41 10 42 12 40 11 40 40 36 38",
       GS,
       0x0001,
       0,
       {},
       0,
       "no F7: cut short after 11 bytes, the GS scale tuning has 22"},
      {"GS status byte inside",
       "F0 41 10 42 12 40 11 40 40 36 38 3A 36 3E 34 3C 38 34 3C 88 43 F7",
       GS,
       0x0001,
       0,
       {},
       0,
       "byte 19 is 88: data bytes are below 80"},
      {"XG part 1, C", "F0 43 10 4C 08 00 41 40 F7", XG, 0x0001, 0, {0}, 1, ""},
      {"XG part 16, B", "F0 43 10 4C 08 0F 4C 00 F7", XG, 0x8000, 11, {-64}, 1, ""},
      {"XG device 3", "F0 43 13 4C 08 02 45 36 F7", XG, 0x0004, 4, {-10}, 1, ""},
      {"XG twelve values in one",
       "F0 43 10 4C 08 01 41 40 36 38 3A 36 3E 34 3C 38 34 3C 38 F7",
       XG,
       0x0002,
       0,
       {0, -10, -8},
       12,
       ""},
      {"XG run past B",
       "F0 43 10 4C 08 00 4B 40 40 40 F7",
       XG,
       0x0001,
       10,
       {},
       0,
       "3 values from note 4B run past 4C (B)"},
      {"XG part byte 10",
       "F0 43 10 4C 08 10 41 40 F7",
       XG,
       0,
       0,
       {0},
       1,
       "the part byte is 10: parts are 00 to 0F"},
      {"XG no value", "F0 43 10 4C 08 00 41 F7", XG, 0x0001, 0, {}, 0, "8 bytes, the XG scale tuning has 9"},
      {"MTS 1-byte, all but 10",
       "F0 7F 7F 08 08 03 7B 7F 40 36 38 3A 36 3E 34 3C 38 34 3C 38 F7",
       GM2,
       0xFDFF,
       0,
       {0, -10, -8},
       12,
       ""},
      {"MTS non-real-time, channel 16",
       "F0 7E 7F 08 08 02 00 00 40 36 38 3A 36 3E 34 3C 38 34 3C 38 F7",
       GM2,
       0x8000,
       0,
       {0, -10},
       12,
       ""},
      {"MTS 2-byte",
       "F0 7F 7F 08 09 00 00 01 40 29 3F 57 40 01 3F 7F 7F 7E 00 00 38 3F 40 00 40 00 40 00 40 00 40 00 F7",
       GM2,
       0x0001,
       0,
       {41 * 100.0 / 8192, -41 * 100.0 / 8192, 100.0 / 8192, -100.0 / 8192, 8190 * 100.0 / 8192, -100},
       12,
       ""},
      {"MTS 2-byte too short",
       "F0 7F 7F 08 09 00 00 01 40 29 3F 57 F7",
       GM2,
       0x0001,
       0,
       {},
       0,
       "13 bytes, the MTS scale/octave tuning (2-byte form) has 33"},
      {"MTS bitmap bit beyond 16",
       "F0 7F 7F 08 08 04 00 01 40 40 40 40 40 40 40 40 40 40 40 40 F7",
       GM2,
       0x0001,
       0,
       {0},
       12,
       "the bitmap byte ff is 04"},
      {"MTS no channel",
       "F0 7F 7F 08 08 00 00 00 40 40 40 40 40 40 40 40 40 40 40 40 F7",
       GM2,
       0,
       0,
       {0},
       12,
       "the channel bitmap names no channel"},
      // Not scale tuning: master tunes keep their own reading, other XG parameters are other SysEx.
      {"GS master tune", "F0 41 10 42 12 40 00 00 00 04 04 0F 29 F7", -1, 0, 0, {}, 0, ""},
      {"XG part mode", "F0 43 10 4C 08 00 07 01 F7", -1, 0, 0, {}, 0, ""},
      {"MTS single note", "F0 7F 7F 08 02 00 01 3C 3C 00 00 F7", -1, 0, 0, {}, 0, ""},
  };
  for (const auto& c : cases) {
    SysexFinding finding = CheckSysexMessage(Hex(c.hex));
    const ScaleTuningValues& scale = finding.scale;
    EXPECT_EQ(scale.dialect, c.dialect) << c.name;
    // For SysEx that is not a scale tuning, only the negative verdict is checked; the master
    // tune's reading is tested after the loop.
    if (c.dialect < 0) {
      EXPECT_FALSE(IsWellFormedScaleTuning(finding)) << c.name;
      continue;
    }
    EXPECT_EQ(finding.dialect, -1) << c.name << ": a scale tuning is no master tune";
    EXPECT_EQ(scale.parts, c.parts) << c.name;
    EXPECT_EQ(scale.firstNote, c.firstNote) << c.name;
    // ASSERT ends the whole test here, not just this case, so the loop below never indexes past a
    // short offsets vector.
    ASSERT_EQ(scale.offsets.size(), c.offsetCount) << c.name;
    // In the two-byte form each pair is a 14-bit value around 8192, in steps of 100/8192 cent. So
    // 40 29 is 8233, 41 steps up; 3F 7F is 8191, one step down; 7F 7E is 8190 steps up; and 00 00
    // is -100 cents.
    for (std::size_t k = 0; k < c.offsets.size(); ++k)
      EXPECT_EQ(scale.offsets[k], c.offsets[k]) << c.name << " " << k;
    // Well-formedness must agree with an empty expected problem, and the problem is matched as a
    // substring of the first reported problem only.
    EXPECT_EQ(IsWellFormedScaleTuning(finding), std::string(c.problem).empty()) << c.name;
    if (*c.problem) {
      ASSERT_FALSE(finding.problems.empty()) << c.name;
      EXPECT_NE(finding.problems[0].find(c.problem), std::string::npos)
          << c.name << ": " << finding.problems[0];
    }
  }
  std::string values;
  // Twelve pairs of 40 00, each 8192, the 14-bit centre, put every note at 0 cents; 7E in the
  // header makes the message non-real-time.
  for (int n = 0; n < 12; ++n) values += " 40 00";
  SysexFinding twoByte = CheckSysexMessage(Hex("F0 7E 7F 08 09 00 00 01" + values + " F7"));
  EXPECT_TRUE(IsWellFormedScaleTuning(twoByte));
  EXPECT_TRUE(twoByte.scale.twoByte);
  EXPECT_FALSE(twoByte.scale.realTime);
  EXPECT_EQ(twoByte.scale.step, 100.0 / 8192);
  SysexFinding master = CheckSysexMessage(Hex("F0 41 10 42 12 40 00 00 00 04 04 0F 29 F7"));
  EXPECT_EQ(master.dialect, GS);
  EXPECT_TRUE(IsWellFormedMasterTune(master));
}

// Transposes the named temperament to the given key (0 is C, 2 D, 7 G, as the expected names
// show), then shifts it so that the reference note reads 0, which the names give as "A = 0" or "C
// = 0".
NoteOffsets Temperament(const char* name, int key, int reference) {
  return ShiftToReference(MoveToKey(TemperamentOffsets(FindTemperament(name)), key), reference);
}

// Builds a whole set the way the front ends do, with the master tune first at -33.4 cents clamped
// and rounded for the format. It fails the calling test if the set is refused, and returns only
// the raw bytes.
Bytes SetBytes(int format, const NoteOffsets& offsets, PartMask parts, MtsForm form = MtsForm::OneByte) {
  TuningRequest request;
  request.format = format;
  request.masterCents = RoundCents(ClampCents(-33.4, format), format);  // 415 Hz
  request.offsets = offsets;
  request.parts = parts;
  request.mtsForm = form;
  TuningSet set = BuildTuningSet(request);
  EXPECT_EQ(set.refusal, TuningRefusal::None) << set.reason;
  return set.bytes;
}

// A format-0 Standard MIDI File of the set's messages, spaced by their gaps, then End of Track.
Bytes SmfOf(const TuningSet& set) {
  // Each event is one delta byte, then F0, then one length byte counting the bytes after F0 with
  // F7 included. That single length byte holds only while a message has at most 128 bytes.
  Bytes track;
  std::uint32_t delta = 0;
  for (const TuningMessage& m : set.messages) {
    track.push_back(static_cast<unsigned char>(delta));  // below 128 here
    track.push_back(0xF0);
    track.push_back(static_cast<unsigned char>(m.length - 1));
    track.insert(track.end(), set.bytes.begin() + m.offset + 1, set.bytes.begin() + m.offset + m.length);
    // A message's gap becomes the delta of the next message, so the first sits at tick 0 and the
    // last gap is dropped.
    delta = GapTicks(m.gapMs);
  }
  Bytes end = Hex("00 FF 2F 00");
  track.insert(track.end(), end.begin(), end.end());
  // MThd of length 6, format 0, one track and 120 ticks per quarter (0078), then MTrk, whose
  // four-byte big-endian length follows.
  Bytes file = Hex("4D 54 68 64 00 00 00 06 00 00 00 01 00 78 4D 54 72 6B");
  for (int shift = 24; shift >= 0; shift -= 8)
    file.push_back(static_cast<unsigned char>(track.size() >> shift));
  file.insert(file.end(), track.begin(), track.end());
  return file;
}

// Each set is a master tune followed by its scale messages, so findings[0] is checked as a master
// tune and the rest as scale tunings. Notes FFF means all twelve notes from C to B, and a set that
// also fits another temperament lists it in parentheses.
TEST(ScaleTuningDecoder, NamesTheTemperamentOfAWholeSet) {
  const struct {
    const char* name;
    Bytes input;
    int dialect;
    unsigned parts;
    const char* temperament;
  } cases[] = {
      {"GS", SetBytes(GS, Temperament("werckmeister3", 0, NoteA), DefaultParts), GS, DefaultParts,
       "Werckmeister III on C, A = 0"},
      {"XG", SetBytes(XG, Temperament("vallotti", 2, NoteA), 0x0003), XG, 0x0003,
       "Vallotti on D, A = 0 (also Young on G, A = 0)"},
      {"MTS 1-byte", SetBytes(GM2, Temperament("kirnberger3", 0, NoteC), AllParts), GM2, AllParts,
       "Kirnberger III on C, C = 0"},
      {"MTS 2-byte", SetBytes(GM2, Temperament("just", 7, NoteA), 0x0201, MtsForm::TwoByte), GM2, 0x0201,
       "Just intonation on G, A = 0"},
      {"a Scala-like set that is none of them", SetBytes(GS, NoteOffsets{{0, 20, 0, -20}}, 0x0001), GS,
       0x0001, ""},
  };
  for (const auto& c : cases) {
    DecodeReport report = DecodeSysexInput(c.input);
    ASSERT_TRUE(report.usable) << c.name;
    ASSERT_EQ(report.scaleTunings.size(), 1u) << c.name;
    const ScaleTuningSummary& summary = report.scaleTunings[0];
    EXPECT_EQ(summary.dialect, c.dialect) << c.name;
    EXPECT_EQ(summary.parts, c.parts) << c.name;
    EXPECT_EQ(summary.notes, 0xFFFu) << c.name;
    EXPECT_EQ(summary.temperament, c.temperament) << c.name;
    EXPECT_TRUE(IsWellFormedMasterTune(report.findings[0])) << c.name;
    for (std::size_t i = 1; i < report.findings.size(); ++i) {
      EXPECT_TRUE(IsWellFormedScaleTuning(report.findings[i])) << c.name << " " << i;
    }
  }
}

TEST(ScaleTuningDecoder, SetsInSongsPartsThatDifferAndIncompleteParts) {
  // An SMF of an XG set, as a .mid of it would be: the set is found message by message, in order.
  TuningRequest request;
  request.format = XG;
  request.offsets = Temperament("quarter-comma", 0, NoteA);
  request.parts = 0x0001;
  TuningSet set = BuildTuningSet(request);
  DecodeReport report = DecodeSysexInput(SmfOf(set));
  ASSERT_TRUE(report.usable) << report.error;
  // One master tune plus one XG message per note: 1 + 12.
  ASSERT_EQ(report.findings.size(), 13u);
  EXPECT_EQ(report.findings[1].tick, 2);  // 5 ms after the master tune
  // Each message lands 2 ticks after the one before it: 2 + 11 × 2 = 24.
  EXPECT_EQ(report.findings[12].tick, 24);
  ASSERT_EQ(report.scaleTunings.size(), 1u);
  EXPECT_EQ(report.scaleTunings[0].temperament, "Quarter-comma meantone on C, A = 0");

  // Parts 1 and 2 in one temperament, part 3 in another; later messages win.
  Bytes input = SetBytes(GS, Temperament("young", 0, NoteA), 0x0007);
  // Part 3 is in both sets and its later messages replace the earlier ones, so parts with equal
  // tunings are grouped: 0003 in one summary and part 3 alone in the other.
  Bytes part3 = SetBytes(GS, Temperament("pythagorean", 0, NoteA), 0x0004);
  input.insert(input.end(), part3.begin(), part3.end());
  report = DecodeSysexInput(input);
  ASSERT_EQ(report.scaleTunings.size(), 2u);
  EXPECT_EQ(report.scaleTunings[0].parts, 0x0003u);
  EXPECT_EQ(report.scaleTunings[0].temperament, "Young on C, A = 0 (also Vallotti on G, A = 0)");
  EXPECT_EQ(report.scaleTunings[1].parts, 0x0004u);
  EXPECT_EQ(report.scaleTunings[1].temperament, "Pythagorean on C, A = 0");

  // Eleven notes of an XG part: summed up, not named; a message with a problem counts for nothing.
  Bytes partial;
  for (int note = 0; note < 11; ++note) {
    Bytes m = Hex("F0 43 10 4C 08 04 41 36 F7");
    // Note bytes 41 to 4B are notes 0 to 10, eleven bits that give 7FF. Part byte 04 is part 5,
    // mask 0010, and value 36 is -10 cents.
    m[6] = static_cast<unsigned char>(0x41 + note);
    partial.insert(partial.end(), m.begin(), m.end());
  }
  Bytes bad = Hex("F0 41 10 42 12 40 11 40 40 36 38 3A 36 3E 34 3C 38 34 3C 38 44 F7");  // checksum
  partial.insert(partial.end(), bad.begin(), bad.end());
  report = DecodeSysexInput(partial);
  ASSERT_EQ(report.scaleTunings.size(), 1u);
  EXPECT_EQ(report.scaleTunings[0].dialect, XG);
  EXPECT_EQ(report.scaleTunings[0].parts, 0x0010u);
  EXPECT_EQ(report.scaleTunings[0].notes, 0x7FFu);
  EXPECT_EQ(report.scaleTunings[0].offsets[3], -10.0);
  // With a note missing no temperament is matched, so the name stays empty.
  EXPECT_EQ(report.scaleTunings[0].temperament, "");
}

TEST(ScaleTuningDecoder, MasterTunesAloneAreDecodedAsBefore) {
  // Both master tunes carry the nibbles 0, 4, 4, F, that is 044F = 1103, which is 79 above 400
  // hex. The test reads that as 7.9 cents.
  Bytes input = Hex("F0 41 10 42 12 40 00 00 00 04 04 0F 29 F7 F0 43 10 4C 00 00 00 00 04 04 0F F7");
  DecodeReport report = DecodeSysexInput(input);
  ASSERT_EQ(report.findings.size(), 2u);
  EXPECT_TRUE(report.scaleTunings.empty());
  for (const SysexFinding& finding : report.findings) {
    EXPECT_TRUE(IsWellFormedMasterTune(finding));
    EXPECT_EQ(finding.scale.dialect, -1);
    EXPECT_NEAR(finding.cents, 7.9, 1e-9);
  }
}

}  // namespace
