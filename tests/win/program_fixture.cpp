/*
 * Runs the program's main window inside the test process and drives it as a user would. SetUp
 * registers the window class once, resets the program's globals and the modal record, and points
 * the program at a new temporary folder. TearDown closes the window, checks every queued answer
 * and seen box, drops the overrides and deletes the folder. Each input helper sends or posts
 * messages and then calls Pump, so it returns after the program has handled them.
 */
#include "tests/win/program_fixture.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "app/main_window.h"
#include "app/pitch_entry.h"
#include "app/settings.h"
#include "app/startup.h"
#include "engine/tune_message.h"
#include "res/resource.h"
#include "tests/win/modal.h"
#include "ui/instance.h"
#include "ui/program_file.h"

namespace {

std::string NewTemporaryFolder() {
  char base[MAX_PATH];
  GetTempPathA(MAX_PATH, base);
  static int counter = 0;
  char folder[MAX_PATH];
  // The process id and a counter give each test its own folder; the trailing backslash lets
  // FolderPath append a file name directly.
  wsprintfA(folder, "%ssonorel-win-%lu-%d\\", base, GetCurrentProcessId(), ++counter);
  CreateDirectoryA(folder, nullptr);
  return folder;
}

// Removes a folder and all it holds, whatever the names and the depth (the \\?\ form).
void DeleteFolder(const std::wstring& folder) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((folder + L"*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      std::wstring name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        DeleteFolder(folder + name + L"\\");
      } else {
        // Read-only files cannot be deleted, so their attributes are cleared first.
        SetFileAttributesW((folder + name).c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW((folder + name).c_str());
      }
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }
  RemoveDirectoryW(folder.c_str());
}

// The program's globals as they are when the process starts.
void ResetProgramState() {
  // The program keeps its state in globals shared by every test of the process; a null MainWindow
  // makes CloseProgram do nothing.
  PresetFile = IniFile();
  PresetChanges.Clear();
  SettingsFile = IniFile();
  SendPortName.clear();
  TuneMessage.length = 0;
  TuneHexText[0] = '\0';
  CurrentCents = 0.0;
  CurrentHertz = 440.0;
  CurrentFormat = 0;
  RefreshEnabled = 1;
  HertzSpinSync = 1;
  CentsSpinSync = 1;
  MainWindow = nullptr;
}

}  // namespace

// Taken at static start-up, before any test can change PresetLockWait; TearDown puts it back.
const int SavedLockWait = PresetLockWait;

void ProgramTest::SetUp() {
  // Registered once for the process; the static keeps later tests from registering the class
  // again.
  static bool registered = RegisterMainWindowClass(AppInstance);
  ASSERT_TRUE(registered);
  ResetModals();
  ResetProgramState();
  folder_ = NewTemporaryFolder();
  UseProgramFolder(WideFromAnsi(folder_));
}

void ProgramTest::TearDown() {
  // A test that did not close still gets its files saved and its boxes checked here, before the
  // folder is deleted.
  CloseProgram();
  EXPECT_EQ(0, PendingModals()) << "answers queued for boxes that never opened";
  for (const ModalSeen& seen : TakeSeenModals()) {
    EXPECT_TRUE(seen.expected) << "unexpected box \"" << seen.caption << "\": " << seen.text;
  }
  ResetModals();
  // The overrides point into this fixture's strings, so they are cleared before the fixture goes.
  ProgramFolderOverride = nullptr;
  ProgramFileOverride = nullptr;
  DeleteFolder(L"\\\\?\\" + WideFromAnsi(folder_));
  PresetLockWait = SavedLockWait;
}

void ProgramTest::StartProgram() {
  LoadSettingsFiles();
  ResumeProgram();
}

void ProgramTest::ResumeProgram() {
  ASSERT_NE(nullptr, CreateMainWindow(AppInstance));
  ShowWindow(MainWindow, SW_SHOW);
  UpdateWindow(MainWindow);
  SetForegroundWindow(MainWindow);
  Pump();
}

void ProgramTest::CloseProgram() {
  if (MainWindow == nullptr || !IsWindow(MainWindow)) return;
  SendMessageA(MainWindow, WM_CLOSE, 0, 0);
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) continue;  // the window's quit message must not end a later modal loop
    DispatchMessageA(&message);
  }
}

void ProgramTest::StopWithoutSaving() {
  // DestroyWindow sends no WM_CLOSE, so whatever the close handler does is skipped; the globals
  // then go back to their start values.
  if (MainWindow != nullptr && IsWindow(MainWindow)) DestroyWindow(MainWindow);
  Pump();
  ResetProgramState();
}

