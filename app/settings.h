// The two INI files beside the program: presets, and the window position and last format.
#ifndef SONOREL_APP_SETTINGS_H
#define SONOREL_APP_SETTINGS_H

#include <windows.h>

#include <string>

#include "ini/ini_changes.h"
#include "ini/ini_file.h"

extern IniFile PresetFile;
extern IniFile SettingsFile;
// The presets saved and deleted in this window, made again at close to Preset.ini as it is then, so that
// what other windows saved meanwhile stays.
extern IniChanges PresetChanges;
// The name of the MIDI port chosen for sending ("MidiPort" in AppSetting); empty until one is chosen.
extern std::string SendPortName;

// When set, the folder (ending in a backslash) used instead of the program file's; for tests only.
extern const wchar_t* ProgramFolderOverride;
// How long the close waits while another window saves Preset.ini, in milliseconds; tests shorten it.
extern int PresetLockWait;

// The folder of the program's executable as the system names it (any length, any script), ending in a
// backslash; empty when the system does not tell it.
std::wstring ProgramFolder();
// A file in that folder by its full path, in the \\?\ form when it is longer than MAX_PATH; empty when the
// folder is not a full path, so that no file is taken from the current folder instead.
std::wstring ProgramFileWidePath(const wchar_t* fileName);
// The same path as the files room opens it (files/native_file.h, Utf8Path), or empty.
std::string ProgramFilePath(const wchar_t* fileName);

// Saves the presets (this window's changes made to the file as it is now, so that what other windows saved
// meanwhile stays), then the window position, format, (once chosen) MIDI port and (once remembered) the
// temperament into the settings file, where the window closed last decides. False when either file was not
// written, also when the program's folder cannot be used (then nothing is written).
bool SaveSettings(int left, int top, int format);
// Tells the user that the settings were not saved, naming the program's folder.
void ReportSettingsNotSaved(HWND owner);

#endif
