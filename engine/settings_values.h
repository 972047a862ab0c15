// How the window's settings and preset files spell their values: the window and the command line read them
// by these rules alike.
#ifndef SONOREL_ENGINE_SETTINGS_VALUES_H
#define SONOREL_ENGINE_SETTINGS_VALUES_H

// An integer by the decimal rule: leading blanks, an optional sign, then decimal digits up to the first
// other byte; text without digits gives 0, and values beyond int stop at its limits.
int SettingsInteger(const char* text);

// A stored MidiFormat: SettingsInteger, and anything outside 0..2 is GS.
int SettingsFormat(const char* text);

// The "Hz" text of a preset that has none: the 0-cent text of its format ("0.0", "0.00" for GM2). Read as
// hertz it gives no pitch, so such a preset commits to 440 Hz.
const char* DefaultPresetHertzText(int format);

#endif
