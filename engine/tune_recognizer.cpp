/*
 * Classifies System Exclusive bytes by comparing fixed positions with identity tables, first as a
 * master tune and, only when that fails, as a scale tuning, and records each layout problem as
 * text in a SysexFinding. CheckSysexMessage checks the length, the final F7 and the data bytes,
 * then passes the value to CheckValue and a GS message to CheckGsChecksum; scale tunings go
 * through CheckScaleTuning and ReadScaleValues. SplitSysexMessages cuts a byte stream at F0 and F7
 * and checks each message.
 */
#include "engine/tune_recognizer.h"

#include <cstdio>
#include <utility>

#include "engine/ascii.h"
#include "engine/master_tune.h"
#include "engine/midi_format.h"
#include "engine/pitch.h"

namespace {

typedef std::vector<unsigned char> Bytes;

std::string Number(long long value) { return std::to_string(value); }

std::string Fixed(double value) {
  char text[FixedTextSize];
  FormatFixed(value, 1, text, sizeof text);
  return text;
}

// What identifies each dialect's master tune: the bytes that must match, by position (device bytes are
// left out: any device may be addressed). A mask of F0 compares the high nibble only (XG's 1n).
struct KnownByte {
  int position;
  unsigned char value;
  unsigned char mask;
};

const KnownByte GsIdentity[] = {{1, 0x41, 0xFF}, {3, 0x42, 0xFF}, {4, 0x12, 0xFF},
                                {5, 0x40, 0xFF}, {6, 0x00, 0xFF}, {7, 0x00, 0xFF}};
const KnownByte XgIdentity[] = {{1, 0x43, 0xFF}, {2, 0x10, 0xF0}, {3, 0x4C, 0xFF},
                                {4, 0x00, 0xFF}, {5, 0x00, 0xFF}, {6, 0x00, 0xFF}};
const KnownByte Gm2Identity[] = {{1, 0x7F, 0xFF}, {3, 0x04, 0xFF}, {4, 0x03, 0xFF}};

struct Dialect {
  const KnownByte* identity;
  int identityCount;
  int length;  // of the whole message
};

const Dialect Dialects[MidiFormatCount] = {
    {GsIdentity, 6, 14},
    {XgIdentity, 6, 12},
    {Gm2Identity, 3, 8},
};

// A message too short for any listed position fails, so after a match every listed position may be
// read; byte 0 is never compared.
bool Matches(const unsigned char* message, std::size_t length, const Dialect& dialect) {
  for (int k = 0; k < dialect.identityCount; ++k) {
    const KnownByte& known = dialect.identity[k];
    if (length <= static_cast<std::size_t>(known.position)) return false;
    if ((message[known.position] & known.mask) != known.value) return false;
  }
  return true;
}

// The four nibble bytes of GS (from 8) or XG (from 7) as one value; false when one is not a nibble.
bool ReadNibbles(const Bytes& message, int first, int& value) {
  // Most significant first: 00 04 0F 03 gives 0x04F3 = 1267.
  value = 0;
  for (int k = 0; k < 4; ++k) {
    unsigned char b = message[first + k];
    if (b > 0x0F) return false;
    value = (value << 4) | b;
  }
  return true;
}

// Sets hasValue only when the value bytes are there and readable; when they are cut off, the
// caller has already recorded the length problem.
void CheckValue(SysexFinding& finding, bool terminated) {
  const Bytes& m = finding.bytes;
  int n = static_cast<int>(m.size());
  // The value bytes must be there and not be the checksum or the final F7.
  if (finding.dialect == GM2) {
    // Byte 5 holds the low and byte 6 the high seven bits: 00 60 is 12288, 4096 steps above 8192,
    // which is 50 cents.
    if (n < 7 || (terminated && n < 8) || m[5] > 0x7F || m[6] > 0x7F) return;
    int g = (m[6] << 7) | m[5];
    finding.hasValue = true;
    finding.cents = (g - 8192) * 100.0 / 8192.0;  // one step is 100/8192 cent; exact in a double
    return;
  }
  int first = finding.dialect == GS ? 8 : 7;
  // GS needs 14 bytes and XG 12 once terminated; an unterminated message needs only its four value
  // bytes.
  int needed = first + 4 + (finding.dialect == GS ? 1 : 0) + 1;  // value, checksum (GS), F7
  if (n < first + 4 || (terminated && n < needed)) return;
  int e = 0;
  bool nibbles = true;
  for (int k = first; k < first + 4; ++k) {
    // Bytes of 80 and up are left to the caller's data-byte problem and only make ReadNibbles
    // fail, so each bad byte is reported once.
    if (m[k] > 0x0F && m[k] < 0x80) {
      finding.problems.push_back("byte " + Number(k) + " is " + HexByteText(m[k]) +
                                 ": a nibble is at most 0F");
      nibbles = false;
    }
  }
  if (!nibbles || !ReadNibbles(m, first, e)) return;
  finding.hasValue = true;
  finding.cents = (e - 0x400) / 10.0;  // 0x400 is 0 cents, one unit a tenth of a cent
  const CentsBounds& range = CentsRange[finding.dialect];
  // Bounds become tenth units above 0x400; the 0.5 before truncation toward zero rounds a negative
  // minimum and a positive maximum to the nearest unit, e.g. -100.0 gives -1000 + 1024 = 24.
  int low = static_cast<int>(range.minimum * 10.0 - 0.5) + 0x400;
  int high = static_cast<int>(range.maximum * 10.0 + 0.5) + 0x400;
  if (e < low || e > high) {
    finding.problems.push_back("the value " + Fixed(finding.cents) + " cents is outside the " +
                               FormatName(finding.dialect) + " range " + Fixed(range.minimum) + " to " +
                               Fixed(range.maximum));
  }
}

// Roland's checksum: address, data and checksum add up to a multiple of 128.
void CheckGsChecksum(SysexFinding& finding) {
  // Called only for a message ending in F7, so the checksum is the byte before it and the summed
  // bytes run from byte 5 to the one before the checksum.
  const Bytes& m = finding.bytes;
  int n = static_cast<int>(m.size());
  int checksumAt = n - 2;
  if (checksumAt <= 5) return;
  for (int k = 5; k <= checksumAt; ++k) {
    if (m[k] > 0x7F) return;  // reported as a bad data byte already
  }
  unsigned char expected = GsChecksum(&m[5], static_cast<std::size_t>(checksumAt - 5));
  if (m[checksumAt] != expected) {
    finding.problems.push_back("checksum is " + HexByteText(m[checksumAt]) + ", should be " +
                               HexByteText(expected));
  }
}

// --- Scale tuning -------------------------------------------------------------------------------------

const KnownByte GsScaleIdentity[] = {{1, 0x41, 0xFF}, {3, 0x42, 0xFF}, {4, 0x12, 0xFF},
                                     {5, 0x40, 0xFF}, {6, 0x10, 0xF0}, {7, 0x40, 0xFF}};
const KnownByte XgScaleIdentity[] = {{1, 0x43, 0xFF}, {2, 0x10, 0xF0}, {3, 0x4C, 0xFF}, {4, 0x08, 0xFF}};
const KnownByte MtsScaleIdentity[] = {{1, 0x7E, 0xFE}, {3, 0x08, 0xFF}, {4, 0x08, 0xFE}};  // 7E/7F, 08/09

// Lengths of a complete message; CheckScaleTuning raises MTS's 21 to 33 for the two-byte form and
// XG's 9 for a run of notes.
const Dialect ScaleDialects[MidiFormatCount] = {
    {GsScaleIdentity, 6, 22},
    {XgScaleIdentity, 4, 9},
    {MtsScaleIdentity, 3, 21},
};

// The XG parameter's note byte: 41..4C are the scale tuning of C..B.
bool IsXgScaleNote(const unsigned char* message, std::size_t length) {
  return length > 6 && message[6] >= 0x41 && message[6] <= 0x4C;
}

// The offsets of the value bytes from first (count values of width 1 or 2), when every one is there before
// the end (the checksum or F7 of a terminated message excluded) and a data byte.
void ReadScaleValues(SysexFinding& finding, int first, int count, int width, int lastData) {
  const Bytes& m = finding.bytes;
  // Twelve one-byte values from byte 8 end at byte 19; when the last value would pass lastData,
  // offsets stay empty rather than partial.
  if (first + count * width - 1 > lastData) return;
  std::vector<double> offsets;
  offsets.reserve(count);
  for (int k = 0; k < count; ++k) {
    int at = first + k * width;
    // Two-byte values are MSB first around 0x2000, one-byte values around 0x40: 40 00 is 0 and 45
    // is +5 steps, times step cents; a byte of 80 or more drops all values.
    if (m[at] > 0x7F || (width == 2 && m[at + 1] > 0x7F)) return;
    int value = width == 2 ? ((m[at] << 7) | m[at + 1]) - 0x2000 : m[at] - 0x40;
    offsets.push_back(value * finding.scale.step);
  }
  finding.scale.offsets = std::move(offsets);
}

// Runs only after ScaleTuningDialect matched, so bytes up to 7 (GS), 6 (XG) or 4 (MTS) exist; MTS
// bytes 5 to 7 are read only when n is at least 8.
void CheckScaleTuning(SysexFinding& finding) {
  const Bytes& m = finding.bytes;
  ScaleTuningValues& scale = finding.scale;
  int n = static_cast<int>(m.size());
  bool terminated = n >= 2 && m[n - 1] == 0xF7;
  int lastData = terminated ? n - 2 : n - 1;
  finding.device = m[2];
  int length = ScaleDialects[scale.dialect].length;
  std::string name = scale.dialect == GS ? "GS scale tuning" : scale.dialect == XG ? "XG scale tuning" : "";
  if (scale.dialect == GM2) {
    // MTS 08 09 has two bytes a note at 100/8192 cent a step, 33 bytes in all; 08 08 has one byte
    // at a cent a step, 21 bytes.
    scale.twoByte = m[4] == 0x09;
    scale.realTime = m[1] == 0x7F;
    scale.step = scale.twoByte ? 100.0 / 8192.0 : 1.0;
    length = scale.twoByte ? 33 : 21;
    name = std::string("MTS scale/octave tuning (") + (scale.twoByte ? "2" : "1") + "-byte form)";
  }
  // XG values follow seven header bytes: a terminated 11-byte message holds three notes, and its
  // expected length becomes 8 + 3 = 11, so a terminated run always passes the length check.
  int xgNotes = scale.dialect == XG ? (terminated ? n - 8 : n - 7) : 0;  // value bytes from byte 7
  if (scale.dialect == XG && xgNotes > 1) length = 8 + xgNotes;          // a run of notes in one message
  if (!terminated) {
    finding.problems.push_back("no F7: cut short after " + Number(n) + " bytes, the " + name + " has " +
                               Number(length));
  } else if (n != length) {
    finding.problems.push_back(Number(n) + " bytes, the " + name + " has " + Number(length));
  }
  for (int k = 1; k <= lastData; ++k) {
    if (m[k] > 0x7F) {
      finding.problems.push_back("byte " + Number(k) + " is " + HexByteText(m[k]) + ": data bytes are below 80");
    }
  }

  if (scale.dialect == GS) {
    int block = m[6] & 0x0F;
    // The block nibble maps 0 to part 10, 1..9 to parts 1..9 and A..F to parts 11..16; block A
    // sets bit 10.
    scale.parts = 1u << ((block == 0 ? 10 : block < 10 ? block : block + 1) - 1);
    ReadScaleValues(finding, 8, 12, 1, terminated ? lastData - 1 : lastData);
    if (terminated && n > 9) CheckGsChecksum(finding);
  } else if (scale.dialect == XG) {
    scale.firstNote = m[6] - 0x41;
    if (m[5] <= 0x0F) {
      scale.parts = 1u << m[5];
    } else if (m[5] <= 0x7F) {
      finding.problems.push_back("the part byte is " + HexByteText(m[5]) + ": parts are 00 to 0F");
    }
    if (xgNotes < 1) {
      if (terminated) finding.problems.push_back("no value byte");
    } else if (scale.firstNote + xgNotes > 12) {
      // Note 4A (firstNote 9) with four values would need 9 + 4 = 13 notes, more than 12.
      finding.problems.push_back(Number(xgNotes) + " values from note " + HexByteText(m[6]) + " run past 4C (B)");
    } else {
      ReadScaleValues(finding, 7, xgNotes, 1, lastData);
    }
  } else if (n >= 8) {
    // Only the low two bits of byte 5 name channels; a byte of 80 or more is left to the data-byte
    // check.
    if (m[5] <= 0x7F && m[5] > 0x03) {
      finding.problems.push_back("the bitmap byte ff is " + HexByteText(m[5]) +
                                 ": only bits 0-1 (channels 15-16) exist");
    }
    // Byte 7 gives channels 1..7, byte 6 channels 8..14, byte 5 channels 15 and 16: 00 00 01 sets
    // bit 0, channel 1.
    scale.parts = ((m[5] & 0x03u) << 14) | ((m[6] & 0x7Fu) << 7) | (m[7] & 0x7Fu);
    if (scale.parts == 0 && m[5] <= 0x7F && m[6] <= 0x7F && m[7] <= 0x7F) {
      finding.problems.push_back("the channel bitmap names no channel");
    }
    // No checksum here, so values run up to the byte before F7: the twelfth ends at byte 19, or 31
    // in the two-byte form.
    ReadScaleValues(finding, 8, 12, scale.twoByte ? 2 : 1, lastData);
  }
}

}  // namespace

