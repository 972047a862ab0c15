// Text beyond ASCII: UTF-8 checked and repaired, preset names in the code page of the system that wrote
// them, JSON that is always UTF-8, and numbers too large for a fixed text.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "cli/json_writer.h"
#include "cli/number_text.h"
#include "cli/presets.h"
#include "cli/text_code.h"
#include "cli/utf8_text.h"
#include "cli_fixture.h"
#include "engine/pitch.h"
#include "strict_json.h"

namespace {

const std::string Fffd = "\xEF\xBF\xBD";

TEST(Utf8Text, EachMaximalIllFormedPartBecomesOneReplacementCharacter) {
  // The expected texts are Python's bytes.decode("utf-8", "replace"), as browsers decode too.
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "plain"},
      {"caf\xC3\xA9", "caf\xC3\xA9"},
      {"\xF0\x9F\x8E\xB5", "\xF0\x9F\x8E\xB5"},     // U+1F3B5, four bytes
      {"\x83v\x83\x8A", Fffd + "v" + Fffd + Fffd},  // Shift-JIS "プリ"
      {"\xE3\x81", Fffd},                           // cut off at the end
      {"\xE3\x81"
       "A",
       Fffd + "A"},                                                // cut off before ASCII
      {"\xF0\x9F\x8E", Fffd},                                      // three of four bytes
      {"\xC0\xAF", Fffd + Fffd},                                   // overlong "/"
      {"\xE0\x80\xAF", Fffd + Fffd + Fffd},                        // overlong "/" in three bytes
      {"\xED\xA0\x80", Fffd + Fffd + Fffd},                        // a surrogate
      {"\xF4\x90\x80\x80", Fffd + Fffd + Fffd + Fffd},             // above U+10FFFF
      {"\xF8\x88\x80\x80\x80", Fffd + Fffd + Fffd + Fffd + Fffd},  // five-byte form
      {"\xFF\xFE", Fffd + Fffd},
      {"a\x80"
       "b",
       "a" + Fffd + "b"},
      {"", ""},
  };
  for (const auto& c : cases) {
    std::string out = "x";
    AppendRepairedUtf8(c.first.data(), c.first.size(), out);
    EXPECT_EQ(out, "x" + c.second) << c.first;
    EXPECT_EQ(IsValidUtf8(c.first), c.first == c.second) << c.first;
  }
}

TEST(Utf8Text, WideEastAsianCharactersTakeTwoColumns) {
  const std::pair<const char*, std::size_t> cases[] = {
      {"Concert 442", 11},
      {"\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88", 6},                   // テスト
      {"\xE3\x83\x90\xE3\x83\xAD\xE3\x83\x83\xE3\x82\xAF 415", 12},  // バロック 415
      {"\xE7\xB7\xB4\xE7\xBF\x92\xE7\x94\xA8", 6},                   // 練習用
      {"\xEF\xBD\xB1\xEF\xBD\xB2", 2},                               // half-width ｱｲ
      {"\xEF\xBC\xA1", 2},                                           // full-width Ａ
      {"\xED\x95\x9C\xEA\xB5\xAD", 4},                               // 한국
      {"Caf\xC3\xA9", 4},
      {"\xF0\xA0\x80\x8B", 2},  // U+2000B
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8Columns(c.first), c.second) << c.first;
}

TEST(TextCode, CodePagesBecomeUtf8AndEveryBadByteAReplacementCharacter) {
  struct Case {
    int codePage;
    std::string bytes;
    std::string utf8;
  };
  const Case cases[] = {
      {CodePageShiftJis, "\x83\x65\x83\x58\x83\x67", "\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88"},  // テスト
      {CodePageShiftJis, "\x95\x5C", "\xE8\xA1\xA8"},    // 表: its second byte is "\" in ASCII
      {CodePageShiftJis, "\\~", "\\~"},                  // backslash and tilde, as Windows reads them
      {CodePageShiftJis, "\xB1", "\xEF\xBD\xB1"},        // half-width ｱ, one byte
      {CodePageShiftJis, "\x87\x40", "\xE2\x91\xA0"},    // ①, an extension of Windows
      {CodePageShiftJis, "\xFA\x40", "\xE2\x85\xB0"},    // ⅰ, another
      {CodePageShiftJis, "\x81\x60", "\xEF\xBD\x9E"},    // the wave dash of Windows, U+FF5E
      {CodePageShiftJis, "a\x81 b", "a" + Fffd + " b"},  // a lead byte before a blank
      {CodePageShiftJis, "end\x83", "end" + Fffd},       // a lead byte at the end
      {CodePageWestern, "Caf\xE9 \x80", "Caf\xC3\xA9 \xE2\x82\xAC"},  // é and €
      {CodePageUtf8, "Caf\xC3\xA9", "Caf\xC3\xA9"},
      {CodePageUtf8, "Caf\xE9", "Caf" + Fffd},
  };
  for (const Case& c : cases) {
    std::string out = "x";
    AppendUtf8FromCodePage(c.bytes.data(), c.bytes.size(), c.codePage, out);
    EXPECT_EQ(out, "x" + c.utf8) << c.codePage << ": " << c.bytes;
  }
}

