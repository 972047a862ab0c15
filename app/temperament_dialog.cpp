/*
 * Runs the modal temperament dialog over shared state. Each change to the list, a note, the MTS
 * form or the parts copies CurrentTuning, alters one field and passes it to ChooseTuning. Refresh
 * then rebuilds Set and updates the owner-drawn chart, the hex field and the status. The globals
 * here outlive the dialog, so OnInitDialog resets the scale item and PartsReadable. Save, Send and
 * Write are enabled only while the set was built and the parts text reads.
 */
#include "app/temperament_dialog.h"

#include <commdlg.h>

#include <cmath>
#include <vector>

#include "app/export.h"
#include "app/file_dialog.h"
#include "app/main_window.h"
#include "app/midi_menu.h"
#include "app/song_command.h"
#include "app/temperament_state.h"
#include "app/temperament_words.h"
#include "engine/midi_format.h"
#include "engine/pitch.h"
#include "res/resource.h"
#include "smf/tune_smf.h"
#include "ui/centering.h"
#include "ui/errors.h"
#include "ui/instance.h"
#include "ui/language.h"
#include "ui/strings.h"

namespace {

// Each value is the save dialog's 1-based filter index, so SetExtensions[type - 1] gives the
// type's extension: SetSysex (2) gives "syx".
enum SetFileType { SetSmf = 1, SetSysex = 2, SetText = 3 };  // the save dialog's filter index
const char* const SetExtensions[] = {"mid", "syx", "txt"};

// SaveSet writes this set, the one that Refresh last built and showed.
TuningSet Set;                // of the choice shown
NoteOffsets Shown = {};       // the offsets the chart draws
bool PartsReadable = true;    // the parts field holds a list
TuningChoice LoadedScale;     // the Scala scale of this run (or of the settings), for its list item
std::string LoadedScalaPath;  // empty: no scale item in the list
// Kept across openings in this run, so the save dialog starts on the type chosen last.
int LastSaveType = SetSmf;

// List positions: the built-in temperaments, then the loaded scale (when there is one), then "Scala file...".
int ScaleItem() { return LoadedScalaPath.empty() ? -1 : TemperamentCount; }
// Built-ins take items 0 to TemperamentCount - 1. A loaded scale takes item TemperamentCount and
// pushes "Scala file..." one item further.
int OpenScalaItem() { return TemperamentCount + (LoadedScalaPath.empty() ? 0 : 1); }

int ItemOfChoice() {
  return CurrentTuning.temperament == ScalaTemperament ? ScaleItem() : CurrentTuning.temperament;
}

LRESULT ItemMessage(HWND dialog, int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return SendDlgItemMessageA(dialog, id, message, wParam, lParam);
}

void AddItem(HWND dialog, int id, const std::string& text) {
  ItemMessage(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::string ResText(UINT id) {
  std::string text;
  LoadResString(text, id, AppInstance);
  return text;
}

void FillTemperamentList(HWND dialog) {
  ItemMessage(dialog, IDC_TEMPER_LIST, CB_RESETCONTENT);
  for (int i = 0; i < TemperamentCount; ++i) AddItem(dialog, IDC_TEMPER_LIST, ResText(IDS_TEMPER_EQUAL + i));
  if (!LoadedScalaPath.empty()) AddItem(dialog, IDC_TEMPER_LIST, LoadedScale.scaleName);
  AddItem(dialog, IDC_TEMPER_LIST, ResText(IDS_TEMPER_SCALA_ITEM));
  ItemMessage(dialog, IDC_TEMPER_LIST, CB_SETCURSEL, ItemOfChoice());
}

void ShowStatus(HWND dialog, const std::string& text) {
  SetDlgItemTextA(dialog, IDC_TEMPER_STATUS, text.c_str());
}

void EnableCommands(HWND dialog, bool enable) {
  for (int id : {IDC_TEMPER_SAVE, IDC_TEMPER_SEND, IDC_TEMPER_WRITE})
    EnableWindow(GetDlgItem(dialog, id), enable);
}

// Builds the set of the current choice and shows it: chart, title, hex, and the commands while it exists.
void Refresh(HWND dialog) {
  // Shown is updated before the chart is invalidated, since DrawChart paints from it.
  Shown = ChoiceOffsets(CurrentTuning);
  HWND chart = GetDlgItem(dialog, IDC_TEMPER_CHART);
  SetWindowTextA(chart, ChartText(Shown.data()).c_str());
  InvalidateRect(chart, nullptr, TRUE);
  BuildCurrentTuningSet(Set);
  // A refused set, for example one with an offset beyond the format's range, leaves the hex field
  // empty and puts the refusal in the status line instead of the summary.
  const bool built = Set.refusal == TuningRefusal::None;
  SetDlgItemTextA(dialog, IDC_TEMPER_HEX, built ? TuningSetHex(Set).c_str() : "");
  if (built) {
    ShowStatus(dialog,
               FormattedResString(IDS_TEMPER_SUMMARY, {ChoiceTitle(CurrentTuning), FormatName(CurrentFormat),
                                                       std::to_string(Set.messages.size())}));
  } else {
    ShowStatus(dialog, TuningRefusalText(Set));
  }
  // PartsReadable keeps the commands off after an unreadable parts text, even when another field's
  // change builds a set.
  EnableCommands(dialog, built && PartsReadable);
}

void Choose(HWND dialog, const TuningChoice& choice, const std::string& scalaPath) {
  ChooseTuning(choice, scalaPath);
  Refresh(dialog);
}

// Asks for a .scl file; a usable one becomes the choice and gets its list item, an unusable one is shown
// with its reason and the choice stays.
void OpenScala(HWND dialog) {
  char fileName[MAX_PATH] = "";
  FileDialogRequest request;
  request.owner = dialog;
  request.titleId = IDS_TITLE_OPEN_SCALA;
  request.filterId = IDS_FILTER_SCALA;
  request.extension = "scl";
  request.flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
  request.fileName = fileName;
  bool chosen;
  {
    CenteringScope centering(GetCurrentThreadId());
    chosen = AskOpenName(request);
  }
  // Starting from CurrentTuning keeps the key, reference, parts and form; ReadScalaChoice changes
  // only the temperament and scale fields.
  TuningChoice choice = CurrentTuning;
  std::string reason;
  if (chosen && ReadScalaChoice(fileName, choice, reason)) {
    // LoadedScalaPath must be set and the choice made before FillTemperamentList, which adds the
    // scale item and selects ItemOfChoice from them.
    LoadedScale = choice;
    LoadedScalaPath = fileName;
    ChooseTuning(choice, fileName);
    FillTemperamentList(dialog);
    Refresh(dialog);
    return;
  }
  // On a cancel or an unreadable file, the list leaves "Scala file..." and selects the current
  // choice's item again; a cancel reports nothing.
  ItemMessage(dialog, IDC_TEMPER_LIST, CB_SETCURSEL, ItemOfChoice());
  if (!chosen) return;
  const std::string path = fileName;
  ReportError(dialog,
              FormattedResString(IDS_SCALA_REFUSED, {path.substr(path.find_last_of("\\/") + 1), reason}));
}

void OnTemperamentList(HWND dialog, int code) {
  HWND list = GetDlgItem(dialog, IDC_TEMPER_LIST);
  const int item = static_cast<int>(SendMessageA(list, CB_GETCURSEL, 0, 0));
  // "Scala file..." opens its dialog once the list is closed, not while the user moves through it.
  const bool dropped = SendMessageA(list, CB_GETDROPPEDSTATE, 0, 0) != 0;
  // While the list is dropped, moving onto "Scala file..." gives CBN_SELCHANGE with dropped true
  // and opens nothing; CBN_CLOSEUP then opens it. On a closed list, a keyboard change opens it at
  // once.
  if (item == OpenScalaItem()) {
    if ((code == CBN_SELCHANGE && !dropped) || code == CBN_CLOSEUP) OpenScala(dialog);
    return;
  }
  // Other items act only on a real selection change. -1 (nothing selected) and the item already
  // chosen are ignored, so the choice is not made again.
  if (code != CBN_SELCHANGE || item < 0 || item == ItemOfChoice()) return;
  TuningChoice choice = CurrentTuning;
  if (item == ScaleItem()) {
    choice.temperament = ScalaTemperament;
    choice.scaleName = LoadedScale.scaleName;
    choice.scaleOffsets = LoadedScale.scaleOffsets;
  } else {
    choice.temperament = item;
  }
  Choose(dialog, choice, LoadedScalaPath);
}

void OnNoteList(HWND dialog, int id) {
  const int note = static_cast<int>(ItemMessage(dialog, id, CB_GETCURSEL));
  // CB_ERR (-1), given when nothing is selected, falls outside 0 to NoteCount - 1 and changes
  // nothing.
  if (note < 0 || note >= NoteCount) return;
  TuningChoice choice = CurrentTuning;
  (id == IDC_TEMPER_KEY ? choice.key : choice.referenceNote) = note;
  Choose(dialog, choice, CurrentScalaPath);
}

void OnMtsForm(HWND dialog) {
  TuningChoice choice = CurrentTuning;
  // Item 1 is the two-byte form, in the order OnInitDialog adds them; anything else, including no
  // selection, gives the one-byte form.
  choice.mtsForm =
      ItemMessage(dialog, IDC_TEMPER_MTS, CB_GETCURSEL) == 1 ? MtsForm::TwoByte : MtsForm::OneByte;
  Choose(dialog, choice, CurrentScalaPath);
}

// A readable list becomes the choice's parts; otherwise the reader's reason is shown and nothing is saved or
// sent until the list is readable again.
void OnParts(HWND dialog) {
  char text[128] = "";
  GetDlgItemTextA(dialog, IDC_TEMPER_PARTS, text, sizeof text);
  PartListReading reading = ReadPartList(text);
  PartsReadable = reading.error == PartListError::None;
  // The choice keeps its last readable parts, so the shared state is unchanged until the text
  // reads again.
  if (!PartsReadable) {
    ShowStatus(dialog, PartListRefusalText(reading));
    EnableCommands(dialog, false);
    return;
  }
  TuningChoice choice = CurrentTuning;
  choice.parts = reading.parts;
  Choose(dialog, choice, CurrentScalaPath);
}

void SaveSet(HWND dialog) {
  char fileName[MAX_PATH] = "";
  FileDialogRequest request;
  request.owner = dialog;
  request.titleId = IDS_TITLE_SAVE_SET;
  request.filterId = IDS_FILTER_SET;
  request.extension = SetExtensions[LastSaveType - 1];  // a name without an extension gets the chosen type's
  request.flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
  // request.type goes in as the starting filter and is read back after the dialog as the filter
  // the user ended on.
  request.type = static_cast<DWORD>(LastSaveType);
  request.fileName = fileName;
  {
    CenteringScope centering(GetCurrentThreadId());
    if (!AskSaveName(request)) return;
  }
  const int type = static_cast<int>(request.type);
  // A filter index outside 1 to 3 falls back to the SMF type.
  LastSaveType = type >= SetSmf && type <= SetText ? type : static_cast<int>(SetSmf);
  if (LastSaveType == SetSmf) {
    // The SMF type writes TuningSetSmfImage of the set, the sysex type writes Set.bytes as they
    // are, and the text type writes the hex that the dialog shows.
    const std::vector<unsigned char> image = TuningSetSmfImage(Set);
    WriteExportFile(dialog, fileName, image.data(), static_cast<DWORD>(image.size()));
  } else if (LastSaveType == SetSysex) {
    WriteExportFile(dialog, fileName, Set.bytes.data(), static_cast<DWORD>(Set.bytes.size()));
  } else {
    const std::string text = TuningSetHex(Set);
    WriteExportFile(dialog, fileName, text.data(), static_cast<DWORD>(text.size()));
  }
}

BOOL OnInitDialog(HWND dialog) {
  CenterWindow(dialog, GetWindow(dialog, GW_OWNER));
  // The list offers the scale of the current choice; one chosen before and left is not kept.
  LoadedScale = CurrentTuning;
  LoadedScalaPath = CurrentTuning.temperament == ScalaTemperament ? CurrentScalaPath : std::string();
  FillTemperamentList(dialog);
  for (int note = 0; note < NoteCount; ++note) {
    AddItem(dialog, IDC_TEMPER_KEY, NoteName(note));
    AddItem(dialog, IDC_TEMPER_REFERENCE, NoteName(note));
  }
  ItemMessage(dialog, IDC_TEMPER_KEY, CB_SETCURSEL, CurrentTuning.key);
  ItemMessage(dialog, IDC_TEMPER_REFERENCE, CB_SETCURSEL, CurrentTuning.referenceNote);
  AddItem(dialog, IDC_TEMPER_MTS, ResText(IDS_MTS_ONE_BYTE));
  AddItem(dialog, IDC_TEMPER_MTS, ResText(IDS_MTS_TWO_BYTE));
  ItemMessage(dialog, IDC_TEMPER_MTS, CB_SETCURSEL, CurrentTuning.mtsForm == MtsForm::TwoByte ? 1 : 0);
  // The form matters for GM2 alone.
  EnableWindow(GetDlgItem(dialog, IDC_TEMPER_MTS), CurrentFormat == GM2);
  PartsReadable = true;
  SetDlgItemTextA(dialog, IDC_TEMPER_PARTS, PartListText(CurrentTuning.parts).c_str());
  if (SysexFont != nullptr)
    ItemMessage(dialog, IDC_TEMPER_HEX, WM_SETFONT, reinterpret_cast<WPARAM>(SysexFont));
  Refresh(dialog);
  return TRUE;
}

void OnCommand(HWND dialog, int id, int code) {
  switch (id) {
    case IDC_TEMPER_LIST:
      OnTemperamentList(dialog, code);
      break;
    case IDC_TEMPER_KEY:
    case IDC_TEMPER_REFERENCE:
      if (code == CBN_SELCHANGE) OnNoteList(dialog, id);
      break;
    case IDC_TEMPER_MTS:
      if (code == CBN_SELCHANGE) OnMtsForm(dialog);
      break;
    case IDC_TEMPER_PARTS:
      if (code == EN_CHANGE) OnParts(dialog);
      break;
    case IDC_TEMPER_SAVE:
      SaveSet(dialog);
      break;
    case IDC_TEMPER_SEND:
      SendTuningSet(dialog);
      break;
    case IDC_TEMPER_WRITE:
      // WriteIntoChosenSongs builds its own set from the current choice rather than using Set.
      WriteIntoChosenSongs(dialog, true);
      break;
    case IDCANCEL:
      EndDialog(dialog, IDCANCEL);
      break;
  }
}

// One decimal, a sign before positive values; a value that shows as 0.0 carries no sign.
std::string OffsetText(double offset) {
  char value[FixedTextSize];
  // Rounding to tenths first turns a tiny negative such as -0.04 into -0.0, which compares equal
  // to 0.0 and prints as an unsigned "0.0". 9.86 gives "+9.9".
  const double tenths = std::round(offset * 10.0) / 10.0;
  FormatFixed(tenths == 0.0 ? 0.0 : tenths, 1, value, sizeof value);
  return (tenths > 0.0 ? "+" : "") + std::string(value);
}

// The twelve offsets as bars up and down from a zero line, each with its value above and its note below.
void DrawChart(const DRAWITEMSTRUCT& item) {
  HDC context = item.hDC;
  RECT area = item.rcItem;
  FillRect(context, &area, GetSysColorBrush(COLOR_WINDOW));
  HFONT font = reinterpret_cast<HFONT>(SendMessageA(GetParent(item.hwndItem), WM_GETFONT, 0, 0));
  HGDIOBJ oldFont = SelectObject(context, font);
  TEXTMETRICA metrics;
  GetTextMetricsA(context, &metrics);
  // Each text row is the font height plus 2 pixels; one row above for the values and one below for
  // the names frame the bar area.
  const int line = metrics.tmHeight + 2;
  SetBkMode(context, TRANSPARENT);
  SetTextColor(context, GetSysColor(COLOR_WINDOWTEXT));
  double largest = 10.0;  // cents at the full height of a bar: 10, or the largest offset rounded up to 5
  // With offsets up to 12.3 cents, the scale is ceil(12.3 / 5) * 5 = 15; offsets all within 10
  // keep it at 10.
  for (double offset : Shown) largest = std::fmax(largest, std::ceil(std::fabs(offset) / 5.0) * 5.0);
  const int top = area.top + line;
  const int bottom = area.bottom - line;
  const int zero = (top + bottom) / 2;
  const int half = (bottom - top) / 2 - 2;
  const int width = (area.right - area.left) / NoteCount;
  HBRUSH bar = GetSysColorBrush(COLOR_HIGHLIGHT);
  for (int note = 0; note < NoteCount; ++note) {
    const int left = area.left + note * width;
    // With half = 50 and largest = 10, an offset of -7.5 gives lround(-37.5) = -38: a bar reaching
    // 38 pixels below the zero line. Positive heights go up.
    const int height = static_cast<int>(std::lround(Shown[note] / largest * half));
    RECT barRect = {left + width / 4, height >= 0 ? zero - height : zero, left + width - width / 4,
                    height >= 0 ? zero : zero - height};
    // A zero-height bar is drawn one pixel tall, so every note still shows a mark on the zero
    // line.
    if (barRect.bottom == barRect.top) ++barRect.bottom;
    FillRect(context, &barRect, bar);
    RECT valueRect = {left, area.top + 1, left + width, top};
    DrawTextA(context, OffsetText(Shown[note]).c_str(), -1, &valueRect,
              DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    RECT nameRect = {left, bottom, left + width, area.bottom};
    DrawTextA(context, NoteName(note), -1, &nameRect, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  // The zero line is drawn last, over the bars, with a pen that is created and deleted on each
  // paint.
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_GRAYTEXT));
  HGDIOBJ oldPen = SelectObject(context, pen);
  MoveToEx(context, area.left, zero, nullptr);
  LineTo(context, area.right, zero);
  SelectObject(context, oldPen);
  DeleteObject(pen);
  SelectObject(context, oldFont);
}

}  // namespace

std::string ChartText(const double* offsets) {
  std::string text;
  for (int note = 0; note < NoteCount; ++note)
    text += std::string(note ? "  " : "") + NoteName(note) + " " + OffsetText(offsets[note]);
  return text;
}

void OpenTemperamentDialog(HWND owner) {
  LanguageDialogBox(AppInstance, IDD_TEMPERAMENT, owner, TemperamentDialogProc, 0);
}

INT_PTR CALLBACK TemperamentDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      return OnInitDialog(dialog);
    case WM_COMMAND:
      OnCommand(dialog, LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_DRAWITEM:
      // A WM_DRAWITEM for any control but the chart returns FALSE, leaving it to the system.
      if (wParam != IDC_TEMPER_CHART) return FALSE;
      DrawChart(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
  }
  return FALSE;
}
