/*
 * Routes each WM_COMMAND of the main window through a table of id ranges to small adapters. Each
 * adapter drops the arguments its target does not use and calls the pitch entry, preset, export,
 * song, temperament, MIDI menu, help or about code. OnCommand scans the table in order and takes
 * the first range that holds the id, so a single row covers every port item. Help is the manual
 * opened from the program's own folder.
 */
#include "app/commands.h"

#include "app/export.h"
#include "app/midi_menu.h"
#include "app/pitch_entry.h"
#include "app/settings.h"
#include "app/song_command.h"
#include "app/temperament_dialog.h"
#include "app/temperament_state.h"
#include "res/resource.h"
#include "ui/about.h"
#include "ui/errors.h"
#include "ui/instance.h"
#include "ui/language.h"

namespace {

// The ids first to last (one id, or the range of the port items) and what they do.
struct CommandRoute {
  int first;
  int last;
  // Every handler has the same four parameters, so one table can hold them all.
  void (*handle)(HWND window, int id, int code, HWND control);
};

void OnPitchField(HWND window, int id, int code, HWND) { OnPitchFieldCommand(window, id, code); }
void OnFormat(HWND window, int, int code, HWND control) { OnFormatCommand(window, code, control); }
void OnReset(HWND window, int, int, HWND) { OnResetCommand(window); }
// Only a selection change loads a preset; any other notification from the combo is ignored.
void OnPresetList(HWND window, int, int code, HWND) {
  if (code == CBN_SELCHANGE) ChoosePreset(window);
}
void OnPresetSave(HWND window, int, int, HWND) { SavePreset(window); }
void OnPresetDelete(HWND window, int, int, HWND) { DeletePreset(window); }
void OnSaveSmf(HWND, int, int, HWND) { ExportSmf(); }
void OnSaveSysex(HWND, int, int, HWND) { ExportSysex(); }
void OnSaveText(HWND, int, int, HWND) { ExportText(); }
void OnWriteSongs(HWND window, int, int, HWND) { WriteIntoChosenSongs(window, WholeSetChosen()); }
void OnTemperament(HWND window, int, int, HWND) { OpenTemperamentDialog(window); }
// Goes through WM_CLOSE, so the Exit item saves the settings just as closing the window does.
void OnExit(HWND window, int, int, HWND) { SendMessageA(window, WM_CLOSE, 0, 0); }
void OnHelp(HWND window, int, int, HWND) { OpenHelp(window); }
void OnAbout(HWND window, int, int, HWND) {
  LanguageDialogBox(AppInstance, IDD_ABOUT, window, AboutDialogProc, 0);
}
void OnSend(HWND window, int, int, HWND) { SendTuneMessage(window); }
void OnPort(HWND, int id, int, HWND) { ChooseSendPort(id); }

// A button and its menu item (IDC_SAVE_SMF and IDM_SAVE_SMF, for example) reach the same handler.
const CommandRoute Routes[] = {
    {IDC_HERTZ, IDC_HERTZ, OnPitchField},
    {IDC_CENTS, IDC_CENTS, OnPitchField},
    {IDC_FORMAT, IDC_FORMAT, OnFormat},
    {IDC_RESET, IDC_RESET, OnReset},
    {IDC_PRESET, IDC_PRESET, OnPresetList},
    {IDC_PRESET_SAVE, IDC_PRESET_SAVE, OnPresetSave},
    {IDC_PRESET_DELETE, IDC_PRESET_DELETE, OnPresetDelete},
    {IDC_SAVE_SMF, IDC_SAVE_SMF, OnSaveSmf},
    {IDM_SAVE_SMF, IDM_SAVE_SMF, OnSaveSmf},
    {IDC_SAVE_SYSEX, IDC_SAVE_SYSEX, OnSaveSysex},
    {IDM_SAVE_SYSEX, IDM_SAVE_SYSEX, OnSaveSysex},
    {IDC_SAVE_TEXT, IDC_SAVE_TEXT, OnSaveText},
    {IDM_SAVE_TEXT, IDM_SAVE_TEXT, OnSaveText},
    {IDM_WRITE_SONG, IDM_WRITE_SONG, OnWriteSongs},
    {IDM_EXIT, IDM_EXIT, OnExit},
    {IDM_HELP, IDM_HELP, OnHelp},
    {IDM_ABOUT, IDM_ABOUT, OnAbout},
    {IDM_SEND, IDM_SEND, OnSend},
    {IDM_TEMPERAMENT, IDM_TEMPERAMENT, OnTemperament},
    {IDM_PORT_FIRST, IDM_PORT_LAST, OnPort},
};

}  // namespace

void OnCommand(HWND window, int id, int code, HWND control) {
  for (const CommandRoute& route : Routes) {
    // Both ends are inclusive, so IDM_PORT_FIRST and IDM_PORT_LAST themselves route to OnPort. An
    // id in no range does nothing.
    if (id >= route.first && id <= route.last) {
      route.handle(window, id, code, control);
      return;
    }
  }
}

void OpenHelp(HWND window) {
  // Empty when the program's folder is not a full path, so the manual is only ever looked for
  // beside the program.
  std::wstring path = ProgramFileWidePath(L"Sonorel.html");
  if (path.empty()) {
    ReportSystemError(window, ERROR_PATH_NOT_FOUND);  // never a manual from the current folder
    return;
  }
  OpenFileWithShell(path, window);
}