// A JSON string as the writer makes it from a text.
std::string JsonOf(const std::string& text, JsonText kind) {
  std::string out;
  AppendJsonString(out, text.data(), text.size(), kind);
  return out;
}

TEST(JsonWriter, StringsAreUtf8WhateverTheTextHeld) {
  // UTF-8 text: well-formed passes, ill-formed bytes become U+FFFD, and escapes follow as anywhere.
  EXPECT_EQ(JsonOf("Caf\xC3\xA9\n\"", JsonText::Utf8), "\"Caf\xC3\xA9\\u000A\\\"\"");
  EXPECT_EQ(JsonOf("Caf\xE9\\", JsonText::Utf8), "\"Caf" + Fffd + "\\\\\"");
  // The CLI's own text: its code page's characters in UTF-8, and never a raw byte.
  const std::string sjisTable = "\x95\x5C\x83\x65";  // 表テ in Shift-JIS: a "\" inside the first
  switch (CliTextCodePage()) {
    case CodePageUtf8:
      EXPECT_EQ(JsonOf("Caf\xC3\xA9", JsonText::Cli), "\"Caf\xC3\xA9\"");
      EXPECT_EQ(JsonOf(sjisTable, JsonText::Cli), "\"" + Fffd + "\\\\" + Fffd + "e\"");
      break;
    case CodePageShiftJis:
      EXPECT_EQ(JsonOf(sjisTable, JsonText::Cli), "\"\xE8\xA1\xA8\xE3\x83\x86\"");
      EXPECT_EQ(JsonOf("a\x81 b", JsonText::Cli), "\"a" + Fffd + " b\"");
      break;
    case CodePageWestern:
      EXPECT_EQ(JsonOf("Caf\xE9", JsonText::Cli), "\"Caf\xC3\xA9\"");
      break;
    default:
      break;
  }
  std::string problem;
  for (const std::string& text : {std::string("\xFF\xC0\xAF\x80"), sjisTable, std::string("\x1F\x7F")}) {
    for (JsonText kind : {JsonText::Cli, JsonText::Utf8})
      EXPECT_TRUE(StrictJson::Check(JsonOf(text, kind), problem)) << problem << ": " << text;
  }
}

TEST(StrictJson, RefusesWhatAStrictReaderRefuses) {
  const char* const good[] = {
      "[]\n", "{}", " {\"a\":[1,-0.5,2e+3,1E-2,true,false,null]} ", "\"\\u00e9 \\/ \xC3\xA9\"", "-0",
  };
  const std::string bad[] = {
      "",
      "[1,]",
      "{\"a\":1,}",
      "[01]",
      "[1.]",
      "[.5]",
      "[+1]",
      "[1e]",
      "[NaN]",
      "[Infinity]",
      "\"\t\"",
      "\"\\x\"",
      "\"\\u12G4\"",
      "[1] [2]",
      "{a:1}",
      "\"\x83v\"",
      "\"\xC0\xAF\"",
      "\"\xED\xA0\x80\"",
      "\"\xF4\x90\x80\x80\"",
      "\"\xE3\x81\"",
  };
  std::string problem;
  for (const char* text : good) EXPECT_TRUE(StrictJson::Check(text, problem)) << text << ": " << problem;
  for (const std::string& text : bad) EXPECT_FALSE(StrictJson::Check(text, problem)) << text;
}

std::string CliNumber(double value, int decimals) {
  char text[FixedTextSize];
  std::size_t length = FormatCliNumber(value, decimals, text, sizeof text);
  EXPECT_EQ(length, std::string(text).size());
  return text;
}

