// The rules every front end shares: the settings files' numbers, format names, ASCII case and hex bytes.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/ascii.h"
#include "engine/midi_format.h"
#include "engine/settings_values.h"

namespace {

// Leading whitespace of any of the six kinds is skipped. One sign is taken only when a digit
// follows it directly, so "- 1" gives 0. Digits are read up to the first non-digit, no digits
// gives 0, and out-of-range numbers clamp to INT_MAX or INT_MIN instead of wrapping.
TEST(SettingsInteger, ReadsLeadingDigitsOnlyAndStopsAtTheLimitsOfInt) {
  const std::pair<const char*, int> cases[] = {
      {"2", 2},
      {" 2", 2},
      {"\t\r\n\v\f 7", 7},
      {"2x", 2},
      {"-1", -1},
      {"abc", 0},
      {"", 0},
      {"+1", 1},
      {"- 1", 0},
      {"0000000002", 2},
      {"-0", 0},
      {"2147483647", INT_MAX},
      {"2147483648", INT_MAX},
      {"-2147483648", INT_MIN},
      {"-2147483649", INT_MIN},
      {"99999999999999999999", INT_MAX},
      {"-99999999999999999999", INT_MIN},
  };
  // The input is printed in quotes so that a failure shows which case it was, whitespace included.
  for (const auto& c : cases) EXPECT_EQ(SettingsInteger(c.first), c.second) << '"' << c.first << '"';
}

// The text goes through the same integer rule, so " 2" and "2x" both read as GM2. Any value
// outside 0 to 2 falls back to GS, including the INT_MAX that a twenty-digit number clamps to.
TEST(SettingsFormat, AnythingOutsideZeroToTwoIsGs) {
  const std::pair<const char*, int> cases[] = {
      {"0", GS},  {"1", XG}, {" 2", GM2}, {"2x", GM2}, {"3", GS},
      {"-1", GS}, {"", GS},  {"xg", GS},  {"7", GS},   {"99999999999999999999", GS}};
  for (const auto& c : cases) EXPECT_EQ(SettingsFormat(c.first), c.second) << '"' << c.first << '"';
}

TEST(SettingsFormat, PresetWithoutHertzHasTheZeroCentText) {
  EXPECT_STREQ(DefaultPresetHertzText(GS), "0.0");
  EXPECT_STREQ(DefaultPresetHertzText(XG), "0.0");
  // GM2's zero text has two decimals where GS and XG have one.
  EXPECT_STREQ(DefaultPresetHertzText(GM2), "0.00");
}

TEST(FormatNames, NamesTagsAndTagsReadInAnyCase) {
  const char* const names[] = {"GS", "XG", "GM2"};
  const char* const tags[] = {"gs", "xg", "gm2"};
  for (int format = 0; format < MidiFormatCount; ++format) {
    EXPECT_STREQ(FormatName(format), names[format]);
    EXPECT_STREQ(FormatFileTag(format), tags[format]);
    EXPECT_EQ(FormatFromTag(names[format], std::strlen(names[format])), format);
    EXPECT_EQ(FormatFromTag(tags[format], std::strlen(tags[format])), format);
  }
  EXPECT_EQ(FormatFromTag("Gm2", 3), GM2);
  // Tags match in any case but only over exactly the given length, so a prefix such as "gm" or a
  // trailing space gives -1.
  EXPECT_EQ(FormatFromTag("gm", 2), -1);
  EXPECT_EQ(FormatFromTag("gs ", 3), -1);
  EXPECT_EQ(FormatFromTag("all", 3), -1);
  EXPECT_EQ(FormatFromTag("", 0), -1);
  // Indices outside 0 to MidiFormatCount - 1, above or below, give "?" from both name functions.
  EXPECT_STREQ(FormatName(3), "?");
  EXPECT_STREQ(FormatFileTag(-1), "?");
}

TEST(AsciiCase, OnlyTheLettersAToZFold) {
  for (int c = 0; c < 256; ++c) {
    char folded = FoldAscii(static_cast<char>(c));
    // The expectation is built separately from FoldAscii: adding 32 moves A to Z onto a to z, and
    // every other value, 128 to 255 included, stays as it is.
    char expected = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : static_cast<char>(c);
    ASSERT_EQ(folded, expected) << c;
  }
  EXPECT_TRUE(EqualsFolded(std::string("Concert 442"), std::string("CONCERT 442")));
  EXPECT_FALSE(EqualsFolded(std::string("Concert 442"), std::string("Concert 44")));
  // A Shift-JIS trail byte that is a letter folds too ("\x83\x41" is a katakana); the lead byte does not.
  EXPECT_TRUE(EqualsFolded(std::string("\x83\x41"), std::string("\x83\x61")));
  // Bytes above 7F are left alone, so these two stay different even though they differ by 32 like
  // a letter pair.
  EXPECT_FALSE(EqualsFolded(std::string("\xC9"), std::string("\xE9")));
  EXPECT_EQ(FoldedText("MIDI Port \x83\x41"), "midi port \x83\x61");
}

TEST(HexByte, TwoUppercaseDigitsForEveryByte) {
  for (int value = 0; value < 256; ++value) {
    char expected[3];
    std::snprintf(expected, sizeof expected, "%02X", value);
    // PutHexByte writes exactly two chars and no terminator, so the buffer is read with an
    // explicit length. snprintf needs a third byte for its own terminator.
    char digits[2];
    PutHexByte(static_cast<unsigned char>(value), digits);
    ASSERT_EQ(std::string(digits, 2), expected);
    ASSERT_EQ(HexByteText(static_cast<unsigned char>(value)), expected);
  }
}

}  // namespace
