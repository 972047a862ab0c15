#include "cli/presets.h"

#include "engine/ascii.h"
#include "engine/pitch.h"
#include "engine/settings_values.h"

namespace {

PresetEntry ReadEntry(const IniFile& presets, const std::string& name) {
  PresetEntry entry;
  entry.name = name;
  entry.format = SettingsFormat(presets.GetValueOr(name.c_str(), "MidiFormat", "0").c_str());
  entry.hzFound = presets.GetValue(name.c_str(), "Hz", entry.hzText);
  if (!entry.hzFound) entry.hzText = DefaultPresetHertzText(entry.format);
  return entry;
}

}  // namespace

bool FindPreset(const IniFile& presets, const std::string& name, PresetEntry& entry) {
  if (!presets.HasSection(name.c_str())) return false;
  entry = ReadEntry(presets, name);
  // Report the name as stored, whatever letter case it was asked for in.
  for (const IniSection& section : presets.Sections()) {
    if (EqualsFolded(section.name, name)) {  // the preset file's own comparison
      entry.name = section.name;
      break;
    }
  }
  return true;
}

std::vector<PresetEntry> ListPresets(const IniFile& presets) {
  std::vector<PresetEntry> entries;
  for (const std::string& name : presets.SectionNames()) entries.push_back(ReadEntry(presets, name));
  return entries;
}
