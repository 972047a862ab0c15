// --into: the real sonorel-cli writing the tune into songs in a temporary folder.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli_fixture.h"

#ifndef _WIN32
#include <sys/stat.h>

#include "pipe_device.h"
#endif

namespace {

// Turns whitespace-separated hex tokens into raw bytes, one byte per token; a "|" token only
// separates events for the reader and adds nothing, so "00 FF | 2F" gives the three bytes 00, FF,
// 2F.
std::string Bytes(const std::string& hex) {
  std::string bytes;
  std::istringstream in(hex);
  std::string token;
  while (in >> token) {
    if (token != "|") bytes += static_cast<char>(std::stoi(token, nullptr, 16));
  }
  return bytes;
}

// Format 0, division 480, one track with the given events.
std::string Song(const std::string& events, int format = 0) {
  std::string body = Bytes(events);
  std::string song =
      Bytes("4D 54 68 64 00 00 00 06 00") + static_cast<char>(format) + Bytes("00 01 01 E0 4D 54 72 6B");
  // Writes the track's body length as four bytes, most significant first: a 20-byte body gives 00
  // 00 00 14. Song therefore always builds a header and exactly one track around whatever events
  // it is given.
  for (int shift = 24; shift >= 0; shift -= 8) song += static_cast<char>((body.size() >> shift) & 0xFF);
  return song + body;
}

// The song each test starts from. Every run that writes a GS tune into it reports the insertion at
// tick 48, 50 ms after GS Reset.
const char* const Original =
    "00 FF 51 03 07 A1 20 | 00 F0 0A 41 10 42 12 40 00 7F 00 41 F7 | 83 60 90 3C 64 | 60 3C 00 | 00 FF 2F 00";
// The exact bytes expected after the tune is written. The new event takes a delta of 30 hex (48
// ticks), and the following note's delta shrinks from 83 60 to 83 30, which is 48 ticks less, so
// the note keeps its old tick.
const char* const WithGsTune =
    "00 FF 51 03 07 A1 20 | 00 F0 0A 41 10 42 12 40 00 7F 00 41 F7 | 30 F0 0D 41 10 42 12 40 00 00 00 04 04 "
    "0F 29 "
    "F7 | 83 30 90 3C 64 | 60 3C 00 | 00 FF 2F 00";
const char* const InsertedLine =
    "GS master tune 7.9 cents (442.012404 Hz) inserted in track 1 at tick 48, 50 ms after GS Reset";

// Runs the CLI twice on the same file. The second run must find the tune it wrote and leave the
// file byte for byte as the first run left it.
TEST_F(CliBinary, IntoRewritesTheSongInPlaceAndAgainChangesNothing) {
  WriteFile("song.mid", Song(Original));
  ProgramRun run = Run({"--hz", "442", "--into", "song.mid"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, std::string("song.mid: ") + InsertedLine + "\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(ReadFile("song.mid"), Song(WithGsTune));
  EXPECT_EQ(Files(), std::set<std::string>{"song.mid"});  // no temporary file left

  ProgramRun again = Run({"--hz", "442", "--into", "song.mid"});
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.out,
            "song.mid: GS master tune 7.9 cents (442.012404 Hz) already in track 1 at tick 48, unchanged\n");
  EXPECT_EQ(ReadFile("song.mid"), Song(WithGsTune));
}

// Failing songs sit between songs that succeed, so a failure must not stop the songs after it. Any
// failure still makes the exit status 2.
TEST_F(CliBinary, IntoReportsEachFailingSongAndStillWritesTheOthers) {
  std::string damaged = Song("00 F0 0A 41 10 42 12 40 00 7F 00 41 F7 | 00 3C 64 | 00 FF 2F 00");
  std::string patterns = Song(Original, 2);
  WriteFile("a.mid", Song(Original));
  WriteFile("damaged.mid", damaged);
  WriteFile("patterns.mid", patterns);
  WriteFile("b.mid", Song(Original));
  ProgramRun run =
      Run({"--hz", "442", "--into", "a.mid", "damaged.mid", "patterns.mid", "missing.mid", "b.mid"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, std::string("a.mid: ") + InsertedLine + "\nb.mid: " + InsertedLine + "\n");
  EXPECT_EQ(ReadFile("a.mid"), Song(WithGsTune));
  EXPECT_EQ(ReadFile("b.mid"), Song(WithGsTune));
  // The refused songs are not touched.
  EXPECT_EQ(ReadFile("damaged.mid"), damaged);
  EXPECT_EQ(ReadFile("patterns.mid"), patterns);
  EXPECT_EQ(Files(), (std::set<std::string>{"a.mid", "b.mid", "damaged.mid", "patterns.mid"}));
  // These are matched as substrings of stderr because the missing-file reason ends in the system's
  // own error text, which varies by platform.
  const char* reasons[] = {
      "sonorel-cli: damaged.mid: not written: track 1: data byte 3C at byte 36 has no status byte before "
      "it",
      "sonorel-cli: patterns.mid: not written: format 2 (independent patterns) is not written",
      "sonorel-cli: missing.mid: not written: cannot read \"missing.mid\": ",
  };
  for (const char* reason : reasons) EXPECT_NE(run.err.find(reason), std::string::npos) << reason << run.err;
}

// --cents 7.9 must give the same bytes as --hz 442, since both come out as the same 7.9-cent tune.
TEST_F(CliBinary, IntoWithOutWritesElsewhereAndDryRunWritesNothing) {
  WriteFile("song.mid", Song(Original));
  ProgramRun out = Run({"--cents", "7.9", "--into", "song.mid", "--out", "tuned.mid"});
  EXPECT_EQ(out.status, 0) << out.err;
  EXPECT_EQ(out.out, std::string("song.mid -> tuned.mid: ") + InsertedLine + "\n");
  EXPECT_EQ(ReadFile("tuned.mid"), Song(WithGsTune));
  EXPECT_EQ(ReadFile("song.mid"), Song(Original));

  // The dry run prints the line a real run would print, with " (dry run)" added, and creates and
  // changes no file.
  ProgramRun dry = Run({"--hz", "442", "--into", "song.mid", "--dry-run"});
  EXPECT_EQ(dry.status, 0);
  EXPECT_EQ(dry.out, std::string("song.mid: ") + InsertedLine + " (dry run)\n");
  EXPECT_EQ(ReadFile("song.mid"), Song(Original));
  EXPECT_EQ(Files(), (std::set<std::string>{"song.mid", "tuned.mid"}));

  // The folder does not exist, so the write fails: status 2, and the source song stays as it was.
  ProgramRun unwritable = Run({"--hz", "442", "--into", "song.mid", "--out", "no-folder/tuned.mid"});
  EXPECT_EQ(unwritable.status, 2);
  EXPECT_NE(unwritable.err.find("song.mid: not written: cannot write \"no-folder/tuned.mid\""),
            std::string::npos)
      << unwritable.err;
  EXPECT_EQ(ReadFile("song.mid"), Song(Original));
}

// A folder named like a song is refused at the read, and nothing else is created beside it.
TEST_F(CliBinary, IntoRefusesASongThatIsAFolder) {
  std::filesystem::create_directory(Path("songs.mid"));
  ExpectRefused({"--hz", "442", "--into", "songs.mid"},
                "songs.mid: not written: cannot read \"songs.mid\": is a folder");
  EXPECT_EQ(Files(), std::set<std::string>{"songs.mid"});
}

#ifndef _WIN32
// A pipe as the song is refused unread (reading it would wait for a writer); a pipe as --out gets the song.
TEST_F(CliBinary, IntoReadsOnlyARegularSongAndWritesIntoAPipeOfOut) {
  // The FIFO is refused even with --dry-run, so the regular-file check comes before any read.
  mkfifo(Path("pipe.mid").c_str(), 0600);
  ExpectRefused({"--hz", "442", "--into", "pipe.mid", "--dry-run"},
                "pipe.mid: not written: cannot read \"pipe.mid\": not a regular file");

  WriteFile("song.mid", Song(Original));
  PipeDevice pipe(Path("out.mid"));
  ProgramRun run = Run({"--hz", "442", "--into", "song.mid", "--out", "out.mid"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, std::string("song.mid -> out.mid: ") + InsertedLine + "\n");
  EXPECT_EQ(pipe.Received(), Song(WithGsTune));
  EXPECT_EQ(ReadFile("song.mid"), Song(Original));
  struct stat status;
  // lstat, not stat, so a symbolic link is not followed. The result shows that out.mid is still
  // the FIFO afterwards and was not replaced by a regular file.
  ASSERT_EQ(lstat(Path("out.mid").c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
  EXPECT_EQ(Files(), (std::set<std::string>{"out.mid", "pipe.mid", "song.mid"}));
}
#endif

// Builds the events by putting an XG event just before the 12-character end-of-track text "| 00 FF
// 2F 00". Each written tune's JSON carries a warning about that later XG tune.
TEST_F(CliBinary, IntoAllFormatsAsJsonNamesOnlyTheTunesItDidNotWrite) {
  // An XG tune after the first note is named; the three written ones are not.
  std::string events =
      std::string(Original).replace(std::string(Original).find("| 00 FF 2F 00"), 12,
                                    "| 00 F0 0B 43 10 4C 00 00 00 00 04 00 00 F7 | 00 FF 2F 00");
  WriteFile("song.mid", Song(events));
  ProgramRun run = Run({"--hz", "442", "--format", "all", "--into", "song.mid", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const char* expected =
      "[{\"song\":\"song.mid\",\"output\":\"song.mid\",\"done\":true,\"written\":true,\"dry_run\":false,"
      "\"tunes\":["
      "{\"format\":\"GS\",\"cents\":7.9,\"hertz\":442.012404,\"action\":\"inserted\",\"replaced\":0,"
      "\"track\":1,\"tick\":48,\"after\":\"GS Reset\",\"device\":16,\"warnings\":[\"the XG master tune in "
      "track 1 "
      "at tick 576 is left as it is (after the first note)\"]},"
      "{\"format\":\"XG\",\"cents\":7.9,\"hertz\":442.012404,\"action\":\"inserted\",\"replaced\":0,"
      "\"track\":1,\"tick\":48,\"after\":\"GS Reset\",\"device\":16,\"warnings\":[\"the XG master tune in "
      "track 1 "
      "at tick 576 is left as it is (after the first note)\"]},"
      "{\"format\":\"GM2\",\"cents\":7.85,\"hertz\":441.999639,\"action\":\"inserted\",\"replaced\":0,"
      "\"track\":1,\"tick\":48,\"after\":\"GS Reset\",\"device\":127,\"warnings\":[\"the XG master tune in "
      "track "
      "1 at tick 576 is left as it is (after the first note)\"]}]}]\n";
  EXPECT_EQ(run.out, expected);
  std::string song = ReadFile("song.mid");
  std::size_t gs = song.find(Bytes("41 10 42 12 40 00 00 00 04 04 0F 29 F7"));
  std::size_t xg = song.find(Bytes("43 10 4C 00 00 00 00 04 04 0F F7"));
  std::size_t gm2 = song.find(Bytes("7F 7F 04 03 03 45 F7"));
  // npos is the largest size_t. The chain gs < xg < gm2 != npos therefore holds only if all three
  // messages were found, in that order.
  EXPECT_TRUE(gs < xg && xg < gm2 && gm2 != std::string::npos);
}

// plain.mid has no reset, so its tune goes at tick 0 with "after" null. reset.mid's note comes 10
// ticks after the reset, too soon, so the tune shares the note's tick and a warning follows.
TEST_F(CliBinary, IntoWarnsOfTheFirstNoteOnlyAfterAReset) {
  // Both songs have their first note at tick 0; only the second has a reset (10 ms before it) to wait for.
  WriteFile("plain.mid", Song("00 C0 05 | 00 90 3C 64 | 60 3C 00 | 00 FF 2F 00"));
  WriteFile("reset.mid",
            Song("00 F0 0A 41 10 42 12 40 00 7F 00 41 F7 | 0A 90 3C 64 | 60 3C 00 | 00 FF 2F 00"));
  ProgramRun text = Run({"--hz", "442", "--into", "plain.mid", "reset.mid", "--dry-run"});
  EXPECT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(
      text.out,
      "plain.mid: GS master tune 7.9 cents (442.012404 Hz) inserted in track 1 at tick 0 (no reset message "
      "before the first note) (dry run)\n"
      "reset.mid: GS master tune 7.9 cents (442.012404 Hz) inserted in track 1 at tick 10, after GS Reset "
      "(dry run)\n"
      "reset.mid: warning: the first note (track 1 at tick 10) comes less than 50 ms after the reset: the "
      "tune is at the note's tick, and a module may not be retuned in time\n");

  ProgramRun json = Run({"--hz", "442", "--into", "plain.mid", "reset.mid", "--json"});
  ASSERT_EQ(json.status, 0) << json.err;
  // The first song's object ends where the second song's object begins. Splitting there keeps each
  // song's search from matching text in the other song's object.
  const std::string plain = json.out.substr(0, json.out.find("{\"song\":\"reset.mid\""));
  const std::string reset = json.out.substr(plain.size());
  EXPECT_NE(plain.find("\"tick\":0,\"after\":null,\"device\":16,\"warnings\":[]"), std::string::npos)
      << plain;
  EXPECT_NE(
      reset.find("\"warnings\":[\"the first note (track 1 at tick 10) comes less than 50 ms after the reset"),
      std::string::npos)
      << reset;
}

// The preset is chosen by a name typed in a different case than the file's section. MidiFormat=1
// makes the output XG, and the hertz value gives -100.0 cents.
TEST_F(CliBinary, IntoTakesThePitchAndFormatOfAPreset) {
  WriteFile("Preset.ini", "[Baroque 415]\r\nHz=415.304698\r\nMidiFormat=1\r\n");
  WriteFile("song.mid", Song(Original));
  ProgramRun run = Run({"--presets", "Preset.ini", "--preset", "baroque 415", "--into", "song.mid"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(
      run.out,
      "song.mid: XG master tune -100.0 cents (415.304698 Hz) inserted in track 1 at tick 48, 50 ms after GS "
      "Reset\n");
  // The XG message sits at delta 30, the same tick 48 as the GS case.
  EXPECT_NE(ReadFile("song.mid").find(Bytes("30 F0 0B 43 10 4C 00 00 00 00 00 01 08 F7")), std::string::npos);
}

// Each pair holds arguments the CLI must refuse and the message that refusal must carry; each pair
// goes to ExpectRefused.
TEST_F(CliBinary, IntoArgumentsThatDoNotFitTogether) {
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"--hz", "442", "--into"}, "--into needs at least one song"},
      {{"--hz", "442", "--into", "a.mid", "b.mid", "--out", "c.mid"}, "--out takes one song, --into names 2"},
      {{"--hz", "442", "--dry-run"}, "--dry-run needs --into SONG"},
      {{"--hz", "442", "--out", "c.mid"}, "--out needs --into SONG"},
      {{"--hz", "442", "--into", "a.mid", "--mid", "b.mid"},
       "--into cannot be combined with --mid, --syx or --txt"},
      {{"--hz", "442", "--into", "a.mid", "--send", "0"}, "--into cannot be combined with --send"},
      {{"--decode", "a.mid", "--into", "b.mid"}, "--decode cannot be combined with --into"},
      {{"--hz", "442", "--into", "-"}, "--into: \"-\" is not a song file name"},
  };
  for (const auto& c : cases) ExpectRefused(c.first, c.second);
}

}  // namespace
