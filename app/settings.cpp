#include "app/settings.h"

#include <windows.h>

#include "app/temperament_state.h"

IniFile PresetFile;
IniFile SettingsFile;
std::string SendPortName;
const char* ProgramFolderOverride = nullptr;

void ProgramFilePath(char* buffer, const char* fileName) {
  char folder[PathBufferSize];
  if (ProgramFolderOverride != nullptr) {
    lstrcpynA(folder, ProgramFolderOverride, PathBufferSize);
  } else {
    DWORD length = GetModuleFileNameA(nullptr, folder, PathBufferSize);
    if (length == 0 || length >= PathBufferSize) folder[0] = '\0';  // none, or cut short
    char* lastSlash = nullptr;
    for (char* p = folder; *p != '\0'; ++p) {
      if (*p == '\\') lastSlash = p;
    }
    if (lastSlash != nullptr) {
      lastSlash[1] = '\0';
    } else {
      folder[0] = '\0';
    }
  }
  if (lstrlenA(folder) + lstrlenA(fileName) >= PathBufferSize) {
    buffer[0] = '\0';
    return;
  }
  lstrcpyA(buffer, folder);
  lstrcatA(buffer, fileName);
}

void PresetFilePath(char* buffer) { ProgramFilePath(buffer, "Preset.ini"); }

void SettingsFilePath(char* buffer) { ProgramFilePath(buffer, "Sonorel.ini"); }

void SaveSettings(int left, int top, int format) {
  char number[64];
  PresetFile.Save();
  wsprintfA(number, "%d", left);
  SettingsFile.SetValue("AppSetting", "Left", number);
  wsprintfA(number, "%d", top);
  SettingsFile.SetValue("AppSetting", "Top", number);
  wsprintfA(number, "%d", format);
  SettingsFile.SetValue("AppSetting", "MidiFormat", number);
  if (!SendPortName.empty()) SettingsFile.SetValue("AppSetting", "MidiPort", SendPortName.c_str());
  StoreTuningSettings();
  SettingsFile.Save();
}
