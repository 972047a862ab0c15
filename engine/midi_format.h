// The names of the MIDI formats as every front end writes and reads them.
#ifndef SONOREL_ENGINE_MIDI_FORMAT_H
#define SONOREL_ENGINE_MIDI_FORMAT_H

#include <cstddef>

#include "engine/pitch.h"

// "GS", "XG", "GM2"; "?" for a number outside 0..2.
const char* FormatName(int format);
// "gs", "xg", "gm2": the tag that file names carry; "?" for a number outside 0..2.
const char* FormatFileTag(int format);
// The MidiFormat whose tag the text is, in any ASCII letter case ("Gm2"); -1 for anything else.
int FormatFromTag(const char* text, std::size_t length);

#endif
