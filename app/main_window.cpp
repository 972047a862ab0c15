/*
 * Runs the main dialog and keeps its window, control and menu handles in globals that the other
 * app files use. At creation it fills the controls and loads the settings. It then sends itself a
 * format change, so the spin ranges and the message match the restored format. WindowRect records
 * the position each time a move ends. SaveSettings writes it out with the format on close or at
 * session end.
 */
#include "app/main_window.h"

#include <commctrl.h>

#include <string>
#include <vector>

#include "app/commands.h"
#include "app/edit_subclass.h"
#include "app/midi_menu.h"
#include "app/pitch_entry.h"
#include "app/settings.h"
#include "app/temperament_state.h"
#include "engine/pitch.h"
#include "engine/settings_values.h"
#include "res/resource.h"
#include "ui/instance.h"
#include "ui/language.h"
#include "ui/strings.h"

HWND MainWindow = nullptr;
HWND HertzEdit = nullptr;
HWND CentsEdit = nullptr;
HWND SysexEdit = nullptr;
HWND HertzSpin = nullptr;
HWND CentsSpin = nullptr;
HWND SaveSmfButton = nullptr;
HWND SaveSysexButton = nullptr;
HWND SaveTextButton = nullptr;
HWND PresetCombo = nullptr;
HWND FormatCombo = nullptr;
HMENU MainMenu = nullptr;
HFONT SysexFont = nullptr;
HBRUSH SysexBrush = nullptr;
COLORREF SysexTextColor = 0;
COLORREF SysexBackColor = 0;
WNDPROC SavedHertzProc = nullptr;
WNDPROC SavedCentsProc = nullptr;
WNDPROC SavedSysexProc = nullptr;
// Set only at creation and when a move or size ends, so saving uses the last settled position.
RECT WindowRect = {0, 0, 0, 0};
int CurrentFormat = GS;

