// The twelve notes of the octave: their names (C, C#, Db … B, read in one place) and a set of offsets in
// cents from equal temperament, one per note, C first.
#ifndef SONOREL_TEMPER_NOTES_H
#define SONOREL_TEMPER_NOTES_H

#include <array>
#include <string>

const int NoteCount = 12;
const int NoteC = 0;
const int NoteA = 9;

// Cents from equal temperament for C, C#, D … B.
typedef std::array<double, NoteCount> NoteOffsets;

// Reads a note name: a letter A-G in any case, then nothing, '#' (sharp) or 'b'/'B' (flat); "Db" and "C#"
// are the same note, "Cb" is B and "E#" is F. Blanks around the name are allowed. False for anything else,
// leaving note as it was.
bool ParseNoteName(const std::string& text, int* note);

// The name this program shows for note 0..11: C, C#, D, D#, E, F, F#, G, G#, A, A#, B.
const char* NoteName(int note);

#endif
