/*
 * Reads settings text by fixed decimal rules: a saturating integer parser, a MidiFormat read
 * through it with GS for anything out of range, and the zero-hertz text of a preset.
 */
#include "engine/settings_values.h"

#include <climits>

#include "engine/ascii.h"
#include "engine/pitch.h"

int SettingsInteger(const char* text) {
  const char* p = text;
  while (IsAsciiBlank(*p)) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = (*p++ == '-');
  long long value = 0;
  for (; IsAsciiDigit(*p); ++p) {
    if (value <= INT_MAX) value = value * 10 + (*p - '0');  // saturates instead of overflowing
  }
  if (negative) value = -value;
  // For -99999999999 the value stops growing at 9999999999, and negated it is clamped to INT_MIN.
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

int SettingsFormat(const char* text) {
  int format = SettingsInteger(text);
  return (format < 0 || format >= MidiFormatCount) ? GS : format;
}

const char* DefaultPresetHertzText(int format) { return format == GM2 ? "0.00" : "0.0"; }
