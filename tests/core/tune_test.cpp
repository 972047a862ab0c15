// The committed tune of a pitch text or value: cents, hertz, both field texts, the message and its hex.
#include "engine/tune.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/midi_format.h"
#include "engine/pitch.h"
#include "tests/core/hex_bytes.h"
#include "tests/core/worked_tunes.h"

namespace {

// Runs the engine's own FormatFixed into a FixedTextSize buffer and returns the result as a
// string. This lets the tests compare a committed cents number with its text using the same
// formatting.
std::string Fixed(double value, int decimals) {
  char text[FixedTextSize];
  FormatFixed(value, decimals, text, sizeof text);
  return text;
}

// Rebuilds the hex text from message and messageLength alone, so the check does not depend on
// hexText. Each byte becomes two uppercase digits, with a space after every byte but the last. For
// example, the bytes F0 and F7 give "F0 F7". Four characters hold "XX " plus the terminator.
std::string HexOf(const CommittedTune& tune) {
  std::string text;
  for (int i = 0; i < tune.messageLength; ++i) {
    char item[4];
    std::snprintf(item, sizeof item, i + 1 < tune.messageLength ? "%02X " : "%02X", tune.message[i]);
    text += item;
  }
  return text;
}

// Everything a tune shows agrees with the row, and its numbers with its texts.
void ExpectTune(const CommittedTune& tune, const WorkedTune& row) {
  EXPECT_EQ(tune.format, row.format);
  EXPECT_STREQ(tune.centsText, row.cents);
  EXPECT_STREQ(tune.hertzText, row.hertz);
  EXPECT_STREQ(tune.hexText, row.hex);
  EXPECT_EQ(HexOf(tune), row.hex);
  // The cents number, printed at the format's decimals, must equal the row's text. This ties the
  // number to the text that the fields show.
  EXPECT_EQ(Fixed(tune.cents, CentsRange[row.format].decimals), row.cents);
  // This is an exact double comparison: hertz must come from the committed cents, not from the
  // requested value. That is why the 442 Hz rows show 442.012404 in GS but 441.999639 in GM2.
  EXPECT_EQ(tune.hertz, HertzFromCents(tune.cents));
}

class WorkedTuneOf : public testing::TestWithParam<WorkedTune> {};

TEST_P(WorkedTuneOf, TextGivesTheCommittedTexts) {
  const WorkedTune& row = GetParam();
  CommittedTune tune = TuneOfText(row.source, row.text, row.format);
  ExpectTune(tune, row);
  EXPECT_TRUE(tune.usable);
}

// The value path parses the same text with ParseNumber and must commit to the very same tune.
// requestedCents stays unrounded: for a hertz row it is CentsFromHertz of the value, and for a
// cents row it is the value itself.
TEST_P(WorkedTuneOf, ValueGivesWhatItsTextGives) {
  const WorkedTune& row = GetParam();
  double value = 0;
  ASSERT_TRUE(ParseNumber(row.text, &value));
  CommittedTune tune = TuneOfValue(row.source, value, row.format);
  ExpectTune(tune, row);
  EXPECT_TRUE(tune.usable);
  EXPECT_EQ(tune.requestedCents, row.source == FromHertz ? CentsFromHertz(value) : value);
}

INSTANTIATE_TEST_SUITE_P(Worked, WorkedTuneOf, testing::ValuesIn(WorkedTunes),
                         [](const testing::TestParamInfo<WorkedTune>& info) {
                           // Names a test by its position in WorkedTunes and its format name.
                           // Inserting a row therefore renames every later test.
                           return "Row" + std::to_string(info.index) + FormatName(info.param.format);
                         });

// What the window writes into both fields when a commit finds no pitch: 0 cents and 440 Hz.
TEST(TuneOfText, TextWithoutPitchGivesZeroCents) {
  // Covers an empty string, a non-number, zero and negative hertz, exponents that overflow, a lone
  // dot and a null pointer. Each case is tried in every format and must give an unusable,
  // unclamped 0 cents and 440 Hz, with the same message as committing 0 cents.
  const struct {
    TuneSource source;
    const char* text;
  } cases[] = {{FromHertz, ""},      {FromCents, "abc"},    {FromHertz, "0"}, {FromHertz, "-5"},
               {FromHertz, "1e999"}, {FromCents, "-1e999"}, {FromCents, "."}, {FromHertz, nullptr}};
  for (const auto& c : cases) {
    for (int format = 0; format < MidiFormatCount; ++format) {
      CommittedTune tune = TuneOfText(c.source, c.text, format);
      // Streaming a null char pointer into the failure message would be undefined, so it is shown
      // as "(null)".
      const char* text = c.text != nullptr ? c.text : "(null)";
      EXPECT_FALSE(tune.usable) << text;
      EXPECT_FALSE(tune.clamped) << text;
      EXPECT_EQ(tune.requestedCents, 0.0) << text;
      EXPECT_EQ(tune.cents, 0.0) << text;
      EXPECT_EQ(tune.hertz, 440.0) << text;
      // GM2 texts carry two decimals and the other formats one.
      EXPECT_STREQ(tune.centsText, format == GM2 ? "0.00" : "0.0") << text;
      EXPECT_STREQ(tune.hertzText, "440.000000") << text;
      EXPECT_STREQ(tune.hexText, TuneOfValue(FromCents, 0.0, format).hexText) << text;
    }
  }
}

TEST(TuneOfText, ReadsTheFirst63CharactersOnly) {
  // 60 zeros and 442: 63 characters, read whole. One more zero pushes the 2 out: 44 Hz, clamped to -100.
  const std::string fits = std::string(60, '0') + "442";
  EXPECT_STREQ(TuneOfText(FromHertz, fits.c_str(), GS).centsText, "7.9");
  const std::string tooLong = std::string(61, '0') + "442";
  CommittedTune tune = TuneOfText(FromHertz, tooLong.c_str(), GS);
  EXPECT_STREQ(tune.centsText, "-100.0");
  // requestedCents keeps the unclamped value. 1200 × log2(44 / 440) is about -3986.3, while the
  // committed text stops at -100.0.
  EXPECT_EQ(Fixed(tune.requestedCents, 1), "-3986.3");
  // Text after the number is ignored, as it is in the window's fields.
  EXPECT_STREQ(TuneOfText(FromCents, "  +12.35 cents", GS).centsText, "12.4");
}

// Only a clamp that changes the result counts, not one that the rounding would have made anyway.
TEST(TuneOf, ClampedOnlyWhenTheRangeLimitChangesTheResult) {
  // Each case lists a source, a value, a format, whether the clamp counts, and the committed text.
  // In GS, 100.04 rounds to 100.0 anyway, so it is not clamped, but 100.05 would round to 100.1
  // and is. In XG, -102.44 rounds to -102.4 inside the range, while -102.45 would round past it.
  // 100 cents fits GS (top 100.0) but not GM2 (top 99.99).
  const struct {
    TuneSource source;
    double value;
    int format;
    bool clamped;
    const char* cents;
  } cases[] = {
      {FromHertz, 1000, GS, true, "100.0"},           {FromHertz, 1000, XG, true, "102.3"},
      {FromHertz, 1000, GM2, true, "99.99"},          {FromHertz, 415.304698, GS, false, "-100.0"},
      {FromHertz, 415.304698, GM2, false, "-100.00"}, {FromCents, 100, GS, false, "100.0"},
      {FromCents, 100, GM2, true, "99.99"},           {FromCents, 99.995, GM2, true, "99.99"},
      {FromCents, 100.04, GS, false, "100.0"},        {FromCents, 100.05, GS, true, "100.0"},
      {FromCents, -102.45, XG, true, "-102.4"},       {FromCents, -102.44, XG, false, "-102.4"},
      {FromCents, 12.35, XG, false, "12.4"},          {FromCents, 1e300, GS, true, "100.0"},
  };
  for (const auto& c : cases) {
    CommittedTune tune = TuneOfValue(c.source, c.value, c.format);
    EXPECT_EQ(tune.clamped, c.clamped) << c.value << " " << FormatName(c.format);
    EXPECT_STREQ(tune.centsText, c.cents) << c.value << " " << FormatName(c.format);
    char text[32];
    // %.17g gives enough significant digits for the text to parse back to the same double. The
    // text path then sees the same value and must report the same clamped flag.
    std::snprintf(text, sizeof text, "%.17g", c.value);
    EXPECT_EQ(TuneOfText(c.source, text, c.format).clamped, c.clamped) << text;
  }
}

// A value is taken as it is: 0 Hz is minus infinity cents and clamps to the lowest pitch (a sweep can end
// there); NaN, as negative hertz give, is no pitch at all.
TEST(TuneOfValue, InfiniteClampsAndNanGivesNoPitch) {
  const double infinity = std::numeric_limits<double>::infinity();
  // 0 Hz gives minus infinity requested cents, which is still usable and clamps to XG's lowest,
  // -102.4.
  CommittedTune zero = TuneOfValue(FromHertz, 0.0, XG);
  EXPECT_TRUE(zero.usable);
  EXPECT_TRUE(zero.clamped);
  EXPECT_STREQ(zero.centsText, "-102.4");
  EXPECT_EQ(zero.requestedCents, -infinity);
  CommittedTune high = TuneOfValue(FromCents, infinity, GM2);
  EXPECT_TRUE(high.clamped);
  EXPECT_STREQ(high.centsText, "99.99");
  // For negative hertz or NaN cents there is no pitch, and the message falls back to 0 cents. In
  // GS that is exactly the 440 Hz row's message.
  for (CommittedTune none : {TuneOfValue(FromHertz, -5.0, GS), TuneOfValue(FromCents, std::nan(""), GS)}) {
    EXPECT_FALSE(none.usable);
    EXPECT_FALSE(none.clamped);
    EXPECT_STREQ(none.centsText, "0.0");
    EXPECT_STREQ(none.hexText, "F0 41 10 42 12 40 00 00 00 04 00 00 3C F7");
  }
}

TEST(TuneOf, FormatOutsideRangeGivesNoMessage) {
  // Formats below zero or past the known ones keep their number in the tune but give an empty
  // message and empty texts, through both the text and the value path.
  for (int format : {-1, 3, 100}) {
    for (CommittedTune tune : {TuneOfText(FromHertz, "442", format), TuneOfValue(FromCents, 7.9, format)}) {
      EXPECT_EQ(tune.format, format);
      EXPECT_EQ(tune.messageLength, 0);
      EXPECT_STREQ(tune.hexText, "");
      EXPECT_STREQ(tune.centsText, "");
      EXPECT_STREQ(tune.hertzText, "");
    }
  }
}

// Every value a commit can leave builds the same tune from the number as from its text.
TEST(TuneOf, RoundedCentsGiveWhatTheirTextGives) {
  for (int format = 0; format < MidiFormatCount; ++format) {
    const double step = format == GM2 ? 0.01 : 0.1;
    // Steps half a display step from one cent below the minimum to one above the maximum, so each
    // rounding boundary and both clamps are crossed. Each raw value is clamped and rounded before
    // use, so the raw values need not be exact. ASSERT stops at the first mismatch instead of
    // reporting thousands.
    for (double raw = CentsRange[format].minimum - 1; raw <= CentsRange[format].maximum + 1;
         raw += step / 2) {
      const double cents = RoundCents(ClampCents(raw, format), format);
      const std::string text = Fixed(cents, CentsRange[format].decimals);
      CommittedTune fromText = TuneOfText(FromCents, text.c_str(), format);
      CommittedTune fromValue = TuneOfValue(FromCents, cents, format);
      ASSERT_STREQ(fromValue.hexText, fromText.hexText) << text << " in " << FormatName(format);
      ASSERT_EQ(fromValue.cents, fromText.cents) << text;
      ASSERT_EQ(fromValue.hertz, fromText.hertz) << text;
      ASSERT_STREQ(fromValue.centsText, text.c_str());
      ASSERT_STREQ(fromValue.hertzText, fromText.hertzText) << text;
    }
  }
}

TEST(MasterTune, GsChecksumMakesAddressDataAndItAMultipleOf128) {
  const struct {
    const char* bytes;
    unsigned char checksum;
  } cases[] = {
      {"40 00 00 00 04 00 00", 0x3C}, {"40 00 00 00 04 04 0F", 0x29}, {"40 00 00 00 00 01 08", 0x37},
      {"40 00 7F 00", 0x41},          {"00 00 7F 00", 0x01},          {"40 00 00 40", 0x00},
  };
  // Each row's bytes plus its checksum sum to a multiple of 128. For example, 0x40 + 0x7F + 0x41 =
  // 256, and 0x40 + 0x40 = 128 with a checksum of 0.
  for (const auto& c : cases) {
    Bytes bytes = Hex(c.bytes);
    EXPECT_EQ(GsChecksum(bytes.data(), bytes.size()), c.checksum) << c.bytes;
  }
}

TEST(MasterTune, NothingForAFormatOutsideRange) {
  unsigned char message[MaxMasterTuneLength];
  // Fills the buffer with 0xAA so that a write to the first byte would show. Format 3 must return
  // length 0 and leave that byte untouched.
  std::memset(message, 0xAA, sizeof message);
  EXPECT_EQ(EncodeMasterTune(0.0, 3, message), 0);
  EXPECT_EQ(message[0], 0xAA);
}

}  // namespace
