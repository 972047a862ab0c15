// The SMF reader and the song writer on small songs written out byte by byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "engine/pitch.h"
#include "engine/tune.h"
#include "engine/tune_message.h"
#include "engine/tune_recognizer.h"
#include "files/byte_buffer.h"
#include "smf/smf_reader.h"
#include "smf/tune_smf.h"
#include "song/song_words.h"
#include "song/song_writer.h"
#include "temper/tuning_set.h"
#include "tests/core/hex_bytes.h"

namespace {

// Four id bytes, the body length as a 32-bit big-endian count (shifts 24, 16, 8, 0), then the
// body.
Bytes Chunk(const char* id, const Bytes& body) {
  Bytes chunk(id, id + 4);
  for (int shift = 24; shift >= 0; shift -= 8)
    chunk.push_back(static_cast<unsigned char>(body.size() >> shift));
  chunk.insert(chunk.end(), body.begin(), body.end());
  return chunk;
}

// A song: header, one MTrk chunk per hex text (its length computed), then `after` (other chunks, trailing
// bytes) as given.
Bytes Song(int format, std::uint16_t division, const std::vector<std::string>& tracks,
           const Bytes& after = {}) {
  // The header body length is 6 and the format's high byte 0. The track count is one low byte
  // after a zero, so at most 255 tracks fit, and the division goes high byte first.
  Bytes song = Hex("4D 54 68 64 00 00 00 06 00");
  song.push_back(static_cast<unsigned char>(format));
  song.push_back(0);
  song.push_back(static_cast<unsigned char>(tracks.size()));
  song.push_back(static_cast<unsigned char>(division >> 8));
  song.push_back(static_cast<unsigned char>(division));
  for (const std::string& track : tracks) {
    Bytes chunk = Chunk("MTrk", Hex(track));
    song.insert(song.end(), chunk.begin(), chunk.end());
  }
  song.insert(song.end(), after.begin(), after.end());
  return song;
}

// Bytes as hex text, so that a failure shows where two songs differ.
std::string HexText(const Bytes& bytes) {
  // Each byte becomes two hex digits and a space; item holds those three characters plus the
  // terminating NUL.
  std::string text;
  char item[4];
  for (unsigned char b : bytes) {
    std::snprintf(item, sizeof item, "%02X ", b);
    text += item;
  }
  return text;
}

// ReadSmf's return value is dropped; callers look at error, damage, warnings and events instead.
SmfReading Read(const Bytes& bytes) {
  SmfReading reading;
  ReadSmf(bytes.data(), bytes.size(), reading);
  return reading;
}

// The 442 Hz messages of this program, as the window builds them.
const char* const Tune442[] = {"F0 41 10 42 12 40 00 00 00 04 04 0F 29 F7",
                               "F0 43 10 4C 00 00 00 00 04 04 0F F7", "F0 7F 7F 04 03 03 45 F7"};

// BuildTuneMessage writes the global TuneMessage, which is copied out here. The global keeps that
// 442 Hz message afterwards, and the first reader test relies on this.
Bytes Message442(int format) {
  BuildTuneMessage(FromHertz, "442", format);
  return Bytes(TuneMessage.bytes, TuneMessage.bytes + TuneMessage.length);
}

// Plans and applies in one go. planOut, when given, receives the plan so the caller can check its
// fields.
Bytes Write(const Bytes& song, int format, SongPlan* planOut = nullptr) {
  Bytes message = Message442(format);
  SongPlan plan = PlanSongTune(song.data(), song.size(), format, message.data(), message.size());
  if (planOut != nullptr) *planOut = plan;
  return ApplySongPlan(song.data(), song.size(), plan);
}

// ---- Reader

TEST(SmfReaderTest, ReadsTheImageOfTheProgramsOwnWriter) {
  // Besides checking the GS message, this leaves it in TuneMessage for BuildSmfImage below.
  ASSERT_EQ(Message442(GS), Hex(Tune442[GS]));
  ByteBuffer image;
  BuildSmfImage(image);
  Bytes bytes(image.Data(), image.Data() + image.Size());
  SmfReading reading = Read(bytes);
  ASSERT_TRUE(reading.error.empty());
  EXPECT_TRUE(reading.damage.empty());
  EXPECT_TRUE(reading.warnings.empty());
  EXPECT_EQ(reading.format, 0);
  EXPECT_EQ(reading.trackCount, 1);
  EXPECT_EQ(reading.division, 120);
  ASSERT_EQ(reading.events.size(), 2u);
  const SmfEventView& tune = reading.events[0];
  EXPECT_EQ(tune.status, 0xF0);
  // The 14-byte header plus the MTrk id and length (8 bytes) put the first event at 22. Its
  // one-byte delta puts the status at 23 and the length byte 0D at 24.
  EXPECT_EQ(tune.offset, 22u);
  EXPECT_EQ(tune.statusOffset, 23u);
  EXPECT_EQ(tune.dataOffset, 25u);  // after the length byte 0D
  // 25 plus 13 data bytes.
  EXPECT_EQ(tune.end, 38u);
  EXPECT_EQ(reading.events[1].metaType, 0x2F);
  EXPECT_EQ(reading.events[1].end, bytes.size());
  // trailing equal to the file size means nothing follows the last chunk.
  EXPECT_EQ(reading.trailing, bytes.size());
}

TEST(SmfReaderTest, RunningStatusAcrossManyEventsEscapesUnknownChunksAndTrailingBytes) {
  // A note on, 200 more notes with running status (surviving a meta event and an F7 escape), an unknown
  // chunk between the tracks, three bytes after the last chunk; SMPTE division 25 fps x 40.
  std::string track = "00 90 3C 64";
  // Each pass adds two running-status notes 5 ticks apart, 200 in all, the last at tick 1000.
  for (int i = 0; i < 100; ++i) track += " 05 3C 00 05 3C 64";
  // After the meta event and the F7 escape (its 3 bytes F0 7E 7F), 3E 40 is a data pair, so
  // running status 90 carries on past both.
  track += " 00 FF 01 01 41 00 F7 03 F0 7E 7F 00 3E 40 00 FF 2F 00";
  Bytes alien = Chunk("XFIH", Hex("AA BB"));
  alien.insert(alien.end(), {0x01, 0x02, 0x03});
  // The unknown chunk and three stray bytes follow the second track.
  Bytes song = Song(1, 0xE728, {track, "00 C0 05 00 FF 2F 00"}, alien);
  SmfReading reading = Read(song);
  ASSERT_TRUE(reading.damage.empty()) << reading.damage;
  EXPECT_EQ(reading.division, 0xE728);
  ASSERT_EQ(reading.chunks.size(), 3u);
  EXPECT_EQ(reading.chunks[1].track, 1);
  // A chunk other than MTrk gets track -1.
  EXPECT_EQ(reading.chunks[2].track, -1);
  EXPECT_EQ(std::string(reading.chunks[2].id, 4), "XFIH");
  EXPECT_EQ(reading.trailing, song.size() - 3);
  ASSERT_EQ(reading.warnings.size(), 1u);
  EXPECT_EQ(reading.warnings[0], "3 byte(s) after the last chunk are not a chunk");

  // The first note and the 200 running notes come first. Then the meta, the escape, the note after
  // it and End of Track, and finally the second track's C0 event and End of Track.
  ASSERT_EQ(reading.events.size(), 1u + 200u + 4u + 2u);
  for (int i = 1; i <= 200; ++i) {
    const SmfEventView& note = reading.events[i];
    EXPECT_TRUE(note.running);
    EXPECT_EQ(note.status, 0x90);
    EXPECT_EQ(note.tick, 5u * i);
    // With no status byte in the file, statusOffset and dataOffset coincide. Each running event is
    // three bytes: delta 05 and two data bytes.
    EXPECT_EQ(note.statusOffset, note.dataOffset);
    EXPECT_EQ(note.end - note.offset, 3u);
  }
  const SmfEventView& escape = reading.events[202];
  EXPECT_EQ(escape.status, 0xF7);
  EXPECT_EQ(escape.end - escape.dataOffset, 3u);
  const SmfEventView& afterEscape = reading.events[203];
  EXPECT_TRUE(afterEscape.running);
  EXPECT_EQ(afterEscape.tick, 1000u);
  EXPECT_EQ(reading.events[205].track, 1);
  // events[1] is 3C 00, velocity 0, so it does not sound; events[2] is 3C 64.
  EXPECT_FALSE(IsSoundingNoteOn(song.data(), reading.events[1]));  // velocity 0
  EXPECT_TRUE(IsSoundingNoteOn(song.data(), reading.events[2]));
}

struct RefusalCase {
  const char* name;
  Bytes song;
  const char* reason;
};

TEST(SmfReaderTest, EveryRefusalHasItsReasonAndTheWriterChangesNothing) {
  // Byte 21 is the last byte of the MTrk length field (header 0–13, id 14–17, length 18–21).
  Bytes longChunk = Song(0, 480, {"00 FF 2F 00"});
  longChunk[21] = 0x09;  // the track announces 9 bytes, 4 follow
  // Byte positions in the reasons count from the start of the file. The first track's data begins
  // at 22, so its first delta sits at 22 and its first status at 23.
  const RefusalCase cases[] = {
      {"not an SMF", Hex("52 49 46 46 00 00 00 04 00 00 00 00 00 00"), "not a Standard MIDI File"},
      {"cut header", Hex("4D 54 68 64 00 00 00 06 00 00"), "MThd header is cut short"},
      {"truncated chunk", Song(0, 480, {"00 F0 0A 41 10 42 12 40 00 7F"}), "runs past the end of the track"},
      {"cut channel message", Song(0, 480, {"00 90 3C"}), "the event at byte 23 is cut short"},
      {"track length past the end", longChunk, "announces 9 bytes, 4 remain"},
      {"unterminated delta", Song(0, 480, {"81 81 81 81 00 90 3C 64"}), "delta time at byte 22 runs past"},
      {"unterminated SysEx length", Song(0, 480, {"00 F0 81 81"}), "length of the System Exclusive event"},
      {"data byte where a status is needed", Song(0, 480, {"00 3C 64 00 FF 2F 00"}),
       "data byte 3C at byte 23"},
      {"status that a file cannot hold", Song(0, 480, {"00 F8 00 FF 2F 00"}), "status F8"},
      {"format 2", Song(2, 480, {"00 FF 2F 00"}), "format 2"},
      {"no track", Song(0, 480, {}), "no track"},
  };
  // For each case the planner must refuse with a reason containing the given words and plan no
  // edit. Applying the refused plan must return the input unchanged.
  for (const RefusalCase& c : cases) {
    SmfReading reading = Read(c.song);
    Bytes message = Message442(GS);
    SongPlan plan = PlanSongTune(c.song.data(), c.song.size(), GS, message.data(), message.size());
    EXPECT_NE(plan.refusal, SongRefusal::None) << c.name;
    EXPECT_NE(plan.reason.find(c.reason), std::string::npos) << c.name << ": " << plan.reason;
    EXPECT_TRUE(plan.edits.empty()) << c.name;
    EXPECT_EQ(ApplySongPlan(c.song.data(), c.song.size(), plan), c.song) << c.name;
  }
}

// A reader may refuse a file by its first 14 bytes before reading the rest: what they tell is what the whole
// file's reading says.
TEST(SmfReaderTest, TheFirstBytesTellWhatTheHeaderRefuses) {
  // Byte 7 is the low byte of the MThd length, 6 in a correct header.
  Bytes shortHeader = Song(0, 480, {"00 FF 2F 00"});
  shortHeader[7] = 0x05;
  Bytes longHeader = Song(0, 480, {"00 FF 2F 00"});
  longHeader[6] = 0x01;  // 262 header bytes in a file of 26
  const struct {
    const char* name;
    Bytes file;
    const char* start;  // SmfStartProblem of the first 14 bytes
    const char* read;   // ReadSmf's error for the whole file
  } cases[] = {
      {"empty", Bytes(), "not a Standard MIDI File (it does not begin with MThd)",
       "not a Standard MIDI File (it does not begin with MThd)"},
      {"not an SMF", Hex("52 49 46 46 00 00 00 04 00 00 00 00 00 00 57 41 56 45"),
       "not a Standard MIDI File (it does not begin with MThd)",
       "not a Standard MIDI File (it does not begin with MThd)"},
      {"cut header", Hex("4D 54 68 64 00 00 00 06 00 00"), "the MThd header is cut short",
       "the MThd header is cut short"},
      {"header of 5 bytes", shortHeader, "the MThd header has a bad length (5)",
       "the MThd header has a bad length (5)"},
      {"header longer than the file", longHeader, "", "the MThd header has a bad length (262)"},
      {"a song", Song(1, 96, {"00 FF 2F 00", "00 FF 2F 00"}), "", ""},
  };
  for (const auto& c : cases) {
    // At most 14 bytes reach SmfStartProblem. A header length that only the whole file shows to be
    // too long (262) therefore passes the start check and is caught by ReadSmf alone.
    std::size_t start = c.file.size() < 14 ? c.file.size() : 14;
    EXPECT_EQ(SmfStartProblem(c.file.data(), start), c.start) << c.name;
    EXPECT_EQ(Read(c.file).error, c.read) << c.name;
  }
}

// Four messages are each refused as NoMessage with no edit: an empty one, F0 F7 with nothing
// between, one without F0 and one without F7.
TEST(SongWriterTest, RefusesToWriteSomethingThatIsNoMessage) {
  Bytes song = Song(0, 480, {"00 FF 2F 00"});
  const Bytes messages[] = {Bytes(), Hex("F0 F7"), Hex("41 10 42 F7"), Hex("F0 41 10 42")};
  for (const Bytes& message : messages) {
    SongPlan plan = PlanSongTune(song.data(), song.size(), GS, message.data(), message.size());
    EXPECT_EQ(plan.refusal, SongRefusal::NoMessage) << HexText(message);
    EXPECT_TRUE(plan.edits.empty());
  }
}

TEST(SmfReaderTest, NeverLooksPastTheBytesItIsGiven) {
  // Every prefix of a song is read without touching the byte after it (a copy of exactly that size, so
  // that the address sanitizer of the fuzz tree would see a stray read).
  Bytes song = Song(1, 96,
                    {"00 FF 51 03 07 A1 20 00 F0 05 7E 7F 09 01 F7 00 90 3C 64 10 3C 00 00 FF 2F 00",
                     "00 F7 02 F0 F7 00 FF 2F 00"});
  // n runs up to and including the full size, so both the empty file and the whole song are read.
  for (std::size_t n = 0; n <= song.size(); ++n) {
    Bytes prefix(song.begin(), song.begin() + n);
    SmfReading reading;
    bool read = ReadSmf(prefix.data(), prefix.size(), reading);
    for (const SmfEventView& event : reading.events) EXPECT_LE(event.end, n);
    // A successful read of a proper prefix must still report damage or a warning, never pass as a
    // whole song.
    if (read && n < song.size()) {
      EXPECT_FALSE(reading.damage.empty() && reading.warnings.empty()) << n;
    }
  }
}

// ---- Writer

TEST(SongWriterTest, FiftyMillisecondsInTicks) {
  // The quarter-note cases fit division × 50 000 / tempo, rounded up: 480 × 50 000 / 500 000 = 48,
  // while 96 gives 9.6 and expects 10. For the SMPTE divisions only the ticks per second count, so
  // tempo is passed as 0.
  const struct {
    std::uint16_t division;
    std::uint32_t tempo;
    std::uint64_t ticks;
  } cases[] = {
      {480, 500000, 48},  {96, 500000, 10},   // 9.6 rounds up
      {480, 1000000, 24}, {480, 250000, 96},  //
      {0xE728, 0, 50},                        // 25 fps x 40 = 1000 ticks per second; tempo plays no part
      {0xE350, 0, 120},                       // 29.97 fps x 80 = 2397.6 ticks per second: 119.88
      {0xE850, 0, 96},                        // 24 fps x 80
      {0xE250, 0, 120},                       // 30 fps x 80
  };
  for (const auto& c : cases)
    EXPECT_EQ(TicksOf50Ms(c.division, c.tempo), c.ticks) << c.division << " " << c.tempo;
}

// GS Reset and the 442 Hz GS tune as they sit in a track: F0, a length byte, then the rest. GsTune
// is Tune442[GS] with its length 0D inserted after F0.
const char* const GsReset = "F0 0A 41 10 42 12 40 00 7F 00 41 F7";
const char* const GsTune = "F0 0D 41 10 42 12 40 00 00 00 04 04 0F 29 F7";

// Replaces every occurrence of name, searching again from the start after each replacement.
std::string With(std::string text, const char* name, const char* value) {
  for (std::size_t at; (at = text.find(name)) != std::string::npos;)
    text.replace(at, std::strlen(name), value);
  return text;
}

struct WriteCase {
  const char* name;
  int format;  // of the song
  std::uint16_t division;
  std::vector<std::string> tracks;  // RESET and TUNE stand for the GS Reset and the 442 Hz GS tune events
  // The dialect of the 442 Hz message written into the song.
  int dialect;
  // The tracks after writing, with the same placeholders as tracks.
  std::vector<std::string> expected;
  bool inserted;
  // The plan's track, counted from 1 in these cases.
  int track;
  std::uint64_t tick;
  // The kinds of plan.notes, in order.
  std::vector<SongNoteKind> notes;
};

TEST(SongWriterTest, RulesAsATableOfSongs) {
  // In the first case the tempo 07 A1 20 (500 000) makes 50 ms equal to 48 ticks (30). The note
  // that sat 480 ticks (83 60) after the reset now sits 480 − 48 = 432 ticks (83 30) after the
  // tune, so its absolute tick stays put. In the format 1 case the slower tempo from tick 10 makes
  // 50 ms equal to 24 ticks, so the tune lands at 20 + 24 = 44. At division 96 the delay is 10
  // ticks (0A), and the note's 128 ticks (81 00) shrink to 118 (76).
  const WriteCase cases[] = {
      {"inserted 50 ms after the reset, before the note; the rest stays",
       0,
       480,
       {"00 FF 51 03 07 A1 20 | 00 RESET | 83 60 90 3C 64 | 60 3C 00 | 00 FF 2F 00"},
       GS,
       {"00 FF 51 03 07 A1 20 | 00 RESET | 30 TUNE | 83 30 90 3C 64 | 60 3C 00 | 00 FF 2F 00"},
       true,
       1,
       48,
       {}},
      {"running status right after the insertion point gets its status byte",
       0,
       480,
       {"00 B0 07 64 | 00 RESET | 40 0A 40 | 83 20 90 3C 64 | 00 FF 2F 00"},
       GS,
       {"00 B0 07 64 | 00 RESET | 30 TUNE | 10 B0 0A 40 | 83 20 90 3C 64 | 00 FF 2F 00"},
       true,
       1,
       48,
       {}},
      {"an existing tune with device 11 and a bad checksum is replaced in place; XG left alone",
       0,
       480,
       {"00 RESET | 00 F0 0D 41 11 42 12 40 00 00 00 04 00 00 00 F7 | 00 F0 0B 43 10 4C 00 00 00 00 04 00 00 "
        "F7 "
        "| 10 90 3C 64 | 00 FF 2F 00"},
       GS,
       {"00 RESET | 00 F0 0D 41 11 42 12 40 00 00 00 04 04 0F 29 F7 | 00 F0 0B 43 10 4C 00 00 00 00 04 00 00 "
        "F7 "
        "| 10 90 3C 64 | 00 FF 2F 00"},
       false,
       1,
       0,
       {SongNoteKind::LeftAlone}},
      {"format 1 with the reset in track 2 and a slower tempo before it",
       1,
       480,
       {"00 FF 51 03 07 A1 20 | 0A FF 51 03 0F 42 40 | 00 FF 2F 00",
        "00 FF 03 01 41 | 14 RESET | 83 60 90 3C 64 | 00 FF 2F 00"},
       GS,
       {"00 FF 51 03 07 A1 20 | 0A FF 51 03 0F 42 40 | 00 FF 2F 00",
        "00 FF 03 01 41 | 14 RESET | 18 TUNE | 83 48 90 3C 64 | 00 FF 2F 00"},
       true,
       2,
       44,
       {}},
      {"a note at tick 0 leaves no room: the tune goes at that tick, before the note",
       0,
       480,
       {"00 RESET | 00 90 3C 64 | 60 80 3C 00 | 00 FF 2F 00"},
       GS,
       {"00 RESET | 00 TUNE | 00 90 3C 64 | 60 80 3C 00 | 00 FF 2F 00"},
       true,
       1,
       0,
       {SongNoteKind::NoRoom}},
      {"too little room: the tune goes at the first note's tick",
       0,
       480,
       {"00 RESET | 10 C0 05 | 10 90 3C 64 | 00 FF 2F 00"},
       GS,
       {"00 RESET | 10 C0 05 | 10 TUNE | 00 90 3C 64 | 00 FF 2F 00"},
       true,
       1,
       32,
       {SongNoteKind::NoRoom}},
      {"no reset and a note at tick 0: the tune goes before it, with nothing to wait for",
       0,
       480,
       {"00 FF 03 01 41 | 00 90 3C 64 | 60 80 3C 00 | 00 FF 2F 00"},
       GS,
       {"00 FF 03 01 41 | 00 TUNE | 00 90 3C 64 | 60 80 3C 00 | 00 FF 2F 00"},
       true,
       1,
       0,
       {}},
      {"no reset: tick 0 of the first track, after its meta events",
       1,
       480,
       {"00 FF 03 01 41 | 00 FF 58 04 04 02 18 08 | 00 C0 05 | 60 90 3C 64 | 00 FF 2F 00", "00 FF 2F 00"},
       GS,
       {"00 FF 03 01 41 | 00 FF 58 04 04 02 18 08 | 00 TUNE | 00 C0 05 | 60 90 3C 64 | 00 FF 2F 00",
        "00 FF 2F 00"},
       true,
       1,
       0,
       {}},
      {"XG after an XG System On takes its device byte 1n",
       0,
       96,
       {"00 F0 08 43 12 4C 00 00 7E 00 F7 | 81 00 90 3C 64 | 00 FF 2F 00"},
       XG,
       {"00 F0 08 43 12 4C 00 00 7E 00 F7 | 0A F0 0B 43 12 4C 00 00 00 00 04 04 0F F7 | 76 90 3C 64 | 00 FF "
        "2F 00"},
       true,
       1,
       10,
       {}},
      {"GS after an XG System On takes the usual device byte",
       0,
       96,
       {"00 F0 08 43 12 4C 00 00 7E 00 F7 | 81 00 90 3C 64 | 00 FF 2F 00"},
       GS,
       {"00 F0 08 43 12 4C 00 00 7E 00 F7 | 0A TUNE | 76 90 3C 64 | 00 FF 2F 00"},
       true,
       1,
       10,
       {}},
      {"GM2 after GM System On with device 05, the last of two resets",
       0,
       96,
       {"00 RESET | 05 F0 05 7E 05 09 01 F7 | 81 00 90 3C 64 | 00 FF 2F 00"},
       GM2,
       {"00 RESET | 05 F0 05 7E 05 09 01 F7 | 0A F0 07 7F 05 04 03 03 45 F7 | 76 90 3C 64 | 00 FF 2F 00"},
       true,
       1,
       15,
       {}},
      {"a tune after the first note is left alone and a new one inserted",
       0,
       480,
       {"00 RESET | 83 60 90 3C 64 | 01 TUNE | 00 FF 2F 00"},
       GS,
       {"00 RESET | 30 TUNE | 83 30 90 3C 64 | 01 TUNE | 00 FF 2F 00"},
       true,
       1,
       48,
       {SongNoteKind::LeftAlone}},
      {"a tune sent in two packets stays whole: a new one is inserted after it",
       0,
       480,
       {"00 RESET | 00 F0 07 41 10 42 12 40 00 00 | 00 F7 06 00 04 00 00 3C F7 | 83 60 90 3C 64 | 00 FF 2F "
        "00"},
       GS,
       {"00 RESET | 00 F0 07 41 10 42 12 40 00 00 | 00 F7 06 00 04 00 00 3C F7 | 30 TUNE | 83 30 90 3C 64 | "
        "00 FF 2F "
        "00"},
       true,
       1,
       48,
       {}},
      {"a track that ends before the tune's tick: End of Track follows the tune",
       1,
       480,
       {"00 FF 2F 00", "00 RESET | 00 FF 2F 00"},
       GS,
       {"00 FF 2F 00", "00 RESET | 30 TUNE | 00 FF 2F 00"},
       true,
       2,
       48,
       {SongNoteKind::EndOfTrackMoved}},
      {"a track without End of Track gets the tune at its end; SMPTE division",
       0,
       0xE728,
       {"00 RESET"},
       GS,
       {"00 RESET | 32 TUNE"},
       true,
       1,
       50,
       {}},
  };
  // Every song carries an unknown chunk and a stray byte after it, so each case also checks that
  // the writer passes both through untouched.
  Bytes alien = Chunk("XFIH", Hex("AA BB"));
  alien.push_back(0x99);  // a byte after the last chunk
  for (const WriteCase& c : cases) {
    std::vector<std::string> tracks, expected;
    // Expands RESET and TUNE in the input tracks, and below in the expected ones.
    for (const std::string& t : c.tracks) tracks.push_back(With(With(t, "RESET", GsReset), "TUNE", GsTune));
    for (const std::string& t : c.expected)
      expected.push_back(With(With(t, "RESET", GsReset), "TUNE", GsTune));
    Bytes song = Song(c.format, c.division, tracks, alien);
    SongPlan plan;
    Bytes written = Write(song, c.dialect, &plan);
    ASSERT_EQ(plan.refusal, SongRefusal::None) << c.name << ": " << plan.reason;
    // Compares as hex text so a failure shows where the songs differ.
    EXPECT_EQ(HexText(written), HexText(Song(c.format, c.division, expected, alien))) << c.name;
    EXPECT_EQ(plan.inserted, c.inserted) << c.name;
    EXPECT_EQ(plan.track, c.track) << c.name;
    EXPECT_EQ(plan.tick, c.tick) << c.name;
    std::vector<SongNoteKind> notes;
    for (const SongNote& note : plan.notes) notes.push_back(note.kind);
    EXPECT_EQ(notes, c.notes) << c.name;

    // Writing it again changes nothing.
    SongPlan again;
    // A second write must find the tune already in place: same bytes, no edits, nothing inserted.
    EXPECT_EQ(Write(written, c.dialect, &again), written) << c.name;
    EXPECT_TRUE(again.edits.empty()) << c.name;
    EXPECT_FALSE(again.inserted) << c.name;
  }
}

// Writing GS, XG and GM2 one after another puts each tune right after the previous one at delta
// 00, in the order written. A second round changes nothing.
TEST(SongWriterTest, AllThreeDialectsInTurnAndAgainGiveTheSameBytes) {
  Bytes song = Song(0, 480, {With("00 RESET | 83 60 90 3C 64 | 60 3C 00 | 00 FF 2F 00", "RESET", GsReset)});
  Bytes once = song;
  for (int format = 0; format < MidiFormatCount; ++format) once = Write(once, format);
  // GS, XG and GM2 follow the reset in that order, 48 ticks after it.
  EXPECT_EQ(once, Song(0, 480,
                       {With("00 RESET | 30 F0 0D 41 10 42 12 40 00 00 00 04 04 0F 29 F7 | "
                             "00 F0 0B 43 10 4C 00 00 00 00 04 04 0F F7 | 00 F0 07 7F 7F 04 03 03 45 F7 | "
                             "83 30 90 3C 64 | 60 3C 00 | 00 FF 2F 00",
                             "RESET", GsReset)}));
  Bytes twice = once;
  for (int format = 0; format < MidiFormatCount; ++format) twice = Write(twice, format);
  EXPECT_EQ(twice, once);
}

// Both GM2 tunes before the first note are replaced, each keeping its own device byte (7F in track
// 1, 01 in track 2). The one after the note stays and is reported.
TEST(SongWriterTest, ReplacesEveryTuneOfTheSetupRegionInEveryTrack) {
  Bytes song =
      Song(1, 480,
           {"00 F0 07 7F 7F 04 03 00 40 F7 | 00 FF 2F 00",
            "00 F0 07 7F 01 04 03 7F 7F F7 | 00 90 3C 64 | 10 F0 07 7F 7F 04 03 00 40 F7 | 00 FF 2F 00"});
  SongPlan plan;
  Bytes written = Write(song, GM2, &plan);
  EXPECT_EQ(
      written,
      Song(1, 480,
           {"00 F0 07 7F 7F 04 03 03 45 F7 | 00 FF 2F 00",
            "00 F0 07 7F 01 04 03 03 45 F7 | 00 90 3C 64 | 10 F0 07 7F 7F 04 03 00 40 F7 | 00 FF 2F 00"}));
  EXPECT_EQ(plan.replacedCount, 2);
  EXPECT_EQ(plan.device, 0x7F);  // the first one's
  ASSERT_EQ(plan.notes.size(), 1u);
  EXPECT_EQ(plan.notes[0].kind, SongNoteKind::LeftAlone);
  EXPECT_TRUE(plan.notes[0].afterNotes);
  EXPECT_EQ(plan.notes[0].track, 2);
  // The tune left alone is 0x10 = 16 ticks after the note at tick 0.
  EXPECT_EQ(plan.notes[0].tick, 16u);
}

// ---- Tuning sets

// A GS set at 442 Hz (7.9 cents) with C one cent high on parts 1 and 2, and its scale-tuning events.
const char* const GsScale1 = "F0 15 41 10 42 12 40 11 40 41 40 40 40 40 40 40 40 40 40 40 40 6E F7";
const char* const GsScale2 = "F0 15 41 10 42 12 40 12 40 41 40 40 40 40 40 40 40 40 40 40 40 6D F7";

// The master cents come from 442 Hz, clamped and rounded for the format; C is one cent high on the
// given parts.
TuningSet SetOf(int format, PartMask parts, MtsForm form = MtsForm::OneByte) {
  TuningRequest request;
  request.format = format;
  request.masterCents = RoundCents(ClampCents(CentsFromHertz(442.0), format), format);
  request.offsets = NoteOffsets{{1.0}};
  request.parts = parts;
  request.mtsForm = form;
  TuningSet set = BuildTuningSet(request);
  EXPECT_EQ(set.refusal, TuningRefusal::None) << set.reason;
  return set;
}

// Expands the four placeholders in turn.
std::string WithSet(const std::string& text) {
  return With(With(With(With(text, "RESET", GsReset), "TUNE", GsTune), "ST1", GsScale1), "ST2", GsScale2);
}

struct SetCase {
  const char* name;
  int format;
  std::vector<std::string> tracks;  // RESET, TUNE, ST1 and ST2 stand for their events
  std::vector<std::string> expected;
  bool inserted;
  int track;
  std::uint64_t tick;
  int scaleReplaced;
  int scaleInserted;
  std::uint64_t scaleFirstTick;
  std::uint64_t scaleLastTick;
  std::vector<SongNoteKind> notes;
};

TEST(SongWriterTest, TuningSetsAsATableOfSongs) {
  // In the first case the 20 ms gaps are 20 ticks (14), 19.2 rounded up, so the scale messages
  // land at 48 + 20 = 68 and 88. The note keeps its tick 480, its delta becoming 83 08 = 392 = 480
  // − 88. In the third case the note at 60 (3C) leaves room only for the tune, so both scale
  // messages go at 60, before it.
  const SetCase cases[] = {
      {"after the reset: the master tune 50 ms later, then the parts 20 ms apart",
       0,
       {"00 RESET | 83 60 90 3C 64 | 60 3C 00 | 00 FF 2F 00"},
       {"00 RESET | 30 TUNE | 14 ST1 | 14 ST2 | 83 08 90 3C 64 | 60 3C 00 | 00 FF 2F 00"},
       true,
       1,
       48,
       0,
       2,
       68,
       88,
       {}},
      {"a part's scale tuning is replaced where it is, keeping device 11; the other part follows the tune",
       0,
       {"00 RESET | 0A F0 15 41 11 42 12 40 12 40 50 40 40 40 40 40 40 40 40 40 40 40 00 F7 | 83 56 90 3C 64 "
        "| "
        "00 FF 2F 00"},
       {"00 RESET | 0A F0 15 41 11 42 12 40 12 40 41 40 40 40 40 40 40 40 40 40 40 40 6D F7 | 26 TUNE | 14 "
        "ST1 "
        "| 83 1C 90 3C 64 | 00 FF 2F 00"},
       true,
       1,
       48,
       1,
       1,
       68,
       68,
       {}},
      {"no room before the first note: the rest goes at its tick, before it",
       0,
       {"00 RESET | 3C 90 3C 64 | 00 FF 2F 00"},
       {"00 RESET | 30 TUNE | 0C ST1 | 00 ST2 | 00 90 3C 64 | 00 FF 2F 00"},
       true,
       1,
       48,
       0,
       2,
       60,
       60,
       {SongNoteKind::SetAtFirstNote}},
      {"no reset and a note at tick 0: everything at tick 0 after the meta events, before the note",
       0,
       {"00 FF 03 01 41 | 00 90 3C 64 | 60 80 3C 00 | 00 FF 2F 00"},
       {"00 FF 03 01 41 | 00 TUNE | 00 ST1 | 00 ST2 | 00 90 3C 64 | 60 80 3C 00 | 00 FF 2F 00"},
       true,
       1,
       0,
       0,
       2,
       0,
       0,
       {SongNoteKind::SetAtFirstNote}},
      {"a master tune replaced in track 2: the scale tuning follows it there",
       1,
       {"00 FF 51 03 07 A1 20 | 00 FF 2F 00",
        "05 F0 0D 41 10 42 12 40 00 00 00 04 00 00 3C F7 | 83 5B 90 3C 64 | 00 FF 2F 00"},
       {"00 FF 51 03 07 A1 20 | 00 FF 2F 00", "05 TUNE | 14 ST1 | 14 ST2 | 83 33 90 3C 64 | 00 FF 2F 00"},
       false,
       2,
       5,
       0,
       2,
       25,
       45,
       {}},
      {"scale tunings of another dialect, of a part the set leaves out and after the first note stay",
       0,
       {"00 RESET | 00 F0 08 43 10 4C 08 00 41 41 F7 | "
        "00 F0 15 41 10 42 12 40 10 40 41 40 40 40 40 40 40 40 40 40 40 40 6F F7 | 83 60 90 3C 64 | 01 ST1 | "
        "00 FF 2F 00"},
       {"00 RESET | 00 F0 08 43 10 4C 08 00 41 41 F7 | "
        "00 F0 15 41 10 42 12 40 10 40 41 40 40 40 40 40 40 40 40 40 40 40 6F F7 | 30 TUNE | 14 ST1 | 14 ST2 "
        "| "
        "83 08 90 3C 64 | 01 ST1 | 00 FF 2F 00"},
       true,
       1,
       48,
       0,
       2,
       68,
       88,
       {SongNoteKind::ScaleLeftAlone, SongNoteKind::ScaleLeftAlone, SongNoteKind::ScaleLeftAlone}},
      {"a track that ends before the set: its End of Track follows the set",
       0,
       {"00 RESET | 00 FF 2F 00"},
       {"00 RESET | 30 TUNE | 14 ST1 | 14 ST2 | 00 FF 2F 00"},
       true,
       1,
       48,
       0,
       2,
       68,
       88,
       {SongNoteKind::EndOfTrackMoved}},
  };
  // Mask 0x0003 selects parts 1 and 2, matching ST1 and ST2.
  const TuningSet set = SetOf(GS, 0x0003);
  for (const SetCase& c : cases) {
    std::vector<std::string> tracks, expected;
    for (const std::string& t : c.tracks) tracks.push_back(WithSet(t));
    for (const std::string& t : c.expected) expected.push_back(WithSet(t));
    Bytes song = Song(c.format, 480, tracks);
    SongPlan plan = PlanSongTuningSet(song.data(), song.size(), GS, set);
    ASSERT_EQ(plan.refusal, SongRefusal::None) << c.name << ": " << plan.reason;
    Bytes written = ApplySongPlan(song.data(), song.size(), plan);
    EXPECT_EQ(HexText(written), HexText(Song(c.format, 480, expected))) << c.name;
    EXPECT_EQ(plan.inserted, c.inserted) << c.name;
    EXPECT_EQ(plan.track, c.track) << c.name;
    EXPECT_EQ(plan.tick, c.tick) << c.name;
    // Two parts give two scale messages in every case.
    EXPECT_EQ(plan.scaleMessages, 2) << c.name;
    EXPECT_EQ(plan.scaleReplaced, c.scaleReplaced) << c.name;
    EXPECT_EQ(plan.scaleUnchanged, 0) << c.name;
    EXPECT_EQ(plan.scaleInserted, c.scaleInserted) << c.name;
    // The scale messages go into the same track as the master tune.
    EXPECT_EQ(plan.scaleTrack, c.track) << c.name;
    EXPECT_EQ(plan.scaleFirstTick, c.scaleFirstTick) << c.name;
    EXPECT_EQ(plan.scaleLastTick, c.scaleLastTick) << c.name;
    std::vector<SongNoteKind> notes;
    for (const SongNote& note : plan.notes) notes.push_back(note.kind);
    EXPECT_EQ(notes, c.notes) << c.name;

    // Writing it again changes nothing: every message is found where the first write put it.
    SongPlan again = PlanSongTuningSet(written.data(), written.size(), GS, set);
    EXPECT_TRUE(again.edits.empty()) << c.name;
    EXPECT_EQ(again.scaleReplaced, 2) << c.name;
    EXPECT_EQ(again.scaleUnchanged, 2) << c.name;
    EXPECT_EQ(again.scaleInserted, 0) << c.name;
  }
}

// The GS tuning after the note sits at 480 + 1 = 481 and is the only note with afterNotes. Part
// 10's message is reported with mask 0x0200, bit 9.
TEST(SongWriterTest, ScaleTuningLeftAloneSaysWhy) {
  Bytes song = Song(0, 480,
                    {WithSet("00 RESET | 00 F0 08 43 10 4C 08 00 41 41 F7 | "
                             "00 F0 15 41 10 42 12 40 10 40 41 40 40 40 40 40 40 40 40 40 40 40 6F F7 | "
                             "83 60 90 3C 64 | 01 ST1 | 00 FF 2F 00")});
  SongPlan plan = PlanSongTuningSet(song.data(), song.size(), GS, SetOf(GS, 0x0003));
  ASSERT_EQ(plan.notes.size(), 3u);
  const struct {
    int dialect;
    ScaleLeftReason reason;
    unsigned parts;
    std::uint64_t tick;
  } expected[] = {
      {XG, ScaleLeftReason::OtherDialect, 0x0001, 0},
      {GS, ScaleLeftReason::NotInTheSet, 0x0200, 0},  // part 10
      {GS, ScaleLeftReason::AfterNotes, 0x0001, 481},
  };
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(plan.notes[k].dialect, expected[k].dialect) << k;
    EXPECT_EQ(plan.notes[k].reason, expected[k].reason) << k;
    EXPECT_EQ(plan.notes[k].parts, expected[k].parts) << k;
    EXPECT_EQ(plan.notes[k].tick, expected[k].tick) << k;
    EXPECT_EQ(plan.notes[k].afterNotes, k == 2) << k;
  }
}

