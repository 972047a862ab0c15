/*
 * Reads presets from an already loaded preset file. PresetCodePage picks the code page for the
 * section names, and the caller passes that same page to FindPreset or ListPresets. Both build
 * each PresetEntry through ReadEntry, and Converted turns each stored name and Hz text into the
 * CLI's printed text and into UTF-8.
 */
#include "cli/presets.h"

#include "cli/text_code.h"
#include "cli/utf8_text.h"
#include "engine/ascii.h"
#include "engine/pitch.h"
#include "engine/settings_values.h"

namespace {

PresetText Converted(const std::string& stored, int codePage) {
  PresetText text;
  AppendUtf8FromCodePage(stored.data(), stored.size(), codePage, text.utf8);
  // In the CLI's own code page the bytes pass as they are, as the window program shows them.
  text.shown = codePage == SystemCodePage() ? stored : CliTextFromUtf8(text.utf8);
  return text;
}

PresetEntry ReadEntry(const IniFile& presets, const std::string& name, int codePage) {
  PresetEntry entry;
  entry.name = name;
  entry.label = Converted(name, codePage);
  entry.format = SettingsFormat(presets.GetValueOr(name.c_str(), "MidiFormat", "0").c_str());
  entry.hzFound = presets.GetValue(name.c_str(), "Hz", entry.hzText);
  // A missing Hz key gets the format's default text, and hzFound stays false so callers can report
  // it apart from an unusable stored text.
  if (!entry.hzFound) entry.hzText = DefaultPresetHertzText(entry.format);
  entry.hz = Converted(entry.hzText, codePage);
  return entry;
}

}  // namespace

int PresetCodePage(const IniFile& presets, int requested) {
  if (requested != 0) return requested;
  // A nonzero system code page wins before any name is examined, so the UTF-8 test below runs only
  // where SystemCodePage() is 0.
  if (SystemCodePage() != 0) return SystemCodePage();
  for (const IniSection& section : presets.Sections()) {
    if (!IsValidUtf8(section.name)) return CodePageShiftJis;
  }
  return CodePageUtf8;
}

bool FindPreset(const IniFile& presets, int codePage, const std::string& name, PresetEntry& entry) {
  for (const IniSection& section : presets.Sections()) {
    // The match is made on the converted, shown form, so a name typed in the CLI's text finds a
    // section stored in another code page.
    if (!EqualsFolded(Converted(section.name, codePage).shown, name)) continue;
    entry = ReadEntry(presets, section.name, codePage);
    return true;
  }
  return false;
}

std::vector<PresetEntry> ListPresets(const IniFile& presets, int codePage) {
  std::vector<PresetEntry> entries;
  for (const std::string& name : presets.SectionNames())
    entries.push_back(ReadEntry(presets, name, codePage));
  return entries;
}
