/*
 * Keeps the hertz and cents fields, their spins, the hex field and the save commands in step.
 * Typing rebuilds the message and hex text from the edited field. Leaving a field commits it,
 * rewriting both fields from the committed tune. A format change, a reset and a spin move all end
 * by sending an EN_KILLFOCUS commit through WM_COMMAND. RefreshEnabled, shared with presets.cpp,
 * pauses refreshing while fields are rewritten. The spin flags keep a spin from being repositioned
 * while its own move is applied.
 */
#include "app/pitch_entry.h"

#include <commctrl.h>

#include "app/main_window.h"
#include "engine/pitch.h"
#include "res/resource.h"

// Set to 0 while both fields are rewritten, so the EN_CHANGE each SetWindowTextA causes does not
// rebuild from a half-written pair.
int RefreshEnabled = 1;
int HertzSpinSync = 1;
int CentsSpinSync = 1;

namespace {

// +1 leaves room for the terminating zero.
const int FieldTextSize = PitchFieldLimit + 1;

void SetFixedText(HWND field, double value, int decimals) {
  char text[FixedTextSize];
  FormatFixed(value, decimals, text, sizeof text);
  SetWindowTextA(field, text);
}

// Both fields as a commit leaves them.
void WriteCommittedTune(const CommittedTune& tune) {
  SetWindowTextA(CentsEdit, tune.centsText);
  SetWindowTextA(HertzEdit, tune.hertzText);
}

// The committed tune of a field's text in the current format.
CommittedTune FieldTune(HWND field, TuneSource source) {
  char text[FieldTextSize];
  GetWindowTextA(field, text, FieldTextSize);
  return TuneOfText(source, text, CurrentFormat);
}

void SetSpinPosition(HWND spin, double value) {
  // Tenths, cut toward zero: -12.35 cents becomes -123.5, which is stored as -123.
  SendMessageA(spin, UDM_SETPOS, 0, MAKELPARAM(static_cast<short>(static_cast<int>(value * 10)), 0));
}

void EnableSaveCommands(bool enabled) {
  EnableWindow(SaveSmfButton, enabled);
  EnableWindow(SaveSysexButton, enabled);
  EnableWindow(SaveTextButton, enabled);
  UINT state = MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED);
  EnableMenuItem(MainMenu, IDM_SAVE_SMF, state);
  EnableMenuItem(MainMenu, IDM_SAVE_SYSEX, state);
  EnableMenuItem(MainMenu, IDM_SAVE_TEXT, state);
}

void SetSpinRanges(HWND window, int format) {
  const SpinBounds& range = SpinRange[format];
  SendDlgItemMessageA(window, IDC_HERTZ_SPIN, UDM_SETRANGE, 0,
                      MAKELPARAM(range.hertzMaximum, range.hertzMinimum));
  SendDlgItemMessageA(window, IDC_CENTS_SPIN, UDM_SETRANGE, 0,
                      MAKELPARAM(range.centsMaximum, range.centsMinimum));
}

}  // namespace

