// Presets: a hertz text and a format under a name, kept in PresetFile (and each change in PresetChanges)
// until the window closes.
#include <string>

#include "app/commands.h"
#include "app/main_window.h"
#include "app/pitch_entry.h"
#include "app/settings.h"
#include "engine/settings_values.h"
#include "engine/tune.h"
#include "res/resource.h"
#include "ui/centering.h"
#include "ui/instance.h"
#include "ui/strings.h"

namespace {

// The text of the selected list item; false when nothing is selected or the item is empty.
bool SelectedPresetName(int* index, std::string& name) {
  *index = static_cast<int>(SendMessageA(PresetCombo, CB_GETCURSEL, 0, 0));
  // CB_ERR means no item is selected.
  if (*index == CB_ERR) return false;
  int length = static_cast<int>(SendMessageA(PresetCombo, CB_GETLBTEXTLEN, *index, 0));
  if (length < 1) return false;
  // name.assign stops at the first zero, so the two spare characters never end up in the name.
  std::string buffer(length + 2, '\0');
  SendMessageA(PresetCombo, CB_GETLBTEXT, *index, reinterpret_cast<LPARAM>(&buffer[0]));
  name.assign(buffer.c_str());
  return true;
}

int AskWarning(HWND window, UINT textId) {
  std::string caption;
  std::string text;
  LoadResString(caption, IDS_WARNING, AppInstance);
  LoadResString(text, textId, AppInstance);
  return ShowMessage(window, text.c_str(), caption.c_str(), MB_ICONWARNING | MB_YESNO);
}

}  // namespace

void ChoosePreset(HWND window) {
  int index;
  std::string name;
  if (!SelectedPresetName(&index, name)) return;
  // A listed name without a section in PresetFile is ignored.
  if (!PresetFile.HasSection(name.c_str())) return;
  RefreshEnabled = 0;
  CurrentFormat = SettingsFormat(PresetFile.GetValueOr(name.c_str(), "MidiFormat", "0").c_str());
  SendMessageA(FormatCombo, CB_SETCURSEL, CurrentFormat, 0);
  // The format takes the same WM_COMMAND path as a user's choice, so the spin ranges follow it
  // before the hertz text is set.
  SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDC_FORMAT, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(FormatCombo));
  // A preset without Hz gets the default text for its format.
  std::string hertz = PresetFile.GetValueOr(name.c_str(), "Hz", DefaultPresetHertzText(CurrentFormat));
  SetWindowTextA(HertzEdit, hertz.c_str());
  RefreshEnabled = 1;
  RefreshTuneDisplay(FromCents);
  // The commit rewrites both fields from the preset's hertz text.
  SendCommit(window, IDC_HERTZ);
}

void SavePreset(HWND window) {
  // The name is the combo's edit text, so typing a new name saves a new preset.
  int length = GetWindowTextLengthA(PresetCombo);
  if (length < 1) return;
  std::string buffer(length + 2, '\0');
  GetWindowTextA(PresetCombo, &buffer[0], length + 2);
  std::string name(buffer.c_str());
  bool existed = PresetFile.HasSection(name.c_str());
  // For an existing name, answering No leaves the stored preset untouched.
  if (existed && AskWarning(window, IDS_OVERWRITE_PRESET) == IDNO) return;
  char hertz[PitchFieldLimit + 1];
  GetWindowTextA(HertzEdit, hertz, sizeof hertz);
  // Recorded in PresetChanges as well as PresetFile; SaveSettings writes them out when the window
  // closes or the session ends.
  PresetChanges.SetValue(PresetFile, name.c_str(), "Hz", hertz);
  char format[64];
  wsprintfA(format, "%d", CurrentFormat);
  PresetChanges.SetValue(PresetFile, name.c_str(), "MidiFormat", format);
  // Only new names are added, so the list never shows a name twice.
  if (!existed) SendMessageA(PresetCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
}

void DeletePreset(HWND window) {
  int index;
  std::string name;
  if (!SelectedPresetName(&index, name)) return;
  if (AskWarning(window, IDS_DELETE_PRESET) != IDYES) return;
  // If the section cannot be deleted, the list keeps the item.
  if (!PresetChanges.DeleteSection(PresetFile, name.c_str())) return;
  SendMessageA(PresetCombo, CB_DELETESTRING, index, 0);
  // Clears the edit text, which still shows the deleted name.
  SetWindowTextA(PresetCombo, "");
}