// The events of a song as (tick, message) pairs of its System Exclusive events, in file order.
std::vector<std::pair<std::uint64_t, Bytes>> SysexEvents(const Bytes& song) {
  // Only F0 events are kept, leaving out F7 escapes and meta events. The length byte is dropped
  // and F0 put back, so each entry compares directly with one of the set's messages.
  std::vector<std::pair<std::uint64_t, Bytes>> events;
  SmfReading reading = Read(song);
  for (const SmfEventView& event : reading.events) {
    if (event.status != 0xF0) continue;
    Bytes message(1, 0xF0);
    message.insert(message.end(), song.begin() + event.dataOffset, song.begin() + event.end);
    events.push_back({event.tick, message});
  }
  return events;
}

Bytes MessageOf(const TuningSet& set, std::size_t k) {
  // The set's messages are slices of one byte vector, each given by its offset and length.
  const TuningMessage& m = set.messages[k];
  return Bytes(set.bytes.begin() + m.offset, set.bytes.begin() + m.offset + m.length);
}

TEST(SongWriterTest, XgNotesReplacedOneByOneAndTheRestFollowWithTheResetsDevice) {
  // XG System On and the scale tuning of C on part 1, both to device 13: C is replaced in place, the eleven
  // other notes follow the master tune 5 ms (5 ticks at 480) apart, all to device 13.
  Bytes song = Song(0, 480,
                    {"00 F0 08 43 13 4C 00 00 7E 00 F7 | 00 F0 08 43 13 4C 08 00 41 50 F7 | "
                     "83 60 90 3C 64 | 00 FF 2F 00"});
  TuningSet set = SetOf(XG, 0x0001);
  ASSERT_EQ(set.messages.size(), 13u);
  SongPlan plan = PlanSongTuningSet(song.data(), song.size(), XG, set);
  Bytes written = ApplySongPlan(song.data(), song.size(), plan);
  EXPECT_EQ(plan.scaleReplaced, 1);
  EXPECT_EQ(plan.scaleInserted, 11);
  auto events = SysexEvents(written);
  ASSERT_EQ(events.size(), 14u);
  Bytes c = MessageOf(set, 1);
  // Index 2 is the device byte; the written messages carry 13 there, the device of the song's
  // reset.
  c[2] = 0x13;
  // C is replaced where it was, at tick 0, right after the XG System On.
  EXPECT_EQ(events[1], std::make_pair(std::uint64_t(0), c));
  EXPECT_EQ(events[2].first, 48u);
  EXPECT_EQ(events[2].second[2], 0x13);
  for (std::size_t k = 2; k <= 12; ++k) {
    Bytes note = MessageOf(set, k);
    note[2] = 0x13;
    // The eleven other notes follow the master tune at 48 in steps of 5 ticks: 53, 58, up to 103
    // for k = 12.
    EXPECT_EQ(events[k + 1], std::make_pair(std::uint64_t(48 + 5 * (k - 1)), note)) << k;
  }
  SongPlan again = PlanSongTuningSet(written.data(), written.size(), XG, set);
  EXPECT_TRUE(again.edits.empty());
  // On rewrite all twelve scale messages are found where the first write put them.
  EXPECT_EQ(again.scaleReplaced, 12);
}