TEST(CliNumber, HugeMagnitudesTakeTheShortestExponentFormTheRestStayFixed) {
  const struct {
    double value;
    int decimals;
    const char* text;
  } cases[] = {
      {1e308, 1, "1e+308"},
      {-1e308, 2, "-1e+308"},
      {1e300, 6, "1e+300"},
      {1.7976931348623157e308, 1, "1.7976931348623157e+308"},  // the largest double
      {1e15, 1, "1e+15"},                                      // where the short form starts
      {-1.5e15, 0, "-1.5e+15"},
      {123456789012345678.0, 1, "1.2345678901234568e+17"},
      {1e23, 1, "1e+23"},  // whose 17 digits are 9.9999999999999992e+22: rounded up through every digit
      {999999999999999.9, 1, "999999999999999.9"},  // below: fixed, as the window's fields
      {-999999999999999.0, 2, "-999999999999999.00"},
      {7.85, 2, "7.85"},
      {1e-300, 6, "0.000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(CliNumber(c.value, c.decimals), c.text) << c.value;
  // Every short form reads back as its double and stays short.
  std::mt19937_64 random(23);
  std::uniform_real_distribution<double> exponent(15.0, 308.0);
  for (int i = 0; i < 20000; ++i) {
    double value = std::pow(10.0, exponent(random)) * (i % 2 ? -1 : 1);
    std::string text = CliNumber(value, 6);
    double back = 0.0;
    ASSERT_TRUE(ParseNumber(text.c_str(), &back)) << text;
    ASSERT_EQ(back, value) << text;
    ASSERT_LE(text.size(), 24u) << text;
  }
}

// A preset file read from its bytes.
IniFile PresetFile(const std::string& bytes) {
  IniFile file;
  file.Parse(bytes.data(), bytes.size());
  return file;
}

TEST(PresetNames, TheCodePageIsGivenOrGuessedFromTheNames) {
  const IniFile utf8 = PresetFile("[Caf\xC3\xA9]\r\nHz=442\r\n[Plain]\r\n");
  const IniFile sjis = PresetFile("[Plain]\r\n[\x83\x65\x83\x58\x83\x67]\r\nHz=442\r\n");
  const IniFile ascii = PresetFile("[Plain]\r\nHz=\x83\x65\r\n");  // values do not count
  EXPECT_EQ(PresetCodePage(sjis, CodePageWestern), CodePageWestern);
  EXPECT_EQ(PresetCodePage(utf8, CodePageShiftJis), CodePageShiftJis);
  if (SystemCodePage() != 0) {  // Windows: the window program's code page, whatever the names hold
    for (const IniFile* file : {&utf8, &sjis, &ascii}) EXPECT_EQ(PresetCodePage(*file, 0), SystemCodePage());
    return;
  }
  EXPECT_EQ(PresetCodePage(utf8, 0), CodePageUtf8);
  EXPECT_EQ(PresetCodePage(sjis, 0), CodePageShiftJis);
  EXPECT_EQ(PresetCodePage(ascii, 0), CodePageUtf8);
  PresetEntry entry;
  ASSERT_TRUE(FindPreset(sjis, CodePageShiftJis, "\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88", entry));
  EXPECT_EQ(entry.name, "\x83\x65\x83\x58\x83\x67");
  EXPECT_EQ(entry.label.utf8, "\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88");
  EXPECT_EQ(entry.hzText, "442");
  EXPECT_FALSE(FindPreset(sjis, CodePageShiftJis, "\x83\x65\x83\x58\x83\x67", entry));  // not by its bytes
}

// A name in the two encodings a test types it in: UTF-8 and Shift-JIS.
struct TwoWays {
  std::string utf8;
  std::string sjis;
};

const TwoWays NameTest = {"\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88", "\x83\x65\x83\x58\x83\x67"};  // テスト
const TwoWays NamePractice = {"\xE7\xB7\xB4\xE7\xBF\x92\xE7\x94\xA8", "\x97\xFB\x8F\x4B\x97\x70"};  // 練習用
const TwoWays NameBaroque = {"\xE3\x83\x90\xE3\x83\xAD\xE3\x83\x83\xE3\x82\xAF 415",  // バロック 415
                             "\x83\x6F\x83\x8D\x83\x62\x83\x4E 415"};
const TwoWays NameOrchestra = {"Orchestra \xE7\xB7\xB4\xE7\xBF\x92",
                               "Orchestra \x97\xFB\x8F\x4B"};  // Orchestra 練習

class CliPresetNames : public CliBinary {
 protected:
  void SetUp() override {
    CliBinary::SetUp();
    // As the window program writes it on a Japanese Windows: Shift-JIS names, CR LF, the committed hertz.
    WriteFile("Preset.ini", "[" + NameTest.sjis + "]\r\nHz=442.012404\r\nMidiFormat=0\r\n\r\n[" +
                                NamePractice.sjis + "]\r\nHz=441.999639\r\nMidiFormat=2\r\n\r\n[" +
                                NameBaroque.sjis + "]\r\nHz=415.304698\r\nMidiFormat=1\r\n\r\n[" +
                                NameOrchestra.sjis + "]\r\nHz=443\r\nMidiFormat=0\r\n");
  }

  // The CLI's own text: UTF-8 on Linux and macOS; under Windows Shift-JIS where that is the code page, and
  // otherwise none that can type these names.
  bool Own(const TwoWays& name, std::string& text) {
    if (SystemCodePage() == 0) text = name.utf8;
    if (SystemCodePage() == CodePageShiftJis) text = name.sjis;
    return SystemCodePage() == 0 || SystemCodePage() == CodePageShiftJis;
  }
};

TEST_F(CliPresetNames, AJapaneseWindowsFileIsListedAndChosenByNameInTheSystemsText) {
  std::string test, practice, baroque, orchestra;
  if (!Own(NameTest, test) || !Own(NamePractice, practice) || !Own(NameBaroque, baroque) ||
      !Own(NameOrchestra, orchestra))
    GTEST_SKIP() << "code page " << SystemCodePage() << " has no Japanese";
  ProgramRun list = Run({"--presets", "Preset.ini", "--list"});
  ASSERT_EQ(list.status, 0) << list.err;
  // The columns line up on a terminal: every Japanese character takes two columns.
  EXPECT_EQ(list.out, "[" + test + "]          GS   442.012404 Hz      7.9 cents\n[" + practice +
                          "]          GM2  441.999639 Hz     7.85 cents\n[" + baroque +
                          "]    XG   415.304698 Hz   -100.0 cents\n[" + orchestra +
                          "]  GS   443.009261 Hz     11.8 cents\n");
  EXPECT_EQ(list.err, "");
  const struct {
    std::string typed;
    std::string shown;
    const char* line;
  } choices[] = {
      {test, test, "GS       7.9 cents  442.012404 Hz  F0 41 10 42 12 40 00 00 00 04 04 0F 29 F7\n"},
      {baroque, baroque, "XG    -100.0 cents  415.304698 Hz  F0 43 10 4C 00 00 00 00 00 01 08 F7\n"},
      {"ORCHESTRA " + orchestra.substr(10), orchestra,  // ASCII letters in any case
       "GS      11.8 cents  443.009261 Hz  F0 41 10 42 12 40 00 00 00 04 07 06 2F F7\n"},
  };
  for (const auto& choice : choices) {
    ProgramRun run = Run({"--presets", "Preset.ini", "--preset", choice.typed});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "[" + choice.shown + "]  " + choice.line);
  }
  // A name is looked for as typed, never by the file's own bytes.
  const std::string fileBytes = SystemCodePage() == 0 ? NameTest.sjis : NameTest.utf8;
  EXPECT_EQ(Run({"--presets", "Preset.ini", "--preset", fileBytes}).status, 2);
}

TEST_F(CliPresetNames, JsonHoldsTheNamesInUtf8OnEverySystem) {
  // Guessed on Linux, the system's code page on a Japanese Windows; a Western Windows reads its own code page
  // unless it is told the file's.
  std::vector<std::string> args = {"--presets", "Preset.ini", "--list", "--json"};
  if (SystemCodePage() != 0 && SystemCodePage() != CodePageShiftJis)
    args.insert(args.end(), {"--presets-encoding", "cp932"});
  ProgramRun list = Run(args);
  ASSERT_EQ(list.status, 0) << list.err;
  std::string problem;
  EXPECT_TRUE(StrictJson::Check(list.out, problem)) << problem;
  EXPECT_EQ(list.out.find("[{\"name\":\"" + NameTest.utf8 + "\",\"format\":\"GS\",\"hertz\":442.012404,"), 0u)
      << list.out;
  for (const TwoWays* name : {&NamePractice, &NameBaroque, &NameOrchestra})
    EXPECT_NE(list.out.find("{\"name\":\"" + name->utf8 + "\""), std::string::npos) << list.out;
  std::string baroque;
  if (!Own(NameBaroque, baroque)) return;
  ProgramRun chosen = Run({"--presets", "Preset.ini", "--preset", baroque, "--json", "--format", "gm2"});
  ASSERT_EQ(chosen.status, 0) << chosen.err;
  EXPECT_TRUE(StrictJson::Check(chosen.out, problem)) << problem;
  EXPECT_EQ(chosen.out.find("[{\"preset\":\"" + NameBaroque.utf8 + "\",\"format\":\"GM2\""), 0u)
      << chosen.out;
}

TEST_F(CliPresetNames, AWesternFileIsReadInTheCodePageGivenAndBadBytesAreReplaced) {
  WriteFile("Western.ini", "[Caf\xE9]\r\nHz=442\r\nMidiFormat=0\r\n\r\n[Bad \x81 lead]\r\nHz=440\r\n");
  ProgramRun json = Run({"--presets", "Western.ini", "--presets-encoding", "cp1252", "--list", "--json"});
  ASSERT_EQ(json.status, 0) << json.err;
  EXPECT_EQ(json.out.find("[{\"name\":\"Caf\xC3\xA9\",\"format\":\"GS\""), 0u) << json.out;
  // Read as Shift-JIS, é is a lead byte at the end and 81 one before a blank.
  ProgramRun guessed = Run({"--presets", "Western.ini", "--presets-encoding", "cp932", "--list", "--json"});
  ASSERT_EQ(guessed.status, 0) << guessed.err;
  EXPECT_EQ(guessed.out.find("[{\"name\":\"Caf" + Fffd + "\""), 0u) << guessed.out;
  EXPECT_NE(guessed.out.find("{\"name\":\"Bad " + Fffd + " lead\""), std::string::npos) << guessed.out;
  std::string problem;
  for (const ProgramRun* run : {&json, &guessed})
    EXPECT_TRUE(StrictJson::Check(run->out, problem)) << problem;

  // The text is the CLI's own: UTF-8, or on Windows the system's code page ("?" for what it lacks).
  const std::string cafe = SystemCodePage() == 0                 ? "Caf\xC3\xA9"
                           : SystemCodePage() == CodePageWestern ? "Caf\xE9"
                                                                 : "Caf?";
  ProgramRun text = Run({"--presets", "Western.ini", "--presets-encoding", "CP1252", "--list"});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(text.out.find("[" + cafe + "]  "), 0u) << text.out;
  if (cafe != "Caf?") {
    ProgramRun chosen =
        Run({"--presets", "Western.ini", "--presets-encoding", "cp1252", "--preset", "CAF" + cafe.substr(3)});
    ASSERT_EQ(chosen.status, 0) << chosen.err;
    EXPECT_EQ(chosen.out.find("[" + cafe + "]  GS "), 0u) << chosen.out;
  }
  if (SystemCodePage() == 0) {
    ProgramRun bad = Run({"--presets", "Western.ini", "--presets-encoding", "cp932", "--list"});
    EXPECT_NE(bad.out.find("[Bad " + Fffd + " lead]"), std::string::npos) << bad.out;
  }
}

#ifndef _WIN32
TEST_F(CliBinary, JsonOfASongPathThatIsNotUtf8HoldsAReplacementCharacter) {
  // Linux file names are bytes: a name written on a Latin-1 system is no UTF-8.
  const std::string song("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\x78MTrk\x00\x00\x00\x04\x00\xFF\x2F\x00",
                         26);
  WriteFile("caf\xE9.mid", song);
  ProgramRun run = Run({"--hz", "442", "--into", "caf\xE9.mid", "--dry-run", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::string problem;
  EXPECT_TRUE(StrictJson::Check(run.out, problem)) << problem << ": " << run.out;
  EXPECT_NE(run.out.find("\"caf" + Fffd + ".mid\""), std::string::npos) << run.out;
}
#endif

}  // namespace