void RefreshTuneDisplay(TuneSource source) {
  if (RefreshEnabled == 0) return;
  char text[FieldTextSize];
  GetWindowTextA(source == FromHertz ? HertzEdit : CentsEdit, text, FieldTextSize);
  // The spins move only when the text builds a tune, and only if the user is not moving that spin
  // at the time.
  if (BuildTuneAndHex(source, text, CurrentFormat)) {
    if (HertzSpinSync == 1) SetSpinPosition(HertzSpin, CurrentHertz);
    if (CentsSpinSync == 1) SetSpinPosition(CentsSpin, CurrentCents);
  }
  // Redraw is off while the text is replaced, and the single invalidate repaints the field once.
  SendMessageA(SysexEdit, WM_SETREDRAW, FALSE, 0);
  SetWindowTextA(SysexEdit, TuneHexText);
  SendMessageA(SysexEdit, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(SysexEdit, nullptr, FALSE);
  // The save buttons and menu items are enabled only while there is hex text to save.
  EnableSaveCommands(TuneHexText[0] != '\0');
}

// A commit rewrites both fields from the field's committed tune: clamped, rounded, or 0 cents and 440 Hz
// for a text that gives no pitch.
void CommitHertz() {
  RefreshEnabled = 0;
  WriteCommittedTune(FieldTune(HertzEdit, FromHertz));
  RefreshEnabled = 1;
  // Refreshing is turned back on first, so this single refresh runs from the committed text.
  RefreshTuneDisplay(FromHertz);
}

void CommitCents() {
  RefreshEnabled = 0;
  WriteCommittedTune(FieldTune(CentsEdit, FromCents));
  RefreshEnabled = 1;
  RefreshTuneDisplay(FromCents);
}

void SendCommit(HWND window, int fieldId) {
  HWND field = fieldId == IDC_HERTZ ? HertzEdit : CentsEdit;
  // Sent rather than called, so the commit follows the same path as a real focus loss.
  SendMessageA(window, WM_COMMAND, MAKEWPARAM(fieldId, EN_KILLFOCUS), reinterpret_cast<LPARAM>(field));
}

void OnPitchFieldCommand(HWND, int id, int code) {
  HWND field = id == IDC_HERTZ ? HertzEdit : CentsEdit;
  TuneSource source = id == IDC_HERTZ ? FromHertz : FromCents;
  switch (code) {
    case EN_SETFOCUS:
      // Focusing a field selects all its text, so typing replaces it.
      SendMessageA(field, EM_SETSEL, 0, -1);
      break;
    case EN_CHANGE:
      RefreshTuneDisplay(source);
      break;
    case EN_KILLFOCUS:
      if (id == IDC_HERTZ) {
        CommitHertz();
      } else {
        CommitCents();
      }
      break;
  }
}

void OnFormatCommand(HWND window, int code, HWND combo) {
  if (code != CBN_SELCHANGE) return;
  int selected = static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0));
  // The list always has a selection; a missing one is taken as GS rather than indexing outside the tables.
  CurrentFormat = (selected < 0 || selected >= MidiFormatCount) ? GS : selected;
  SetSpinRanges(window, CurrentFormat);
  // The cents text carries over: the message, and then the hertz field, are rebuilt from it in the
  // new format.
  RefreshTuneDisplay(FromCents);
  SendCommit(window, IDC_CENTS);
}

void OnResetCommand(HWND window) {
  RefreshEnabled = 0;
  // Reset means 0 cents in the current format.
  WriteCommittedTune(TuneOfValue(FromCents, 0.0, CurrentFormat));
  RefreshEnabled = 1;
  RefreshTuneDisplay(FromCents);
  SendCommit(window, IDC_CENTS);
}

void OnVerticalScroll(HWND, WPARAM wParam, HWND control) {
  // The up-down control reports each new position with SB_THUMBPOSITION, in the high word.
  if (LOWORD(wParam) != SB_THUMBPOSITION) return;
  bool hertz = control == HertzSpin;
  if (!hertz && control != CentsSpin) return;
  int& sync = hertz ? HertzSpinSync : CentsSpinSync;
  if (sync == 0) return;
  // Blocks a nested scroll of this spin and stops RefreshTuneDisplay from moving it while its own
  // position is applied.
  sync = 0;
  HWND field = hertz ? HertzEdit : CentsEdit;
  // Back from tenths through a signed short: 4405 gives 440.5, and 0xFFEC gives -20, which is
  // -2.0.
  SetFixedText(field, static_cast<short>(HIWORD(wParam)) * 0.1, 1);
  SendCommit(MainWindow, hertz ? IDC_HERTZ : IDC_CENTS);
  SendMessageA(field, EM_SETSEL, 0, -1);
  RefreshTuneDisplay(hertz ? FromHertz : FromCents);
  sync = 1;
}
