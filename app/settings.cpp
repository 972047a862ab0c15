#include "app/settings.h"

#include "app/temperament_state.h"
#include "files/native_file.h"
#include "res/resource.h"
#include "ui/errors.h"
#include "ui/program_file.h"
#include "ui/strings.h"

IniFile PresetFile;
IniFile SettingsFile;
IniChanges PresetChanges;
std::string SendPortName;
const wchar_t* ProgramFolderOverride = nullptr;
int PresetLockWait = 3000;

namespace {

// The longest name the files room puts beside a settings file: its temporary copy ("*.1f3a9c0e.tmp").
const std::size_t LongestSuffix = 13;

// Drive (C:\) or network (\\server\share, also \\?\ and \\.\) paths; anything else depends on the
// current folder.
bool IsFullPath(const std::wstring& path) {
  if (path.size() >= 3 && path[1] == L':' && path[2] == L'\\') return true;
  return path.compare(0, 2, L"\\\\") == 0;
}

// The text in a code page: UTF-8 for the files room, or the user interface's ANSI one (where characters
// it has no room for show as "?").
std::string Narrow(const std::wstring& wide, UINT codePage) {
  int length = WideCharToMultiByte(codePage, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (length <= 1) return std::string();
  std::string text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(codePage, 0, wide.c_str(), -1, &text[0], length, nullptr, nullptr);
  text.resize(static_cast<std::size_t>(length) - 1);
  return text;
}

}  // namespace

std::wstring ProgramFolder() {
  if (ProgramFolderOverride != nullptr) return ProgramFolderOverride;
  std::wstring name = ProgramFileName();
  return name.substr(0, name.rfind(L'\\') + 1);  // none: empty
}

std::wstring ProgramFileWidePath(const wchar_t* fileName) {
  std::wstring folder = ProgramFolder();
  if (!IsFullPath(folder)) return std::wstring();
  return OpenablePath(folder + fileName, LongestSuffix);
}

std::string ProgramFilePath(const wchar_t* fileName) {
  std::wstring path = ProgramFileWidePath(fileName);
  return path.empty() ? std::string() : Utf8Path(Narrow(path, CP_UTF8));
}

bool SaveSettings(int left, int top, int format) {
  if (PresetFile.Path().empty() || SettingsFile.Path().empty()) return false;
  char number[64];
  const bool presetsSaved = SaveChanges(PresetFile, PresetChanges, PresetLockWait);
  wsprintfA(number, "%d", left);
  SettingsFile.SetValue("AppSetting", "Left", number);
  wsprintfA(number, "%d", top);
  SettingsFile.SetValue("AppSetting", "Top", number);
  wsprintfA(number, "%d", format);
  SettingsFile.SetValue("AppSetting", "MidiFormat", number);
  if (!SendPortName.empty()) SettingsFile.SetValue("AppSetting", "MidiPort", SendPortName.c_str());
  StoreTuningSettings();
  const bool settingsSaved = SettingsFile.Save();
  return presetsSaved && settingsSaved;
}

void ReportSettingsNotSaved(HWND owner) {
  std::wstring folder = ProgramFolder();
  ReportError(owner, FilledResString(IDS_SETTINGS_NOT_SAVED,
                                     Narrow(folder.empty() ? ProgramFileName() : folder, CP_ACP)));
}