void ProgramTest::Pump() {
  // Loaded once. Keys are tried as accelerators first, then as dialog keys such as Tab, before
  // normal dispatch. The loop ends when the queue is empty, so later timer messages are not waited
  // for.
  static HACCEL accelerators = LoadAcceleratorsA(AppInstance, MAKEINTRESOURCEA(IDR_ACCELERATORS));
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) continue;
    if (MainWindow != nullptr && TranslateAcceleratorA(MainWindow, accelerators, &message)) continue;
    if (MainWindow != nullptr && IsDialogMessageA(MainWindow, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

void ProgramTest::Focus(HWND control) {
  SendMessageA(MainWindow, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
  Pump();
}

void ProgramTest::Type(const char* text) {
  for (const char* p = text; *p != '\0'; ++p) {
    // The unsigned char cast keeps bytes above 0x7F from becoming negative codes.
    PostMessageA(GetFocus(), WM_CHAR, static_cast<unsigned char>(*p), 1);
    Pump();
  }
}

void ProgramTest::Press(UINT key, bool control) {
  BYTE keys[256];
  GetKeyboardState(keys);
  if (control) {
    // Setting the high bit in the thread's key state makes the control key read as down while the
    // key is handled; it is cleared afterwards.
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
  }
  UINT scan = MapVirtualKeyA(key, 0);
  PostMessageA(GetFocus(), WM_KEYDOWN, key, 1 | (scan << 16));
  Pump();
  // Key up: repeat count 1, the scan code in bits 16 to 23, bit 30 for a key that was down and bit
  // 31 for release.
  PostMessageA(GetFocus(), WM_KEYUP, key, 1 | (scan << 16) | (1u << 30) | (1u << 31));
  Pump();
  if (control) {
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
  }
}

void ProgramTest::TypeInto(HWND field, const char* text) {
  Focus(field);
  // Selecting all makes the typed text replace the field's content.
  SendMessageA(field, EM_SETSEL, 0, -1);
  Type(text);
}

void ProgramTest::SelectFormat(int format) {
  // CB_SETCURSEL sends the parent no notification, so the selection change is sent by hand, as in
  // ChooseListEntry.
  SendMessageA(FormatCombo, CB_SETCURSEL, format, 0);
  SendMessageA(MainWindow, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(FormatCombo), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(FormatCombo));
  Pump();
}

void ProgramTest::ClickButton(int id) {
  SendMessageA(GetDlgItem(MainWindow, id), BM_CLICK, 0, 0);
  Pump();
}

void ProgramTest::UseProgramFolder(const std::wstring& folder) {
  programFolder_ = folder;
  ProgramFolderOverride = programFolder_.c_str();
}

// The folder is then the file's.
void ProgramTest::UseProgramFile(const std::wstring& file) {
  programFile_ = file;
  ProgramFileOverride = programFile_.c_str();
  ProgramFolderOverride = nullptr;
}

void ProgramTest::SavePresetAs(const char* name) {
  SetWindowTextA(PresetCombo, name);
  ClickButton(IDC_PRESET_SAVE);
}

void ProgramTest::ChooseListEntry(int index) {
  SendMessageA(PresetCombo, CB_SETCURSEL, index, 0);
  SendMessageA(MainWindow, WM_COMMAND, MAKEWPARAM(IDC_PRESET, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(PresetCombo));
  Pump();
}

std::string ProgramTest::ListEntry(int index) {
  char text[256] = "";
  SendMessageA(PresetCombo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
  return text;
}

int ProgramTest::ListCount() { return static_cast<int>(SendMessageA(PresetCombo, CB_GETCOUNT, 0, 0)); }

std::string ProgramTest::FolderPath(const char* name) const { return folder_ + name; }

void ProgramTest::WriteFile(const char* name, const std::string& bytes) const {
  std::ofstream out(FolderPath(name), std::ios::binary);
  out << bytes;
}

std::string ProgramTest::ReadFile(const char* name) const {
  std::ifstream in(FolderPath(name), std::ios::binary);
  // The whole file, byte for byte; a missing file gives an empty string.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool ProgramTest::FileExists(const char* name) const {
  return GetFileAttributesA(FolderPath(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string ProgramTest::Text(HWND window) {
  char text[1024] = "";
  GetWindowTextA(window, text, sizeof text);
  return text;
}

bool ProgramTest::MenuEnabled(UINT command) {
  UINT state = GetMenuState(MainMenu, command, MF_BYCOMMAND);
  // GetMenuState gives -1 for a command not in the menu, which counts as not enabled.
  return state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED)) == 0;
}
