// The Standard MIDI File of tunes: master-tune messages as the save commands write them, and a whole tuning
// set with its messages spaced by their gaps.
#ifndef SONOREL_SMF_TUNE_SMF_H
#define SONOREL_SMF_TUNE_SMF_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "files/byte_buffer.h"
#include "temper/tuning_set.h"

// Ticks per quarter note of a tune file.
const std::uint16_t TuneSmfDivision = 120;

// One System Exclusive message of a tune file and its delta time: the ticks after the event before it.
struct TimedSysex {
  const unsigned char* bytes;  // F0 ... F7; the first byte is written as the event's status
  std::size_t length;
  std::uint32_t delta;  // 0: at the tick of the event before it
};

// Format 0, division TuneSmfDivision, one track: each message as a System Exclusive event after its delta
// time, in the order given, then End of Track at delta 0.
std::vector<unsigned char> TuneSmfImage(const std::vector<TimedSysex>& messages);

// The messages of a run of bytes, all at delta 0: every F7 ends one, and bytes after the last F7 belong to
// none. The messages point into bytes.
std::vector<TimedSysex> SysexAtTickZero(const unsigned char* bytes, std::size_t length);

// The .mid of a tuning set: its messages in order, each GapTicks(the gap of the message before it) after that
// one at TuneSmfDivision and the default tempo, then End of Track at delta 0. The master tune alone (equal
// temperament) gives the window's save of that message, byte for byte.
std::vector<unsigned char> TuningSetSmfImage(const TuningSet& set);

// The window's save: TuneSmfImage(SysexAtTickZero(TuneMessage)), one event per F7-terminated message of
// TuneMessage. Replaces the content of image (allocated once, exactly) and returns its size.
std::uint32_t BuildSmfImage(ByteBuffer& image);

#endif