int UsualDevice(int dialect) { return dialect == GM2 ? 0x7F : 0x10; }

bool IsWellFormedMasterTune(const SysexFinding& finding) {
  return finding.dialect >= 0 && finding.problems.empty();
}

SysexFinding CheckSysexMessage(const Bytes& message) {
  SysexFinding finding;
  finding.bytes = message;
  finding.dialect = MasterTuneDialect(message.data(), message.size());
  if (finding.dialect < 0) {
    finding.scale.dialect = ScaleTuningDialect(message.data(), message.size());
    if (finding.scale.dialect >= 0) CheckScaleTuning(finding);
    return finding;
  }

  const Dialect& dialect = Dialects[finding.dialect];
  const char* name = FormatName(finding.dialect);
  int n = static_cast<int>(message.size());
  bool terminated = n >= 2 && message[n - 1] == 0xF7;
  finding.device = message[2];
  if (!terminated) {
    finding.problems.push_back("no F7: cut short after " + Number(n) + " bytes, the " + name +
                               " master tune has " + Number(dialect.length));
  } else if (n != dialect.length) {
    finding.problems.push_back(Number(n) + " bytes, the " + name + " master tune has " +
                               Number(dialect.length));
  }
  int lastData = terminated ? n - 2 : n - 1;
  for (int k = 1; k <= lastData; ++k) {
    if (message[k] > 0x7F) {
      finding.problems.push_back("byte " + Number(k) + " is " + HexByteText(message[k]) +
                                 ": data bytes are below 80");
    }
  }
  CheckValue(finding, terminated);
  if (finding.dialect == GS && terminated) CheckGsChecksum(finding);
  return finding;
}

