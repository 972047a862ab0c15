#include "temper/temperament.h"

#include <cmath>

// Double arithmetic in SSE2 registers on 32-bit x86, as on every other build (see engine/pitch.cpp).
#if defined(__GNUC__) && !defined(__clang__) && defined(__i386__) && !defined(__SSE2_MATH__)
#pragma GCC target("sse2", "fpmath=sse")
#endif

const TemperamentInfo Temperaments[TemperamentCount] = {
    {"equal", "Equal temperament", "twelve equal semitones: every fifth 700 cents"},
    {"pythagorean", "Pythagorean", "eleven pure fifths from Eb to G#; the wolf fifth G#-Eb"},
    {"quarter-comma", "Quarter-comma meantone",
     "eleven fifths Eb to G# narrowed by 1/4 syntonic comma: pure major thirds"},
    {"sixth-comma", "Sixth-comma meantone", "eleven fifths Eb to G# narrowed by 1/6 syntonic comma"},
    {"werckmeister3", "Werckmeister III",
     "C-G, G-D, D-A and B-F# narrowed by 1/4 Pythagorean comma, the other fifths pure"},
    {"kirnberger3", "Kirnberger III",
     "C-G-D-A-E narrowed by 1/4 syntonic comma, F#-C# by the schisma, the other fifths pure"},
    {"vallotti", "Vallotti", "F-C-G-D-A-E-B narrowed by 1/6 Pythagorean comma, the other fifths pure"},
    {"young", "Young", "C-G-D-A-E-B-F# narrowed by 1/6 Pythagorean comma, the other fifths pure"},
    {"just", "Just intonation",
     "5-limit just major scale on C: 1/1 16/15 9/8 6/5 5/4 4/3 45/32 3/2 8/5 5/3 9/5 15/8"},
};

namespace {

double Cents(double ratio) { return 1200.0 * std::log2(ratio); }

// The commas a fifth is narrowed by.
enum Comma { Pure, Pythagorean, Syntonic, Schisma };

double CommaCents(Comma comma) {
  switch (comma) {
    case Pythagorean:
      return Cents(531441.0 / 524288.0);  // 3^12 / 2^19
    case Syntonic:
      return Cents(81.0 / 80.0);
    case Schisma:
      return Cents(32805.0 / 32768.0);  // the Pythagorean comma less the syntonic one
    default:
      return 0.0;
  }
}

// How one fifth of the chain is narrowed: by numerator/denominator of a comma.
struct Narrowing {
  Comma comma;
  int numerator;
  int denominator;
};

// The eleven fifths of the chain Eb-Bb-F-C-G-D-A-E-B-F#-C#-G#, in that order; the twelfth, G#-Eb, closes
// the circle with whatever is left (the wolf of Pythagorean and meantone tuning, pure in the others).
const int ChainNotes[12] = {3, 10, 5, 0, 7, 2, 9, 4, 11, 6, 1, 8};
const int ChainOfC = 3;
typedef Narrowing Chain[11];

const Narrowing P0 = {Pure, 0, 1};
const Narrowing Q4 = {Pythagorean, 1, 4};
const Narrowing Q6 = {Pythagorean, 1, 6};
const Narrowing S4 = {Syntonic, 1, 4};
const Narrowing S6 = {Syntonic, 1, 6};
const Narrowing Sch = {Schisma, 1, 1};

//                              Eb-Bb Bb-F F-C  C-G  G-D  D-A  A-E  E-B  B-F# F#-C# C#-G#
const Chain PythagoreanChain = {P0, P0, P0, P0, P0, P0, P0, P0, P0, P0, P0};
const Chain QuarterCommaChain = {S4, S4, S4, S4, S4, S4, S4, S4, S4, S4, S4};
const Chain SixthCommaChain = {S6, S6, S6, S6, S6, S6, S6, S6, S6, S6, S6};
const Chain Werckmeister3Chain = {P0, P0, P0, Q4, Q4, Q4, P0, P0, Q4, P0, P0};
const Chain Kirnberger3Chain = {P0, P0, P0, S4, S4, S4, S4, P0, P0, Sch, P0};
const Chain VallottiChain = {P0, P0, Q6, Q6, Q6, Q6, Q6, Q6, P0, P0, P0};
const Chain YoungChain = {P0, P0, P0, Q6, Q6, Q6, Q6, Q6, Q6, P0, P0};

// Each note's offset from equal temperament, walking the chain both ways from C: a fifth up adds its
// excess over the tempered 700 cents, a fifth down takes it away.
NoteOffsets FromChain(const Chain& chain) {
  const double pureFifth = Cents(1.5);
  NoteOffsets offsets = {};
  double fifths[11];
  for (int k = 0; k < 11; ++k) {
    fifths[k] = pureFifth - CommaCents(chain[k].comma) * chain[k].numerator / chain[k].denominator - 700.0;
  }
  double offset = 0.0;
  for (int k = ChainOfC; k < 11; ++k) {
    offset += fifths[k];
    offsets[ChainNotes[k + 1]] = offset;
  }
  offset = 0.0;
  for (int k = ChainOfC - 1; k >= 0; --k) {
    offset -= fifths[k];
    offsets[ChainNotes[k]] = offset;
  }
  return offsets;
}

NoteOffsets JustMajor() {
  const int ratios[NoteCount][2] = {{1, 1},   {16, 15}, {9, 8}, {6, 5}, {5, 4}, {4, 3},
                                    {45, 32}, {3, 2},   {8, 5}, {5, 3}, {9, 5}, {15, 8}};
  NoteOffsets offsets = {};
  for (int n = 0; n < NoteCount; ++n) {
    offsets[n] = Cents(static_cast<double>(ratios[n][0]) / ratios[n][1]) - 100.0 * n;
  }
  return offsets;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

int FindTemperament(const std::string& name) {
  for (int index = 0; index < TemperamentCount; ++index) {
    const char* known = Temperaments[index].name;
    std::size_t k = 0;
    while (k < name.size() && known[k] != '\0' && Lower(name[k]) == known[k]) ++k;
    if (k == name.size() && known[k] == '\0') return index;
  }
  return -1;
}

NoteOffsets TemperamentOffsets(int index) {
  switch (index) {
    case 1:
      return FromChain(PythagoreanChain);
    case 2:
      return FromChain(QuarterCommaChain);
    case 3:
      return FromChain(SixthCommaChain);
    case 4:
      return FromChain(Werckmeister3Chain);
    case 5:
      return FromChain(Kirnberger3Chain);
    case 6:
      return FromChain(VallottiChain);
    case 7:
      return FromChain(YoungChain);
    case 8:
      return JustMajor();
    default:
      return NoteOffsets{};  // equal temperament
  }
}

NoteOffsets MoveToKey(const NoteOffsets& onC, int key) {
  NoteOffsets moved = {};
  int shift = ((key % NoteCount) + NoteCount) % NoteCount;
  for (int n = 0; n < NoteCount; ++n) moved[(n + shift) % NoteCount] = onC[n];
  return moved;
}

NoteOffsets ShiftToReference(const NoteOffsets& offsets, int referenceNote) {
  NoteOffsets shifted = offsets;
  double reference = offsets[((referenceNote % NoteCount) + NoteCount) % NoteCount];
  for (double& offset : shifted) offset -= reference;
  return shifted;
}

NoteOffsets TemperamentOn(const NoteOffsets& onC, int key, int referenceNote) {
  return ShiftToReference(MoveToKey(onC, key), referenceNote);
}
