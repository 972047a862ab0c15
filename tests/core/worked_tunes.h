// The worked tunes: a pitch as a field's text, a format, and the cents and hertz texts and the message that
// a commit gives. One table for the engine's tests and the command line's.
#ifndef SONOREL_TESTS_CORE_WORKED_TUNES_H
#define SONOREL_TESTS_CORE_WORKED_TUNES_H

#include <ostream>

#include "engine/midi_format.h"
#include "engine/pitch.h"
#include "engine/tune.h"

// A row holds the field's text, whether that text is hertz or cents, the format, and the expected
// cents and hertz texts. It also holds the message as two-digit uppercase hex separated by single
// spaces, which is the form HexOf in tune_test rebuilds from the bytes.
struct WorkedTune {
  TuneSource source;
  const char* text;
  int format;
  const char* cents;
  const char* hertz;
  const char* hex;
};

const WorkedTune WorkedTunes[] = {
    {FromHertz, "440", GS, "0.0", "440.000000", "F0 41 10 42 12 40 00 00 00 04 00 00 3C F7"},
    {FromHertz, "440", XG, "0.0", "440.000000", "F0 43 10 4C 00 00 00 00 04 00 00 F7"},
    {FromHertz, "440", GM2, "0.00", "440.000000", "F0 7F 7F 04 03 00 40 F7"},
    {FromHertz, "442", GS, "7.9", "442.012404", "F0 41 10 42 12 40 00 00 00 04 04 0F 29 F7"},
    {FromHertz, "442", XG, "7.9", "442.012404", "F0 43 10 4C 00 00 00 00 04 04 0F F7"},
    {FromHertz, "442", GM2, "7.85", "441.999639", "F0 7F 7F 04 03 03 45 F7"},
    {FromCents, "50", GS, "50.0", "452.892984", "F0 41 10 42 12 40 00 00 00 05 0F 04 28 F7"},
    {FromCents, "50", XG, "50.0", "452.892984", "F0 43 10 4C 00 00 00 00 05 0F 04 F7"},
    {FromCents, "50", GM2, "50.00", "452.892984", "F0 7F 7F 04 03 00 60 F7"},
    {FromCents, "-100", GS, "-100.0", "415.304698", "F0 41 10 42 12 40 00 00 00 00 01 08 37 F7"},
    {FromCents, "-100", XG, "-100.0", "415.304698", "F0 43 10 4C 00 00 00 00 00 01 08 F7"},
    {FromCents, "-100", GM2, "-100.00", "415.304698", "F0 7F 7F 04 03 00 00 F7"},
    {FromCents, "-0.5", GS, "-0.5", "439.872941", "F0 41 10 42 12 40 00 00 00 03 0F 0B 23 F7"},
    {FromCents, "-0.5", GM2, "-0.50", "439.872941", "F0 7F 7F 04 03 58 3F F7"},
    {FromCents, "12.35", GS, "12.4", "443.162823", "F0 41 10 42 12 40 00 00 00 04 07 0C 29 F7"},
    {FromCents, "12.35", GM2, "12.35", "443.150024", "F0 7F 7F 04 03 73 47 F7"},
    {FromHertz, "1000", GS, "100.0", "466.163762", "F0 41 10 42 12 40 00 00 00 07 0E 08 23 F7"},
    {FromHertz, "1000", XG, "102.3", "466.783487", "F0 43 10 4C 00 00 00 00 07 0F 0F F7"},
    {FromHertz, "1000", GM2, "99.99", "466.161069", "F0 7F 7F 04 03 7F 7F F7"},
    {FromCents, "-102.4", XG, "-102.4", "414.729362", "F0 43 10 4C 00 00 00 00 00 00 00 F7"},
};

// googletest finds this PrintTo by argument-dependent lookup. A failing row then prints as its
// source, quoted text and format name instead of raw bytes.
inline void PrintTo(const WorkedTune& row, std::ostream* out) {
  *out << (row.source == FromHertz ? "hertz " : "cents ") << '"' << row.text << "\" "
       << FormatName(row.format);
}

// Counted from the array's size, so it follows any rows added or removed.
const int WorkedTuneCount = sizeof WorkedTunes / sizeof WorkedTunes[0];

#endif
