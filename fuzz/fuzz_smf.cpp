// Builds sequences from arbitrary bytes and checks that the image agrees with the computed sizes and
// parses back into exactly the chunks it claims.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "files/byte_buffer.h"
#include "smf/smf_sequence.h"
#include "smf/var_len.h"

namespace {

// Hands out input bytes in order and yields 0 past the end, so a short input still builds a whole
// sequence.
struct Reader {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at;

  bool Done() const { return at >= size; }
  std::uint8_t Byte() { return at < size ? data[at++] : 0; }
  // Four bytes, big-endian.
  std::uint32_t Word() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = (value << 8) | Byte();
    return value;
  }
};

void Check(bool condition) {
  if (!condition) std::abort();
}

// Big-endian, the byte order of SMF chunk headers.
std::uint32_t ReadU32(const ByteBuffer& image, std::uint32_t at) {
  const unsigned char* p = image.Data() + at;
  return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
         (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}

std::uint32_t ReadU16(const ByteBuffer& image, std::uint32_t at) {
  return (static_cast<std::uint32_t>(image.Data()[at]) << 8) | image.Data()[at + 1];
}

// Small deltas are common in real files; large ones exercise the longer quantities.
std::uint32_t ReadDelta(Reader& in) {
  // The low two bits pick the width: kind 0x06 gives 2, so two bytes follow.
  std::uint8_t kind = in.Byte();
  switch (kind & 3) {
    case 0:
      return 0;
    case 1:
      return in.Byte();
    case 2:
      return (static_cast<std::uint32_t>(in.Byte()) << 8) | in.Byte();
    default:
      // 0x0FFFFFFF is the largest value a four-byte variable-length quantity holds.
      return in.Word() & 0x0FFFFFFFu;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader in = {data, size, 0};
  SmfSequence sequence;
  // Bit 0 turns on running status; bits 1 and 2 give a format from 0 to 3.
  std::uint8_t flags = in.Byte();
  bool runningStatus = (flags & 1) != 0;
  sequence.format = static_cast<std::uint16_t>(flags >> 1 & 3);
  std::uint16_t division = static_cast<std::uint16_t>(in.Byte() << 8 | in.Byte());
  bool accepted = sequence.SetDivision(division);
  // A refused division must leave division at 0.
  Check(accepted == (DivisionKind(division) != 5));
  Check(sequence.division == (accepted ? division : 0));
  // Zero to four tracks.
  int trackCount = in.Byte() % 5;

  std::vector<unsigned char> eventData;
  for (int t = 0; t < trackCount; ++t) {
    SmfTrack& track = sequence.AddTrack();
    // Once the input is spent, the remaining tracks stay empty.
    int eventCount = in.Done() ? 0 : in.Byte() % 32;
    // Keep the absolute ticks within 31 bits so that they never decrease.
    std::uint32_t tick = 0;
    for (int e = 0; e < eventCount && !in.Done(); ++e) {
      std::uint32_t delta = ReadDelta(in);
      // Dropping an overflowing delta keeps tick within 31 bits, so the int32 comparison below
      // holds: tick 0x7FFFFFF0 with delta 0x20 takes delta 0.
      if (tick + delta > 0x7FFFFFFFu) delta = 0;
      tick += delta;
      unsigned char status = in.Byte();
      // Zero to seven data bytes; the stored event also holds the status byte, hence length + 1.
      std::size_t length = in.Byte() % 8;
      eventData.clear();
      for (std::size_t i = 0; i < length; ++i) eventData.push_back(in.Byte());
      AppendEventBytes(track, delta, status, eventData.data(), static_cast<std::uint32_t>(eventData.size()));
      Check(track.events.back().tick == static_cast<std::int32_t>(tick));
      Check(track.events.back().bytes.Size() == length + 1);
    }
  }

  // The vector is pre-filled so the check proves TotalSize leaves exactly one entry per track.
  std::vector<std::uint32_t> sizes = {1, 2, 3};
  std::uint32_t total = TotalSize(sequence, runningStatus, &sizes);
  Check(sizes.size() == sequence.tracks.size());
  // The header chunk is 14 bytes: an 8-byte chunk header and 6 data bytes.
  std::uint32_t sum = 14;
  for (std::size_t t = 0; t < sizes.size(); ++t) {
    Check(sizes[t] == TrackSize(sequence.tracks[t], runningStatus));
    // Running status can only shorten a track.
    Check(sizes[t] <= TrackSize(sequence.tracks[t], false));
    sum += sizes[t];
  }
  Check(sum == total);

  ByteBuffer out;
  std::uint32_t written = Serialize(out, sequence, runningStatus);
  Check(written == total);
  Check(out.Size() == total);
  // The buffer must hold no spare capacity beyond the image.
  Check(out.Capacity() == total);

  // Header chunk.
  Check(ReadU32(out, 0) == 0x4D546864u);
  Check(ReadU32(out, 4) == 6);
  Check(ReadU16(out, 8) == sequence.format);
  Check(ReadU16(out, 10) == sequence.tracks.size());
  Check(ReadU16(out, 12) == sequence.division);

  // Track chunks cover the rest exactly; the first event of each track carries its status byte.
  std::uint32_t at = 14;
  for (std::size_t t = 0; t < sequence.tracks.size(); ++t) {
    Check(at + 8 <= out.Size());
    Check(ReadU32(out, at) == 0x4D54726Bu);
    std::uint32_t length = ReadU32(out, at + 4);
    // The chunk length excludes the 8-byte chunk header.
    Check(length == sizes[t] - 8);
    Check(at + 8 + length <= out.Size());
    const SmfTrack& track = sequence.tracks[t];
    if (!track.events.empty()) {
      // The first delta equals the absolute tick, because each track starts at tick 0.
      std::uint32_t delta = static_cast<std::uint32_t>(track.events[0].tick);
      std::uint32_t body = at + 8 + static_cast<std::uint32_t>(VarLenSize(delta));
      // The first event always carries its status byte, since no earlier status exists for running
      // status to reuse.
      Check(out.Data()[body] == track.events[0].bytes.Data()[0]);
    }
    at += 8 + length;
  }
  // The track chunks must end exactly where the image ends.
  Check(at == out.Size());
  return 0;
}