namespace {

// An item's position here is the format index kept in CurrentFormat and in the settings, so the
// order must match the format values.
const char* const FormatNames[] = {"GS (Roland)", "XG (Yamaha)", "GM2 (General MIDI level 2)"};

void FetchControls(HWND window) {
  HertzEdit = GetDlgItem(window, IDC_HERTZ);
  CentsEdit = GetDlgItem(window, IDC_CENTS);
  SysexEdit = GetDlgItem(window, IDC_SYSEX);
  HertzSpin = GetDlgItem(window, IDC_HERTZ_SPIN);
  CentsSpin = GetDlgItem(window, IDC_CENTS_SPIN);
  SaveSmfButton = GetDlgItem(window, IDC_SAVE_SMF);
  SaveSysexButton = GetDlgItem(window, IDC_SAVE_SYSEX);
  SaveTextButton = GetDlgItem(window, IDC_SAVE_TEXT);
  PresetCombo = GetDlgItem(window, IDC_PRESET);
  FormatCombo = GetDlgItem(window, IDC_FORMAT);
}

// The fixed-pitch face of the string table at 14 pixels, otherwise as the field's own font.
void CreateSysexFont() {
  std::string face;
  if (!LoadResString(face, IDS_SYSEX_FONT, AppInstance)) return;
  // Starts from the field's current font so that everything except height and face stays. Without
  // a font, or if it cannot be read, the field keeps its own.
  HFONT current = reinterpret_cast<HFONT>(SendMessageA(SysexEdit, WM_GETFONT, 0, 0));
  LOGFONTA font;
  if (current == nullptr || GetObjectA(current, sizeof font, &font) == 0) return;
  // A negative height asks for a character height of 14 rather than a cell height.
  font.lfHeight = -14;
  lstrcpynA(font.lfFaceName, face.c_str(), LF_FACESIZE);
  SysexFont = CreateFontIndirectA(&font);
  SendMessageA(SysexEdit, WM_SETFONT, reinterpret_cast<WPARAM>(SysexFont), 0);
}

void RestorePosition(HWND window) {
  std::string left;
  std::string top;
  // Both values must be present; otherwise the window stays where the dialog resource places it.
  if (!SettingsFile.GetValue("AppSetting", "Left", left)) return;
  if (!SettingsFile.GetValue("AppSetting", "Top", top)) return;
  SetWindowPos(window, nullptr, SettingsInteger(left.c_str()), SettingsInteger(top.c_str()), 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL OnInitDialog(HWND window) {
  FetchControls(window);
  // Each pitch field takes at most 10 characters.
  SendDlgItemMessageA(window, IDC_HERTZ, EM_LIMITTEXT, 10, 0);
  SendDlgItemMessageA(window, IDC_CENTS, EM_LIMITTEXT, 10, 0);
  CreateSysexFont();
  UpdateSysexColors();
  SetLanguageMenu(window, AppInstance, IDR_MAINMENU);
  MainMenu = GetMenu(window);
  InitMidiMenu(MainMenu);
  LoadTuningSettings();
  for (const char* name : FormatNames) {
    SendMessageA(FormatCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  }
  // A missing value reads as "0".
  CurrentFormat = SettingsFormat(SettingsFile.GetValueOr("AppSetting", "MidiFormat", "0").c_str());
  SendMessageA(FormatCombo, CB_SETCURSEL, CurrentFormat, 0);
  // Goes through WM_COMMAND like a user's choice, so OnFormatCommand sets the spin ranges and
  // rebuilds the message for the restored format.
  SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDC_FORMAT, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(FormatCombo));
  // Spin positions are in tenths: 4400 is 440.0 Hz.
  SendDlgItemMessageA(window, IDC_HERTZ_SPIN, UDM_SETPOS, 0, MAKELPARAM(4400, 0));
  SendDlgItemMessageA(window, IDC_CENTS_SPIN, UDM_SETPOS, 0, MAKELPARAM(0, 0));
  for (const std::string& name : PresetFile.SectionNames()) {
    SendMessageA(PresetCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  }
  // Undone by RestoreEditFields in OnClose, before the window is destroyed.
  SubclassEditFields();
  RestorePosition(window);
  // Read after RestorePosition, so a window that is never moved saves the restored spot.
  GetWindowRect(window, &WindowRect);
  return TRUE;
}

void OnClose(HWND window) {
  RestoreEditFields();
  // The box is shown while the window still exists, before DestroyWindow.
  if (!SaveSettings(WindowRect.left, WindowRect.top, CurrentFormat)) ReportSettingsNotSaved(window);
  DestroyWindow(window);
}

void OnDestroy() {
  if (SysexFont != nullptr) {
    DeleteObject(SysexFont);
    SysexFont = nullptr;
  }
  PostQuitMessage(0);
}

INT_PTR OnControlColorStatic(HDC context, HWND control) {
  // Returning 0 for any other control lets the dialog manager colour it as usual.
  if (control != SysexEdit || SysexBrush == nullptr) return 0;
  SetTextColor(context, SysexTextColor);
  SetBkColor(context, SysexBackColor);
  return reinterpret_cast<INT_PTR>(SysexBrush);
}

}  // namespace

void UpdateSysexColors() {
  // System brushes belong to the system, so a colour change only fetches them again and deletes
  // nothing.
  SysexBrush = GetSysColorBrush(COLOR_WINDOW);
  SysexTextColor = GetSysColor(COLOR_WINDOWTEXT);
  SysexBackColor = GetSysColor(COLOR_WINDOW);
}

INT_PTR CALLBACK MainDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      return OnInitDialog(window);
    case WM_CLOSE:
      OnClose(window);
      return 0;
    case WM_ENDSESSION:
      // The session really ends: the process will not see WM_CLOSE, so keep the presets and settings now
      // (no box: it would hold the session's end up).
      if (wParam) SaveSettings(WindowRect.left, WindowRect.top, CurrentFormat);
      return 0;
    case WM_DESTROY:
      OnDestroy();
      return 0;
    case WM_SYSCOLORCHANGE:
      UpdateSysexColors();
      return 0;
    case WM_CTLCOLORSTATIC:
      return OnControlColorStatic(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_EXITSIZEMOVE:
      GetWindowRect(window, &WindowRect);
      return 0;
    case WM_COMMAND:
      OnCommand(window, LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
      return 0;
    case WM_INITMENUPOPUP:
      OnInitMenuPopup(reinterpret_cast<HMENU>(wParam));
      return 0;
    case WM_VSCROLL:
      OnVerticalScroll(window, wParam, reinterpret_cast<HWND>(lParam));
      return 0;
  }
  // Only WM_INITDIALOG and WM_CTLCOLORSTATIC return a value; every other message reports as
  // unhandled.
  return 0;
}