TEST(SongWriterTest, MtsOfTheSameChannelsIsReplacedWhateverItsForm) {
  // A 2-byte scale/octave tuning of channels 1-2 after GM System On becomes the set's 1-byte one.
  Bytes song =
      Song(0, 96,
           {"00 F0 05 7E 7F 09 01 F7 | 00 F0 20 7F 7F 08 09 00 00 03 40 00 40 00 40 00 40 00 40 00 40 "
            "00 40 00 40 00 40 00 40 00 40 00 40 00 F7 | 81 00 90 3C 64 | 00 FF 2F 00"});
  TuningSet set = SetOf(GM2, 0x0003);
  SongPlan plan = PlanSongTuningSet(song.data(), song.size(), GM2, set);
  Bytes written = ApplySongPlan(song.data(), song.size(), plan);
  EXPECT_EQ(plan.scaleReplaced, 1);
  EXPECT_EQ(plan.scaleInserted, 0);
  auto events = SysexEvents(written);
  ASSERT_EQ(events.size(), 3u);
  // The 2-byte message at tick 0 is replaced in place by the set's one-byte one. The master tune
  // goes 10 ticks later, since 96 × 0.1 = 9.6 rounds up.
  EXPECT_EQ(events[1], std::make_pair(std::uint64_t(0), MessageOf(set, 1)));
  EXPECT_EQ(events[2], std::make_pair(std::uint64_t(10), MessageOf(set, 0)));  // 50 ms after the reset
  // MTS of other channels is another one's: left alone, and the set's own follows the tune.
  SongPlan other = PlanSongTuningSet(written.data(), written.size(), GM2, SetOf(GM2, 0x0001));
  EXPECT_EQ(other.scaleInserted, 1);
  ASSERT_EQ(other.notes.size(), 1u);
  EXPECT_EQ(other.notes[0].kind, SongNoteKind::ScaleLeftAlone);
  EXPECT_EQ(other.notes[0].reason, ScaleLeftReason::NotInTheSet);
}

