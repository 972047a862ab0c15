/*
 * Checks the SMF building layer end to end: variable-length quantities, division kinds,
 * SmfSequence tracks whose events store absolute ticks, and Serialize, which turns those ticks
 * back into deltas and may drop repeated channel status bytes. Helpers at the top compare buffers
 * as byte vectors, and SerializeBytes checks the size Serialize returns against both the buffer
 * and TotalSize on every call. The later tests build single-track images of SysEx messages, of
 * tuning sets and of the global TuneMessage. TuneSmfTest saves that global before each test and
 * restores it afterwards, so no test sees another's message.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "engine/pitch.h"
#include "engine/tune.h"
#include "engine/tune_message.h"
#include "files/byte_buffer.h"
#include "smf/smf_reader.h"
#include "smf/smf_sequence.h"
#include "smf/tune_smf.h"
#include "smf/var_len.h"
#include "tests/core/hex_bytes.h"
#include "tests/core/var_len_cases.h"

namespace {

// Copies only the first Size() bytes, so spare capacity never shows in a comparison.
Bytes Contents(const ByteBuffer& buffer) { return Bytes(buffer.Data(), buffer.Data() + buffer.Size()); }

// The first hex byte becomes the status and the rest the data, so the text must hold at least one
// byte, since bytes[0] is read unchecked.
void AppendHex(SmfTrack& track, std::uint32_t delta, const std::string& text) {
  Bytes bytes = Hex(text);
  AppendEventBytes(track, delta, bytes[0], bytes.data() + 1, static_cast<std::uint32_t>(bytes.size() - 1));
}

// Every serialisation made through here also checks two things: Serialize's returned size equals
// the bytes written, and TotalSize predicts the same count without writing anything.
Bytes SerializeBytes(const SmfSequence& sequence, bool runningStatus) {
  ByteBuffer out;
  std::uint32_t size = Serialize(out, sequence, runningStatus);
  EXPECT_EQ(size, out.Size());
  EXPECT_EQ(size, TotalSize(sequence, runningStatus, nullptr));
  return Contents(out);
}

// The track chunks of an image, without the 14-byte header.
Bytes TrackPart(const Bytes& image) { return Bytes(image.begin() + 14, image.end()); }

// ---- Variable-length quantities

TEST(VarLenTest, EncodesTable) {
  // For each table entry the encoding must match byte for byte. It must also fill the buffer
  // exactly, with capacity equal to size, and have the length VarLenSize reports.
  for (const VarLenCase& c : VarLenCases) {
    ByteBuffer buffer;
    EncodeVarLen(buffer, c.value);
    EXPECT_EQ(Hex(c.bytes), Contents(buffer)) << std::hex << c.value;
    EXPECT_EQ(buffer.Size(), buffer.Capacity()) << std::hex << c.value;
    EXPECT_EQ(static_cast<int>(buffer.Size()), VarLenSize(c.value)) << std::hex << c.value;
  }
}

// EncodeVarLen discards prior content, so six bytes of EE become just 81 00. 0x80 is 1 × 128 + 0,
// which gives the group 1 with its continuation bit (81), then 00.
TEST(VarLenTest, EncodeReplacesContent) {
  ByteBuffer buffer;
  buffer.Resize(6);
  std::memset(buffer.Data(), 0xEE, 6);
  EncodeVarLen(buffer, 0x80);
  EXPECT_EQ(Hex("81 00"), Contents(buffer));
}

// AppendVarLen writes from position onward, overwriting what is there, grows the buffer only as
// far as needed, and moves position past what it wrote. 0x4000 is 1 × 128 × 128, so its groups 1,
// 0, 0 give 81 80 00 at bytes 1 to 3, and the final capacity of 5 shows the growth is exact.
TEST(VarLenTest, AppendWritesAtPositionAndAdvances) {
  ByteBuffer buffer;
  buffer.Resize(3);
  std::memcpy(buffer.Data(), "\x11\x22\x33", 3);
  std::uint32_t position = 1;
  AppendVarLen(buffer, position, 0x4000);  // overwrites 22 33, then grows by one byte
  EXPECT_EQ(4u, position);
  EXPECT_EQ(Hex("11 81 80 00"), Contents(buffer));
  AppendVarLen(buffer, position, 0x7F);
  EXPECT_EQ(5u, position);
  EXPECT_EQ(Hex("11 81 80 00 7F"), Contents(buffer));
  EXPECT_EQ(5u, buffer.Capacity());
}

// ---- Divisions

TEST(DivisionTest, KindTable) {
  // Any value with the top bit clear is kind 0, whatever its size. With the top bit set only the
  // high byte decides, so E800 and E850 share kind 1, while every high byte here other than E8,
  // E7, E3 and E2 (E9, E1, E0, FF, 80, E6) gives kind 5.
  const struct {
    std::uint16_t value;
    int kind;
  } cases[] = {{0x0000, 0}, {0x0078, 0}, {0x7FFF, 0}, {0xE800, 1}, {0xE850, 1}, {0xE728, 2}, {0xE300, 3},
               {0xE200, 4}, {0xE1FF, 5}, {0xE900, 5}, {0xE000, 5}, {0xFF00, 5}, {0x8000, 5}, {0xE600, 5}};
  for (const auto& c : cases) EXPECT_EQ(c.kind, DivisionKind(c.value)) << std::hex << c.value;
}

// A refused division (0xE000, kind 5 in the table above) returns false and leaves the last
// accepted one in place.
TEST(DivisionTest, SetDivisionAcceptsValidAndRefusesInvalid) {
  SmfSequence sequence;
  EXPECT_TRUE(sequence.SetDivision(0x0078));
  EXPECT_EQ(0x0078, sequence.division);
  EXPECT_TRUE(sequence.SetDivision(0xE728));
  EXPECT_EQ(0xE728, sequence.division);
  EXPECT_FALSE(sequence.SetDivision(0xE000));
  EXPECT_EQ(0xE728, sequence.division);
}

// ---- Sequence and events

TEST(SmfSequenceTest, NewSequenceIsEmpty) {
  SmfSequence sequence;
  EXPECT_EQ(0, sequence.format);
  EXPECT_EQ(0, sequence.division);
  EXPECT_TRUE(sequence.tracks.empty());
}

// AppendEvent and AppendEventBytes take a delta but store an absolute tick, the previous event's
// tick plus the delta: 10, then 10 + 5 = 15, then 15 + 0 = 15. Each event's buffer holds the
// status byte followed by the data, sized exactly.
TEST(SmfSequenceTest, AppendAccumulatesTicksAndStoresStatusThenData) {
  SmfSequence sequence;
  SmfTrack& track = sequence.AddTrack();
  ByteBuffer data;
  data.Resize(2);
  std::memcpy(data.Data(), "\x3C\x64", 2);
  AppendEvent(track, 10, 0x90, data);
  AppendEventBytes(track, 5, 0x80, data.Data(), 2);
  AppendEventBytes(track, 0, 0xFF, reinterpret_cast<const unsigned char*>("\x2F\x00"), 2);
  ASSERT_EQ(3u, track.events.size());
  EXPECT_EQ(10, track.events[0].tick);
  EXPECT_EQ(15, track.events[1].tick);
  EXPECT_EQ(15, track.events[2].tick);
  EXPECT_EQ(Hex("90 3C 64"), Contents(track.events[0].bytes));
  EXPECT_EQ(Hex("80 3C 64"), Contents(track.events[1].bytes));
  EXPECT_EQ(3u, track.events[1].bytes.Capacity());
  EXPECT_EQ(Hex("FF 2F 00"), Contents(track.events[2].bytes));
}

// The reference from the first AddTrack is used after 100 more tracks are added, so this passes
// only if adding tracks never moves the existing ones.
TEST(SmfSequenceTest, TrackReferencesSurviveLaterTracks) {
  SmfSequence sequence;
  SmfTrack& first = sequence.AddTrack();
  for (int i = 0; i < 100; ++i) sequence.AddTrack();
  AppendHex(first, 0, "90 3C 64");
  EXPECT_EQ(1u, sequence.tracks.front().events.size());
  EXPECT_EQ(101u, sequence.tracks.size());
}

// ---- Serialisation

class WorkedExampleTest : public ::testing::Test {
 protected:
  // One track at division 96 with events at ticks 0, 96 and 200 (96 + 104), so the serialised
  // deltas are 00, 60 and 68, one byte each.
  void SetUp() override {
    sequence.format = 1;
    ASSERT_TRUE(sequence.SetDivision(96));
    SmfTrack& track = sequence.AddTrack();
    AppendHex(track, 0, "90 3C 64");
    AppendHex(track, 96, "90 3C 00");
    AppendHex(track, 104, "FF 2F 00");
  }
  SmfSequence sequence;
};

// The second event repeats status 90, so with running status it is written as 60 3C 00. The track
// body is 4 + 3 + 4 = 11 bytes (0B).
TEST_F(WorkedExampleTest, RunningStatusOn) {
  EXPECT_EQ(Hex("4D 54 68 64 00 00 00 06 00 01 00 01 00 60 4D 54 72 6B 00 00 00 0B "
                "00 90 3C 64 60 3C 00 68 FF 2F 00"),
            SerializeBytes(sequence, true));
}

// Without running status the 90 is written again and the body grows to 12 bytes (0C).
TEST_F(WorkedExampleTest, RunningStatusOff) {
  EXPECT_EQ(Hex("4D 54 68 64 00 00 00 06 00 01 00 01 00 60 4D 54 72 6B 00 00 00 0C "
                "00 90 3C 64 60 90 3C 00 68 FF 2F 00"),
            SerializeBytes(sequence, false));
}

// The 100 bytes of AA are discarded whole, not partly overwritten. 14 header bytes, 8 chunk bytes
// and 11 body bytes make exactly 33, both the size and the capacity, and the last byte is the 00
// that ends End of Track.
TEST_F(WorkedExampleTest, OutputIsReplacedAndAllocatedExactly) {
  ByteBuffer out;
  out.Resize(100);
  std::memset(out.Data(), 0xAA, 100);
  EXPECT_EQ(33u, Serialize(out, sequence, true));
  EXPECT_EQ(33u, out.Size());
  EXPECT_EQ(33u, out.Capacity());
  EXPECT_EQ(0x4D, out.Data()[0]);
  EXPECT_EQ(0x00, out.Data()[32]);
}

// With no tracks the image is the 14-byte header alone, with track count 00 00. Format 2 and the
// SMPTE division are written as given.
TEST(SerializeTest, NoTracksGivesHeaderAlone) {
  SmfSequence sequence;
  sequence.format = 2;
  sequence.SetDivision(0xE728);
  EXPECT_EQ(Hex("4D 54 68 64 00 00 00 06 00 02 00 00 E7 28"), SerializeBytes(sequence, true));
}

// A track with no events still costs its 8-byte chunk header, with length zero. Byte 11 is the low
// byte of the header's track count.
TEST(SerializeTest, EmptyTrackIsEightBytes) {
  SmfSequence sequence;
  SmfTrack& track = sequence.AddTrack();
  EXPECT_EQ(8u, TrackSize(track, true));
  Bytes image = SerializeBytes(sequence, true);
  ASSERT_EQ(22u, image.size());
  EXPECT_EQ(0x01, image[11]);
  EXPECT_EQ(Hex("4D 54 72 6B 00 00 00 00"), TrackPart(image));
}

// A tick equal to the previous event's gives delta 00. Status 80 differs from 90, so it is kept
// even with running status on.
TEST(SerializeTest, SameTickGivesDeltaZero) {
  SmfSequence sequence;
  SmfTrack& track = sequence.AddTrack();
  AppendHex(track, 7, "90 3C 64");
  AppendHex(track, 0, "80 3C 00");
  EXPECT_EQ(Hex("4D 54 72 6B 00 00 00 08 07 90 3C 64 00 80 3C 00"),
            TrackPart(SerializeBytes(sequence, true)));
}

// 0x0FFFFFFF is 28 one bits, four groups of seven, so the delta is FF FF FF 7F and the body 4 + 3
// = 7 bytes.
TEST(SerializeTest, LargestDeltaTakesFourBytes) {
  SmfSequence sequence;
  SmfTrack& track = sequence.AddTrack();
  AppendHex(track, 0x0FFFFFFF, "FF 2F 00");
  EXPECT_EQ(Hex("4D 54 72 6B 00 00 00 07 FF FF FF 7F FF 2F 00"), TrackPart(SerializeBytes(sequence, true)));
}

// Running status starts afresh in each track: the second track's first event keeps its 90, though
// the first track ended on the same status.
TEST(SerializeTest, FirstEventOfEveryTrackKeepsItsStatus) {
  SmfSequence sequence;
  sequence.format = 1;
  AppendHex(sequence.AddTrack(), 0, "90 3C 64");
  AppendHex(sequence.AddTrack(), 0, "90 3E 64");
  EXPECT_EQ(Hex("4D 54 72 6B 00 00 00 04 00 90 3C 64 4D 54 72 6B 00 00 00 04 00 90 3E 64"),
            TrackPart(SerializeBytes(sequence, true)));
}

// Two channel events of the same status around an event in between; the expected track body with
// running status on.
struct RunCase {
  // Hex of the event placed between the two notes; empty means none.
  const char* between;
  // The expected events after the 8-byte chunk header.
  const char* body;
};

TEST(SerializeTest, RunningStatusAppliesOnlyToRepeatedChannelStatus) {
  const RunCase cases[] = {
      {"", "00 90 3C 64 00 3C 00"},                                     // plain run
      {"F0 03 7E 7F F7", "00 90 3C 64 00 F0 03 7E 7F F7 00 90 3C 00"},  // SysEx breaks the run
      {"FF 01 01 41", "00 90 3C 64 00 FF 01 01 41 00 90 3C 00"},        // meta breaks the run
      {"80 3C 00", "00 90 3C 64 00 80 3C 00 00 90 3C 00"},              // another channel status
  };
  for (const RunCase& c : cases) {
    SmfSequence sequence;
    SmfTrack& track = sequence.AddTrack();
    AppendHex(track, 0, "90 3C 64");
    // An empty between is skipped rather than passed to AppendHex, which needs at least one byte.
    if (*c.between != '\0') AppendHex(track, 0, c.between);
    AppendHex(track, 0, "90 3C 00");
    Bytes body = TrackPart(SerializeBytes(sequence, true));
    // Drops the MTrk id and length so that only the events are compared; TrackSize below counts
    // those 8 bytes again.
    body.erase(body.begin(), body.begin() + 8);
    EXPECT_EQ(Hex(c.body), body) << c.between;
    EXPECT_EQ(Hex(c.body).size() + 8, TrackSize(track, true)) << c.between;
  }
}

// For F0, F7, FF and F8 the status is written each time. Two identical events in a row therefore
// give the same size and the same bytes in both modes.
TEST(SerializeTest, StatusBytesFromF0UpAreNeverDropped) {
  for (const char* event : {"F0 01 F7", "F7 01 00", "FF 2F 00", "F8"}) {
    SmfSequence sequence;
    SmfTrack& track = sequence.AddTrack();
    AppendHex(track, 0, event);
    AppendHex(track, 0, event);
    EXPECT_EQ(TrackSize(track, false), TrackSize(track, true)) << event;
    EXPECT_EQ(SerializeBytes(sequence, false), SerializeBytes(sequence, true)) << event;
  }
}

TEST(SerializeTest, TotalSizeListsEveryTrack) {
  SmfSequence sequence;
  sequence.format = 1;
  AppendHex(sequence.AddTrack(), 0, "FF 2F 00");  // 8 + 4
  sequence.AddTrack();                            // 8
  SmfTrack& third = sequence.AddTrack();          // 8 + 3 + 3 (4 with running status off) + 6
  AppendHex(third, 0, "C0 05");
  AppendHex(third, 0x80, "C0 06");
  AppendHex(third, 0x4000, "FF 2F 00");

  // The list starts with five stale values to show that TotalSize replaces it with exactly one
  // size per track, neither appending nor overwriting in part.
  std::vector<std::uint32_t> sizes = {99, 98, 97, 96, 95};
  EXPECT_EQ(14u + 12 + 8 + 20, TotalSize(sequence, true, &sizes));
  EXPECT_EQ((std::vector<std::uint32_t>{12, 8, 20}), sizes);
  // Only the third track changes with running status off: its repeated C0 costs one byte more, so
  // 20 becomes 21.
  EXPECT_EQ(14u + 12 + 8 + 21, TotalSize(sequence, false, &sizes));
  EXPECT_EQ((std::vector<std::uint32_t>{12, 8, 21}), sizes);
  // A null list is accepted; only the total is returned.
  EXPECT_EQ(14u + 12 + 8 + 20, TotalSize(sequence, true, nullptr));
}

// ---- The SMF image of given messages

Bytes ImageOf(const std::vector<Bytes>& messages, const std::vector<std::uint32_t>& deltas) {
  // Each TimedSysex points into the caller's vectors, which outlive the call. deltas must hold at
  // least as many entries as messages.
  std::vector<TimedSysex> timed;
  for (std::size_t i = 0; i < messages.size(); ++i)
    timed.push_back(TimedSysex{messages[i].data(), messages[i].size(), deltas[i]});
  return TuneSmfImage(timed);
}

// Each SysEx is written as its delta, F0, the length of the bytes after F0, then those bytes. 200
// is 1 × 128 + 72, so its delta is 81 48, and 0x4000 gives 81 80 00. The events of 10, 15 and 18
// bytes plus 4 for End of Track add up to 47 (2F), under a format 0 header with division 0x78,
// that is 120.
TEST(TuneSmfImage, EachMessageAfterItsDeltaTime) {
  Bytes gm2 = Hex("F0 7F 7F 04 03 00 40 F7");
  Bytes xg = Hex("F0 43 10 4C 00 00 00 00 04 00 00 F7");
  Bytes gs = Hex("F0 41 10 42 12 40 00 00 00 04 00 00 3C F7");
  EXPECT_EQ(Hex("4D 54 68 64 00 00 00 06 00 00 00 01 00 78 4D 54 72 6B 00 00 00 2F "
                "00 F0 07 7F 7F 04 03 00 40 F7 | 81 48 F0 0B 43 10 4C 00 00 00 00 04 00 00 F7 | "
                "81 80 00 F0 0D 41 10 42 12 40 00 00 00 04 00 00 3C F7 | 00 FF 2F 00"),
            ImageOf({gm2, xg, gs}, {0, 200, 0x4000}));
  // All at tick 0: the bytes of the window's save of the same messages one after another.
  EXPECT_EQ(Hex("4D 54 68 64 00 00 00 06 00 00 00 01 00 78 4D 54 72 6B 00 00 00 1C "
                "00 F0 07 7F 7F 04 03 00 40 F7 00 F0 0B 43 10 4C 00 00 00 00 04 00 00 F7 00 FF 2F 00"),
            ImageOf({gm2, xg}, {0, 0}));
  // With no messages only End of Track is left, a body of 4 bytes.
  EXPECT_EQ(Hex("4D 54 68 64 00 00 00 06 00 00 00 01 00 78 4D 54 72 6B 00 00 00 04 00 FF 2F 00"),
            ImageOf({}, {}));
}

// SysexAtTickZero splits the run after each F7 without copying, as the results point into run. The
// three bytes after the last F7 are dropped, and a run cut before its first F7 (7 bytes) gives no
// message at all.
TEST(TuneSmfImage, SysexAtTickZeroEndsAMessageAtEveryF7) {
  Bytes run = Hex("F0 7F 7F 04 03 00 40 F7 F0 43 10 4C 00 00 00 00 04 00 00 F7 F0 41 10");
  std::vector<TimedSysex> messages = SysexAtTickZero(run.data(), run.size());
  ASSERT_EQ(2u, messages.size());
  EXPECT_EQ(run.data(), messages[0].bytes);
  EXPECT_EQ(8u, messages[0].length);
  EXPECT_EQ(run.data() + 8, messages[1].bytes);
  EXPECT_EQ(12u, messages[1].length);
  // Both deltas are unsigned, so a zero sum means each is zero.
  EXPECT_EQ(0u, messages[0].delta + messages[1].delta);
  EXPECT_TRUE(SysexAtTickZero(run.data(), 7).empty());
}

// ---- The SMF image of the tune message

TEST(TuneSmfImage, ImagesOfThe440HertzMessages) {
  const struct {
    const char* message;
    const char* image;
  } cases[] = {
      {"F0 41 10 42 12 40 00 00 00 04 00 00 3C F7",
       "4D 54 68 64 00 00 00 06 00 00 00 01 00 78 4D 54 72 6B 00 00 00 14 00 F0 0D 41 10 42 12 40 00 00 00 "
       "04 "
       "00 00 3C F7 00 FF 2F 00"},
      {"F0 43 10 4C 00 00 00 00 04 00 00 F7",
       "4D 54 68 64 00 00 00 06 00 00 00 01 00 78 4D 54 72 6B 00 00 00 12 00 F0 0B 43 10 4C 00 00 00 00 04 "
       "00 "
       "00 F7 00 FF 2F 00"},
      {"F0 7F 7F 04 03 00 40 F7",
       "4D 54 68 64 00 00 00 06 00 00 00 01 00 78 4D 54 72 6B 00 00 00 0E 00 F0 07 7F 7F 04 03 00 40 F7 00 "
       "FF "
       "2F 00"},
  };
  for (const auto& c : cases) {
    Bytes message = Hex(c.message);
    Bytes image = ImageOf({message}, {0});
    // For a message under 128 bytes the image adds 28 bytes: 14 for the header, 8 for the chunk, a
    // delta byte and a length byte for the event, and 4 for End of Track.
    EXPECT_EQ(message.size() + 28, image.size()) << c.message;
    EXPECT_EQ(Hex(c.image), image) << c.message;
  }
}

// ---- The SMF image of a tuning set

TuningSet SetOf(int format, const NoteOffsets& offsets, PartMask parts, int gapMs = DialectGaps) {
  // Master cents is fixed at 0, so only the offsets, parts and gap vary. A refusal is reported
  // with its reason, but the set is returned anyway.
  TuningRequest request;
  request.format = format;
  request.masterCents = 0.0;
  request.offsets = offsets;
  request.parts = parts;
  request.gapMs = gapMs;
  TuningSet set = BuildTuningSet(request);
  EXPECT_EQ(set.refusal, TuningRefusal::None) << set.reason;
  return set;
}

// With no offsets on the request, each format's set gives exactly the image of its master tune
// message alone at tick 0.
TEST(TuningSetSmfImage, EqualTemperamentGivesTheMasterTunesOwnFile) {
  for (int format = 0; format < MidiFormatCount; ++format) {
    CommittedTune tune = TuneOfValue(FromCents, 7.9, format);
    TuningRequest request;
    request.format = format;
    request.masterCents = tune.cents;
    Bytes image = TuningSetSmfImage(BuildTuningSet(request));
    EXPECT_EQ(image, ImageOf({Bytes(tune.message, tune.message + tune.messageLength)}, {0})) << format;
  }
}

TEST(TuningSetSmfImage, MessagesSpacedByTheGapOfTheOneBefore) {
  // GS at 0 cents, C one cent high on parts 1 and 10: 20 ms after each message are 5 ticks at 120 a quarter.
  EXPECT_EQ(Hex("4D 54 68 64 00 00 00 06 00 00 00 01 00 78 4D 54 72 6B 00 00 00 44 "
                "00 F0 0D 41 10 42 12 40 00 00 00 04 00 00 3C F7 | "
                "05 F0 15 41 10 42 12 40 11 40 41 40 40 40 40 40 40 40 40 40 40 40 6E F7 | "
                "05 F0 15 41 10 42 12 40 10 40 41 40 40 40 40 40 40 40 40 40 40 40 6F F7 | 00 FF 2F 00"),
            TuningSetSmfImage(SetOf(GS, NoteOffsets{{1.0}}, 0x0201)));

  // XG, one part: the master tune and twelve notes, 5 ms (2 ticks) apart; read back event by event.
  TuningSet xg = SetOf(XG, NoteOffsets{{3, -2, 1, 0, 4, -5, 6, -7, 8, -9, 10, -11}}, 0x0004);
  // One master tune plus one message for each of the twelve notes.
  ASSERT_EQ(xg.messages.size(), 13u);
  Bytes image = TuningSetSmfImage(xg);
  SmfReading reading;
  // Reads the image back with ReadSmf, so ticks and payloads can be checked event by event instead
  // of as one long hex string.
  ASSERT_TRUE(ReadSmf(image.data(), image.size(), reading));
  ASSERT_EQ(reading.events.size(), 14u);
  for (std::size_t i = 0; i < xg.messages.size(); ++i) {
    const SmfEventView& event = reading.events[i];
    const TuningMessage& m = xg.messages[i];
    EXPECT_EQ(event.tick, 2u * i) << i;
    // The event's data runs from dataOffset to end, so the set's message is compared from the byte
    // after its F0.
    EXPECT_EQ(Bytes(image.begin() + event.dataOffset, image.begin() + event.end),
              Bytes(xg.bytes.begin() + m.offset + 1, xg.bytes.begin() + m.offset + m.length))
        << i;
  }
  EXPECT_EQ(reading.events[13].metaType, 0x2F);
  EXPECT_EQ(reading.events[13].tick, 24u);  // End of Track right after the last message

  // A gap of the caller's: 0 puts every message at tick 0, a second is 240 ticks (81 70).
  TuningSet together = SetOf(GM2, NoteOffsets{{0, 1}}, AllParts, 0);
  Bytes all = TuningSetSmfImage(together);
  EXPECT_EQ(all, ImageOf({Bytes(together.bytes.begin(), together.bytes.begin() + 8),
                          Bytes(together.bytes.begin() + 8, together.bytes.end())},
                         {0, 0}));
  // A gap of 1000 ms puts the second message 240 ticks later; 240 is 1 × 128 + 112, hence 81 70.
  TuningSet apart = SetOf(GM2, NoteOffsets{{0, 1}}, AllParts, 1000);
  EXPECT_EQ(TuningSetSmfImage(apart), ImageOf({Bytes(apart.bytes.begin(), apart.bytes.begin() + 8),
                                               Bytes(apart.bytes.begin() + 8, apart.bytes.end())},
                                              {0, 240}));
}

// The window's save builds the image of TuneMessage, whatever it holds.
class TuneSmfTest : public ::testing::Test {
 protected:
  // BuildSmfImage reads the global TuneMessage. Saving it here and restoring it in TearDown keeps
  // one test's message from reaching the next.
  void SetUp() override { saved = TuneMessage; }
  void TearDown() override { TuneMessage = saved; }

  // Copies the bytes and sets the length, the two fields BuildSmfImage reads.
  static void SetMessage(const std::string& hex) {
    Bytes bytes = Hex(hex);
    std::memcpy(TuneMessage.bytes, bytes.data(), bytes.size());
    TuneMessage.length = static_cast<std::int32_t>(bytes.size());
  }

  // Besides returning the bytes, checks that BuildSmfImage's returned size equals the buffer's.
  static Bytes Image() {
    ByteBuffer image;
    std::uint32_t size = BuildSmfImage(image);
    EXPECT_EQ(size, image.Size());
    return Contents(image);
  }

  TuneMessageBuffer saved;
};

// A zero length gives an image with End of Track alone.
TEST_F(TuneSmfTest, EmptyMessageGivesEndOfTrackOnly) {
  TuneMessage.length = 0;
  EXPECT_EQ(Hex("4D 54 68 64 00 00 00 06 00 00 00 01 00 78 4D 54 72 6B 00 00 00 04 00 FF 2F 00"), Image());
}

// The global message is split at each F7, as SysexAtTickZero splits a run. That gives two events
// at tick 0 and drops the trailing F0 41 10, the same bytes as ImageOf at tick 0.
TEST_F(TuneSmfTest, TwoMessagesGiveTwoEventsAndTrailingBytesAreDropped) {
  SetMessage("F0 7F 7F 04 03 00 40 F7 F0 43 10 4C 00 00 00 00 04 00 00 F7 F0 41 10");
  EXPECT_EQ(Hex("4D 54 68 64 00 00 00 06 00 00 00 01 00 78 4D 54 72 6B 00 00 00 1C "
                "00 F0 07 7F 7F 04 03 00 40 F7 00 F0 0B 43 10 4C 00 00 00 00 04 00 00 F7 00 FF 2F 00"),
            Image());
}

// The 500-byte buffer is replaced by exactly 36 bytes: the 8-byte message plus 28.
TEST_F(TuneSmfTest, ReplacesPreviousImage) {
  SetMessage("F0 7F 7F 04 03 00 40 F7");
  ByteBuffer image;
  image.Resize(500);
  EXPECT_EQ(36u, BuildSmfImage(image));
  EXPECT_EQ(36u, image.Size());
  EXPECT_EQ(36u, image.Capacity());
  EXPECT_EQ(Hex("4D 54 68 64 00 00 00 06 00 00 00 01 00 78 4D 54 72 6B 00 00 00 0E "
                "00 F0 07 7F 7F 04 03 00 40 F7 00 FF 2F 00"),
            Contents(image));
}

}  // namespace
