// Finds the System Exclusive messages in raw SysEx bytes, a Standard MIDI File or hex text, and checks
// each master-tune and scale-tuning message against the layout of its dialect; sums up the scale tuning
// the input leaves and names its temperament. Pure: bytes in, findings out.
#ifndef SONOREL_SMF_SYSEX_DECODER_H
#define SONOREL_SMF_SYSEX_DECODER_H

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/tune_recognizer.h"

// The scale tuning an input leaves in one dialect: the last offset each part (channel for the MIDI Tuning
// Standard) and note got from a well-formed message. Parts left with the same offsets are one summary.
struct ScaleTuningSummary {
  int dialect = -1;                  // MidiFormat (GM2: the MIDI Tuning Standard)
  unsigned parts = 0;                // bit p - 1 for part or channel p
  unsigned notes = 0;                // bit n for each note set (0 = C); 0xFFF when all twelve were
  std::array<double, 12> offsets{};  // cents from equal temperament, C..B (0 for notes not set)
  double step = 1.0;                 // the coarsest resolution among the messages that set them
  std::string temperament;           // "Werckmeister III on C, A = 0" when all twelve match one; else empty
};

enum class DecodeInputKind { RawBytes, Smf, HexText };

struct DecodeReport {
  bool usable = false;
  std::string error;  // why the input is unusable
  DecodeInputKind kind = DecodeInputKind::RawBytes;
  bool smf = false;  // an SMF, read from the file or from hex text
  int smfFormat = 0;
  int smfTracks = 0;  // as announced in the header
  int smfDivision = 0;
  std::size_t byteCount = 0;  // bytes looked at: the file, or the bytes the hex text gave
  std::vector<SysexFinding> findings;
  std::vector<std::string> warnings;             // damaged tracks, bytes outside any message
  std::vector<ScaleTuningSummary> scaleTunings;  // by dialect (GS, XG, GM2), then by lowest part
};

DecodeReport DecodeSysexInput(const std::vector<unsigned char>& input);

// Hex text: bytes as one or two hex digits, or longer even runs of digits read in pairs; "0x" prefixes,
// blanks, commas and line breaks are skipped. False with a message naming the line on a bad token.
bool ParseHexText(const std::vector<unsigned char>& text, std::vector<unsigned char>& bytes,
                  std::string& error);

#endif