TEST(SongWriterTest, SeveralFormatsInOneRunKeepTheirOrderWithOrWithoutAReset) {
  // tunings hold pointers into sets, which outlive every WriteSongTunings call below.
  const TuningSet sets[3] = {SetOf(GS, 0x0001), SetOf(XG, 0x0001), SetOf(GM2, 0x0001)};
  std::vector<SongTuning> tunings;
  for (int format = 0; format < MidiFormatCount; ++format)
    tunings.push_back(SongTuning{format, &sets[format]});
  // One song has no reset and one has, so the order is checked both at tick 0 and after a reset.
  const std::vector<std::string> songs = {"00 FF 03 01 41 | 00 90 3C 64 | 60 80 3C 00 | 00 FF 2F 00",
                                          WithSet("00 RESET | 83 60 90 3C 64 | 00 FF 2F 00")};
  for (const std::string& track : songs) {
    Bytes song = Song(0, 480, {track});
    SongWriting writing = WriteSongTunings(song.data(), song.size(), tunings);
    ASSERT_EQ(writing.refusal, SongRefusal::None) << writing.reason;
    ASSERT_EQ(writing.plans.size(), 3u);
    // The master tunes in the order GS, XG, GM2 at one tick; no plan speaks of the others' work.
    std::vector<int> masters;
    for (const auto& event : SysexEvents(writing.bytes)) {
      // Messages for which MasterTuneDialect gives a negative value are skipped.
      int dialect = MasterTuneDialect(event.second.data(), event.second.size());
      if (dialect >= 0) masters.push_back(dialect);
    }
    EXPECT_EQ(masters, (std::vector<int>{GS, XG, GM2})) << track;
    // No plan in the run may report a message of another plan in the same run as left alone.
    for (const SongPlan& plan : writing.plans) {
      for (const SongNote& note : plan.notes) {
        EXPECT_NE(note.kind, SongNoteKind::LeftAlone) << track;
        EXPECT_NE(note.kind, SongNoteKind::ScaleLeftAlone) << track;
      }
    }
    // Rewriting the result with the same tunings must give the same bytes.
    SongWriting again = WriteSongTunings(writing.bytes.data(), writing.bytes.size(), tunings);
    EXPECT_EQ(again.bytes, writing.bytes) << track;
  }
  // These four bytes do not begin with MThd. The whole run is refused, no plan is made and the
  // input comes back unchanged.
  Bytes notASong = Hex("52 49 46 46");
  SongWriting refused = WriteSongTunings(notASong.data(), notASong.size(), tunings);
  EXPECT_EQ(refused.refusal, SongRefusal::NotSmf);
  EXPECT_TRUE(refused.plans.empty());
  EXPECT_EQ(refused.bytes, notASong);
}

