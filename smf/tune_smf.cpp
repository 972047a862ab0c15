/*
 * Writes the tune file: each message becomes one System Exclusive event in a single format 0
 * track, stored as its first byte, a variable-length count, then the rest of the message, and the
 * track ends with End of Track. Running status is asked for, but it only drops channel status
 * bytes, so these events are written in full.
 */
#include "smf/tune_smf.h"

#include <cstring>

#include "engine/tune_message.h"
#include "smf/smf_sequence.h"
#include "smf/var_len.h"

std::vector<unsigned char> TuneSmfImage(const std::vector<TimedSysex>& messages) {
  SmfSequence sequence;
  sequence.format = 0;
  sequence.SetDivision(TuneSmfDivision);
  SmfTrack& track = sequence.AddTrack();
  ByteBuffer data;
  for (const TimedSysex& message : messages) {
    if (message.length == 0) continue;
    // After the status byte: the length of the rest of the message, then the rest, F7 included.
    std::uint32_t rest = static_cast<std::uint32_t>(message.length - 1);
    // EncodeVarLen empties data first, so the one buffer serves every message.
    EncodeVarLen(data, rest);
    std::uint32_t lengthSize = data.Size();
    data.Resize(lengthSize + rest);
    std::memcpy(data.Data() + lengthSize, message.bytes + 1, rest);
    AppendEvent(track, message.delta, message.bytes[0], data);
  }
  static const unsigned char EndOfTrack[] = {0x2F, 0x00};
  AppendEventBytes(track, 0, 0xFF, EndOfTrack, 2);
  ByteBuffer image;
  Serialize(image, sequence, true);
  return std::vector<unsigned char>(image.Data(), image.Data() + image.Size());
}

std::vector<unsigned char> TuningSetSmfImage(const TuningSet& set) {
  std::vector<TimedSysex> timed;
  timed.reserve(set.messages.size());
  std::uint32_t delta = 0;
  for (const TuningMessage& message : set.messages) {
    timed.push_back(TimedSysex{set.bytes.data() + message.offset, message.length, delta});
    // The gap of a message delays the next one; the first message is at delta 0.
    delta = GapTicks(message.gapMs, TuneSmfDivision, DefaultTempo);
  }
  return TuneSmfImage(timed);
}

std::vector<TimedSysex> SysexAtTickZero(const unsigned char* bytes, std::size_t length) {
  std::vector<TimedSysex> messages;
  std::size_t start = 0;
  for (std::size_t i = 0; i < length; ++i) {
    // Each F7 closes a message that starts just after the previous F7.
    if (bytes[i] != 0xF7) continue;
    messages.push_back(TimedSysex{bytes + start, i + 1 - start, 0});
    start = i + 1;
  }
  return messages;
}

std::uint32_t BuildSmfImage(ByteBuffer& image) {
  std::int32_t length = TuneMessage.length;
  if (length < 0) length = 0;
  // Clamped into 0 to TuneBufferSize before the bytes are read.
  if (length > TuneBufferSize) length = TuneBufferSize;
  std::vector<unsigned char> bytes =
      TuneSmfImage(SysexAtTickZero(TuneMessage.bytes, static_cast<std::size_t>(length)));
  image.Clear();  // allocated once, exactly
  image.Resize(static_cast<std::uint32_t>(bytes.size()));
  std::memcpy(image.Data(), bytes.data(), bytes.size());
  return image.Size();
}
