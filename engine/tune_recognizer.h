// Recognises master-tune System Exclusive messages of GS, XG and GM2 by their fixed bytes (any device byte)
// and checks each against the layout of its dialect: length, data bytes, value range and GS checksum. Does
// the same for the scale-tuning messages of the three dialects. Pure: bytes in, findings out.
#ifndef SONOREL_ENGINE_TUNE_RECOGNIZER_H
#define SONOREL_ENGINE_TUNE_RECOGNIZER_H

#include <cstddef>
#include <string>
#include <vector>

// What a scale-tuning message sets: GS 40 1x 40 (12 notes of one part), XG 08 pp 41..4C (one note of one
// part, or a run of notes), the MIDI Tuning Standard's scale/octave tuning 08 08 or 08 09 (12 notes of the
// channels in its bitmap).
struct ScaleTuningValues {
  int dialect = -1;      // MidiFormat (GM2 for the MIDI Tuning Standard); -1 for other messages
  bool twoByte = false;  // MTS 08 09: two bytes a note
  bool realTime = true;  // MTS: universal real-time (7F), else non-real-time (7E)
  unsigned parts = 0;    // bit p - 1 for part (GS, XG) or channel (MTS) p
  int firstNote = 0;     // the note of offsets[0]: 0 = C .. 11 = B
  std::vector<double>
      offsets;        // cents from equal temperament, from firstNote on, when the values are readable
  double step = 1.0;  // the resolution in cents
};

struct SysexFinding {
  int track = 0;                      // 1-based MTrk number in an SMF; 0 for raw bytes and hex text
  long long tick = 0;                 // absolute tick in its track (SMF only)
  std::size_t offset = 0;             // where its F0 is: in the file (SMF, raw) or among the hex bytes
  std::vector<unsigned char> bytes;   // the message as found, F0 first, F7 last when it has one
  int dialect = -1;                   // MidiFormat of a master-tune message; -1 for other SysEx
  int device = -1;                    // its device byte, when present
  bool hasValue = false;              // the value bytes were present and readable
  double cents = 0.0;                 // the pitch the message sets, when hasValue
  std::vector<std::string> problems;  // empty for a well-formed master-tune or scale-tuning message
  ScaleTuningValues scale;            // a scale-tuning message (dialect stays -1: it names master tunes)
};

// Classifies and checks one message (F0 first).
SysexFinding CheckSysexMessage(const std::vector<unsigned char>& message);

// The MidiFormat whose master tune this message is by its fixed bytes (wrong value, checksum or length
// allowed), or -1. message starts with F0.
int MasterTuneDialect(const unsigned char* message, std::size_t length);

bool IsWellFormedMasterTune(const SysexFinding& finding);

// The MidiFormat whose scale tuning this message is by its fixed bytes (GM2 for the MIDI Tuning Standard's
// scale/octave tuning), or -1. message starts with F0.
int ScaleTuningDialect(const unsigned char* message, std::size_t length);

bool IsWellFormedScaleTuning(const SysexFinding& finding);

// The device byte each dialect's messages carry when this program writes them.
int UsualDevice(int dialect);

// Messages run from F0 to the next F7; an F0 before that F7 cuts the message short and starts the next.
// Each is checked and added to findings with offset baseOffset + its place; with reportStray, bytes
// outside any message are named in warnings.
void SplitSysexMessages(const unsigned char* data, std::size_t size, std::size_t baseOffset, bool reportStray,
                        std::vector<SysexFinding>& findings, std::vector<std::string>& warnings);

#endif
