// Numbers as sonorel-cli prints them, in text and JSON alike.
#ifndef SONOREL_CLI_NUMBER_TEXT_H
#define SONOREL_CLI_NUMBER_TEXT_H

#include <cstddef>

// Magnitudes from here up are printed in the short form: a pitch given in cents has no bound, and a fixed
// text of 1e308 would run to 309 digits, all but the first 15 or so made up (a double keeps 15 to 17).
const double ShortNumberFrom = 1e15;

// Fixed-point text with `decimals` decimals as FormatFixed writes it (engine/pitch.h) or, from
// ShortNumberFrom up in magnitude, the shortest exponent form that reads back as the same double: "1e+308",
// "-2.5e+20". Both are valid JSON numbers. Writes a NUL-terminated text into out (at least FixedTextSize
// bytes) and returns its length.
std::size_t FormatCliNumber(double value, int decimals, char* out, std::size_t size);

#endif