int MasterTuneDialect(const unsigned char* message, std::size_t length) {
  for (int format = 0; format < MidiFormatCount; ++format) {
    if (Matches(message, length, Dialects[format])) return format;
  }
  return -1;
}

int ScaleTuningDialect(const unsigned char* message, std::size_t length) {
  for (int format = 0; format < MidiFormatCount; ++format) {
    if (!Matches(message, length, ScaleDialects[format])) continue;
    // An XG match also needs note 41..4C; failing that, no later table fits, since MTS needs 7E or
    // 7F at byte 1.
    if (format != XG || IsXgScaleNote(message, length)) return format;
  }
  return -1;
}

bool IsWellFormedScaleTuning(const SysexFinding& finding) {
  return finding.scale.dialect >= 0 && finding.problems.empty();
}

// Each pass advances i: a stray run stops at the next F0, and a message covers at least its F0.
void SplitSysexMessages(const unsigned char* data, std::size_t size, std::size_t baseOffset, bool reportStray,
                        std::vector<SysexFinding>& findings, std::vector<std::string>& warnings) {
  std::size_t i = 0;
  while (i < size) {
    if (data[i] != 0xF0) {
      std::size_t k = i;
      while (k < size && data[k] != 0xF0) ++k;
      if (reportStray) {
        warnings.push_back(Number(static_cast<long long>(k - i)) + " byte(s) at byte " +
                           Number(static_cast<long long>(baseOffset + i)) +
                           " are outside any System Exclusive message");
      }
      i = k;
      continue;
    }
    std::size_t j = i + 1;
    while (j < size && data[j] != 0xF7 && data[j] != 0xF0) ++j;
    // A closing F7 belongs to the message, an F0 does not: F0 41 F0 43 ... F7 gives an
    // unterminated F0 41, then a message from the second F0.
    std::size_t end = (j < size && data[j] == 0xF7) ? j + 1 : j;
    SysexFinding finding = CheckSysexMessage(Bytes(data + i, data + end));
    finding.offset = baseOffset + i;
    findings.push_back(std::move(finding));
    i = end;
  }
}
