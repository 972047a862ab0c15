/*
 * Converts between note numbers 0..11 and their names. ParseNoteName trims blanks, maps the letter
 * through a table of natural notes and applies one optional sharp or flat, wrapping modulo twelve;
 * NoteName looks up the fixed sharp spelling.
 */
#include "temper/notes.h"

#include <cstddef>

namespace {

const char* const Names[NoteCount] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

bool ParseNoteName(const std::string& text, int* note) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  if (last - first < 1 || last - first > 2) return false;

  // Semitones above C of the natural notes A..G.
  const int naturals[7] = {9, 11, 0, 2, 4, 5, 7};
  char letter = text[first];
  if (letter >= 'a' && letter <= 'g') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'G') return false;
  int value = naturals[letter - 'A'];
  if (last - first == 2) {
    char sign = text[first + 1];
    if (sign == '#') {
      value += 1;
    } else if (sign == 'b' || sign == 'B') {
      // A flat adds eleven instead of subtracting one, so value never goes below zero before the
      // modulo: Cb is 0 + 11 = 11, B; Bb is 11 + 11 = 22, which leaves 10.
      value += NoteCount - 1;
    } else {
      return false;
    }
  }
  *note = value % NoteCount;
  return true;
}

const char* NoteName(int note) { return note >= 0 && note < NoteCount ? Names[note] : "?"; }