TEST(SongWriterTest, ARefusedSetIsNoMessage) {
  Bytes song = Song(0, 480, {"00 FF 2F 00"});
  // Planning with a set that holds no message is refused like an empty message, with no edit.
  TuningSet refused;  // as BuildTuningSet leaves a refused set: no message
  SongPlan plan = PlanSongTuningSet(song.data(), song.size(), GS, refused);
  EXPECT_EQ(plan.refusal, SongRefusal::NoMessage);
  EXPECT_TRUE(plan.edits.empty());
}

// ---- The words of a plan

TEST(SongWordsTest, TheScaleTuningOfAPlanInWords) {
  SongPlan plan;
  plan.dialect = GS;
  EXPECT_EQ(SongScaleText(plan), "");  // a master tune alone
  const struct {
    int dialect, messages, replaced, unchanged, inserted;
    std::uint64_t first, last;
    const char* text;
  } cases[] = {
      {GS, 15, 0, 0, 15, 68, 348,
       "GS scale tuning, 15 messages: inserted in track 2 from tick 68 to tick 348"},
      {XG, 12, 12, 0, 0, 0, 0, "XG scale tuning, 12 messages: replaced where they were"},
      {GM2, 1, 1, 1, 0, 0, 0, "MTS scale tuning, 1 message: already in the song, unchanged"},
      {GM2, 1, 0, 0, 1, 60, 60, "MTS scale tuning, 1 message: inserted in track 2 at tick 60"},
      {GS, 15, 5, 2, 10, 10, 20,
       "GS scale tuning, 15 messages: 2 already in the song, 3 replaced where they were, 10 inserted in "
       "track 2 "
       "from tick 10 to tick 20"},
  };
  // Unchanged messages are counted within replaced. In the last case 5 replaced with 2 unchanged
  // reads as 2 already in the song and 3 replaced, and 10 inserted completes the 15. No insertion
  // means no track or tick is named. Equal first and last ticks read as a single tick, and GM2 is
  // worded as MTS.
  for (const auto& c : cases) {
    plan.dialect = c.dialect;
    plan.scaleMessages = c.messages;
    plan.scaleReplaced = c.replaced;
    plan.scaleUnchanged = c.unchanged;
    plan.scaleInserted = c.inserted;
    plan.scaleTrack = 2;
    plan.scaleFirstTick = c.first;
    plan.scaleLastTick = c.last;
    EXPECT_EQ(SongScaleText(plan), c.text);
  }
}

