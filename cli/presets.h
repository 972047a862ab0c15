// Presets of the window program's preset file: each section is a preset with its "Hz" text and its
// "MidiFormat", read the way the window program reads them when a preset is chosen. The file is in the code
// page of the system that wrote it; its names and texts are shown converted (cli/text_code.h).
#ifndef SONOREL_CLI_PRESETS_H
#define SONOREL_CLI_PRESETS_H

#include <string>
#include <vector>

#include "ini/ini_file.h"

// A text of the preset file in the two forms the CLI writes it.
struct PresetText {
  std::string shown;  // as the CLI prints it (its own text: UTF-8, or the ANSI code page on Windows)
  std::string utf8;   // for JSON
};

struct PresetEntry {
  std::string name;    // the section name as stored, in the file's code page
  PresetText label;    // the name, converted
  int format = 0;      // MidiFormat, as SettingsFormat reads it
  std::string hzText;  // the "Hz" value as stored, or DefaultPresetHertzText when it is missing
  PresetText hz;       // the same, converted
  bool hzFound = false;
};

// The code page of the file's names: requested when not 0; otherwise on Windows the ANSI code page (the
// window program's there), elsewhere UTF-8 when every name is well-formed UTF-8 and else Shift-JIS (a
// Japanese Windows's code page 932).
int PresetCodePage(const IniFile& presets, int requested);

// Looks up a preset by its converted name, as the CLI's own text (ASCII letters in any case, first match);
// false when there is none.
bool FindPreset(const IniFile& presets, int codePage, const std::string& name, PresetEntry& entry);

// Every preset in file order, duplicates and empty names included; values as FindPreset reads them
// (so a duplicate name shows the first section's values, as the window program's list does).
std::vector<PresetEntry> ListPresets(const IniFile& presets, int codePage);

#endif