// At tick 0 the song holds an XG scale tuning, a GS one for part 10, a 2-byte MTS one for channels
// 1–2 and an XG master tune. Then come a note at tick 40 (28) and the part 1 GS tuning at 41. Each
// of those messages gets its own text. The note at 40 comes before the 48 ticks of 50 ms, so the
// tune and both scale messages go at its tick, and that gives two more texts.
TEST(SongWordsTest, EveryNoteInWords) {
  Bytes song =
      Song(0, 480,
           {WithSet("00 RESET | 00 F0 08 43 10 4C 08 00 41 41 F7 | "
                    "00 F0 15 41 10 42 12 40 10 40 41 40 40 40 40 40 40 40 40 40 40 40 6F F7 | "
                    "00 F0 20 7F 7F 08 09 00 00 03 40 00 40 00 40 00 40 00 40 00 40 00 40 00 40 00 40 "
                    "00 40 00 40 00 40 00 F7 | 00 F0 0B 43 10 4C 00 00 00 00 04 00 00 F7 | "
                    "28 90 3C 64 | 01 ST1 | 00 FF 2F 00")});
  SongPlan plan = PlanSongTuningSet(song.data(), song.size(), GS, SetOf(GS, 0x0003));
  EXPECT_EQ(
      SongNoteTexts(plan),
      (std::vector<std::string>{
          "the XG scale tuning of part 1 in track 1 at tick 0 is left as it is (another dialect)",
          "the GS scale tuning of part 10 in track 1 at tick 0 is left as it is (not one the set writes)",
          "the MTS scale tuning of channels 1,2 in track 1 at tick 0 is left as it is (another dialect)",
          "the XG master tune in track 1 at tick 0 is left as it is (another dialect)",
          "the GS scale tuning of part 1 in track 1 at tick 41 is left as it is (after the first note)",
          "the first note (track 1 at tick 40) comes less than 50 ms after the reset: the tune is at the "
          "note's tick, and a module may not be retuned in time",
          "the first note (track 1 at tick 40) comes too soon for the whole set: 2 messages of scale tuning "
          "are at its tick, before it, and a module may not be retuned in time",
      }));
  // 442 Hz rounds to 7.9 cents for GS, and the text gives both the cents and the frequency those
  // cents stand for.
  CommittedTune tune = TuneOfValue(FromHertz, 442.0, GS);
  EXPECT_EQ(SongPlanText(tune, plan),
            "GS master tune 7.9 cents (442.012404 Hz) inserted in track 1 at tick 40, after GS Reset");
  EXPECT_EQ(SongScaleText(plan), "GS scale tuning, 2 messages: inserted in track 1 at tick 40");
}

}  // namespace
