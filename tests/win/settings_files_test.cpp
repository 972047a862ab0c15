// The two settings files beside the program: several windows over one folder, the lock of Preset.ini, and
// program folders of any script and length.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/settings.h"
#include "res/resource.h"
#include "tests/win/modal.h"
#include "tests/win/program_fixture.h"
#include "tests/win/test_support.h"
#include "tests/win/ui_texts.h"

// shell32 is delay-loaded: the program calls ShellExecuteW through this slot.
extern "C" void* ShellExecuteWSlot __asm__(SONOREL_IMPORT_SLOT_NAME(ShellExecuteW, 24));

namespace {

std::string Preset(const char* name, const char* hertz) {
  return std::string("[") + name + "]\r\nHz=" + hertz + "\r\nMidiFormat=0\r\n";
}

// Sections as Save writes them: an empty line between two.
std::string Joined(const std::vector<std::string>& sections) {
  std::string text;
  for (const std::string& section : sections) text += (text.empty() ? "" : "\r\n") + section;
  return text;
}

// ---- Several windows over one folder

// A preset a window saves ("442": the hertz typed) or deletes (hertz null).
struct Action {
  const char* name;
  const char* hertz;
};

struct WindowsCase {
  const char* label;
  std::vector<Action> first;   // the window started first
  std::vector<Action> second;  // started while the first is open
  bool firstClosesFirst;
  std::vector<std::string> expected;  // Preset.ini afterwards
};

// The fields' rendering of the typed hertz in GS.
const char Hz415[] = "415.304698";
const char Hz442[] = "442.012404";
const char Hz450[] = "449.998499";

const std::string Keep = Preset("Keep", "440.000000");
// A section with what the program does not know: a key of its own and a line without "=".
const std::string Shared = "[Shared]\r\nHz=441.000000\r\nNote=by hand\r\nloose text\r\nMidiFormat=0\r\n";
const std::string LoadedFile = Joined({Keep, Shared});

const std::vector<WindowsCase> WindowsCases = {
    {"add/add",
     {{"One", "442"}},
     {{"Two", "415"}},
     true,
     {Keep, Shared, Preset("One", Hz442), Preset("Two", Hz415)}},
    {"add/add, the second closed first",
     {{"One", "442"}},
     {{"Two", "415"}},
     false,
     {Keep, Shared, Preset("Two", Hz415), Preset("One", Hz442)}},
    {"change/untouched", {{"Keep", "442"}}, {}, true, {Preset("Keep", Hz442), Shared}},
    {"untouched/change", {}, {{"Keep", "442"}}, true, {Preset("Keep", Hz442), Shared}},
    {"delete/untouched", {{"Keep", nullptr}}, {}, true, {Shared}},
    {"untouched/delete", {}, {{"Keep", nullptr}}, false, {Shared}},
    {"both change one: the window closed last wins",
     {{"Keep", "442"}},
     {{"Keep", "415"}},
     true,
     {Preset("Keep", Hz415), Shared}},
    {"both change one, the other order",
     {{"Keep", "442"}},
     {{"Keep", "415"}},
     false,
     {Preset("Keep", Hz442), Shared}},
    {"delete, then a change closed later: the preset is back at the end",
     {{"Keep", nullptr}},
     {{"Keep", "415"}},
     true,
     {Shared, Preset("Keep", Hz415)}},
    {"a change, then a delete closed later", {{"Keep", "415"}}, {{"Keep", nullptr}}, true, {Shared}},
    {"unknown keys and lines keep their place",
     {{"Shared", "450"}},
     {{"Two", "415"}},
     true,
     {Keep, "[Shared]\r\nHz=" + std::string(Hz450) + "\r\nNote=by hand\r\nloose text\r\nMidiFormat=0\r\n",
      Preset("Two", Hz415)}},
};

// What a program keeps in memory between its start and its close.
struct ProgramState {
  IniFile presets;
  IniChanges changes;
  IniFile settings;
};

class SettingsFilesTest : public ProgramTest {
 protected:
  int IndexOf(const char* name) {
    for (int i = 0; i < ListCount(); ++i) {
      if (ListEntry(i) == name) return i;
    }
    return -1;
  }

  void Act(const Action& action) {
    const bool exists = IndexOf(action.name) >= 0;
    if (action.hertz == nullptr) {
      ASSERT_TRUE(exists) << action.name;
      ChooseListEntry(IndexOf(action.name));
      ExpectModal(Button(IDYES));
      ClickButton(IDC_PRESET_DELETE);
    } else {
      TypeInto(HertzEdit, action.hertz);
      Press(VK_TAB);
      if (exists) ExpectModal(Button(IDYES));
      SavePresetAs(action.name);
    }
    EXPECT_EQ(0, PendingModals());
    TakeSeenModals();
  }

  // A program started over the folder as it is, its actions done, and its state kept for its close.
  ProgramState Run(const std::vector<Action>& actions) {
    StopWithoutSaving();  // a new process
    StartProgram();
    for (const Action& action : actions) Act(action);
    ProgramState state{PresetFile, PresetChanges, SettingsFile};
    StopWithoutSaving();
    return state;
  }

  void Close(const ProgramState& state) {
    PresetFile = state.presets;
    PresetChanges = state.changes;
    SettingsFile = state.settings;
    ResumeProgram();
    CloseProgram();
    ResetModals();
  }
};

TEST_F(SettingsFilesTest, EachWindowAddsItsOwnChangesToWhatTheOthersSaved) {
  for (const WindowsCase& row : WindowsCases) {
    SCOPED_TRACE(row.label);
    WriteFile("Preset.ini", LoadedFile);
    ProgramState first = Run(row.first);
    ProgramState second = Run(row.second);
    Close(row.firstClosesFirst ? first : second);
    Close(row.firstClosesFirst ? second : first);
    EXPECT_EQ(Joined(row.expected), ReadFile("Preset.ini"));
    EXPECT_FALSE(FileExists("Preset.ini.lock"));
  }
}

// The settings file keeps the window closed last: a position is one window's.
TEST_F(SettingsFilesTest, TheWindowClosedLastDecidesTheSettingsFile) {
  WriteFile("Sonorel.ini", "[AppSetting]\r\nLeft=10\r\nTop=20\r\nMidiFormat=0\r\n");
  ProgramState first = Run({});
  WriteFile("Sonorel.ini", "[AppSetting]\r\nLeft=300\r\nTop=200\r\nMidiFormat=1\r\n");
  ProgramState second = Run({});
  Close(second);
  Close(first);
  EXPECT_EQ("[AppSetting]\r\nLeft=10\r\nTop=20\r\nMidiFormat=0\r\n", ReadFile("Sonorel.ini"));
}

// ---- The lock of Preset.ini, held by another process

// The test executable started again as a program that holds the lock of Preset.ini (win_test_main.cpp).
class LockHolder {
 public:
  // Holds the lock for `milliseconds`, then writes content into Preset.ini (none when empty) and lets go.
  LockHolder(const std::string& folder, int milliseconds, const std::string& content) {
    const std::string ready = folder + "holder.ready";
    std::string contentFile = folder + "holder.content";
    if (content.empty()) {
      contentFile = "-";
    } else {
      HANDLE file = CreateFileA(contentFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
      DWORD written = 0;
      WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
      CloseHandle(file);
    }
    char program[MAX_PATH];
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    std::string command = std::string("\"") + program + "\" --hold-lock \"" + folder + "Preset.ini\" \"" +
                          ready + "\" " + std::to_string(milliseconds) + " \"" + contentFile + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    started_ = CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                              &process_) != 0;
    for (int wait = 0; started_ && wait < 1000; ++wait) {
      if (GetFileAttributesA(ready.c_str()) != INVALID_FILE_ATTRIBUTES) {
        holding_ = true;
        break;
      }
      Sleep(20);
    }
  }
  ~LockHolder() {
    if (!started_) return;
    WaitForSingleObject(process_.hProcess, 30000);
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }
  bool Holding() const { return holding_; }
  DWORD ExitCode() const {
    DWORD code = STILL_ACTIVE;
    WaitForSingleObject(process_.hProcess, 30000);
    GetExitCodeProcess(process_.hProcess, &code);
    return code;
  }

 private:
  PROCESS_INFORMATION process_ = {};
  bool started_ = false;
  bool holding_ = false;
};

// Another window saves while this one closes: the close waits for it, then adds its own preset to what
// the other wrote (which it could only see by waiting).
TEST_F(SettingsFilesTest, TheCloseWaitsForAnotherWindowsSaveThenAddsToIt) {
  PresetLockWait = 30000;
  WriteFile("Preset.ini", Keep);
  StartProgram();
  TypeInto(HertzEdit, "442");
  Press(VK_TAB);
  SavePresetAs("Mine");
  LockHolder other(folder_, 1000, Joined({Keep, Preset("Theirs", "443.000000")}));
  ASSERT_TRUE(other.Holding());
  CloseProgram();
  EXPECT_EQ(0u, other.ExitCode());
  EXPECT_EQ(Joined({Keep, Preset("Theirs", "443.000000"), Preset("Mine", Hz442)}), ReadFile("Preset.ini"));
  EXPECT_FALSE(FileExists("Preset.ini.lock"));
}

// A window that hangs while it holds the lock: after the wait the presets are saved as before there was a
// lock, and no box is shown.
TEST_F(SettingsFilesTest, ALockNeverLetGoStillKeepsThePresets) {
  PresetLockWait = 200;
  WriteFile("Preset.ini", Keep);
  StartProgram();
  TypeInto(HertzEdit, "442");
  Press(VK_TAB);
  SavePresetAs("Mine");
  LockHolder other(folder_, 3000, "");
  ASSERT_TRUE(other.Holding());
  CloseProgram();
  EXPECT_EQ(Joined({Keep, Preset("Mine", Hz442)}), ReadFile("Preset.ini"));
  EXPECT_TRUE(TakeSeenModals().empty());
}

// A lock file that a crashed program left behind locks nothing.
TEST_F(SettingsFilesTest, ALockFileLeftBehindLocksNothing) {
  PresetLockWait = 30000;
  WriteFile("Preset.ini", Keep);
  WriteFile("Preset.ini.lock", "");
  StartProgram();
  WriteFile("Preset.ini", Joined({Keep, Preset("Theirs", "443.000000")}));
  TypeInto(HertzEdit, "442");
  Press(VK_TAB);
  SavePresetAs("Mine");
  CloseProgram();
  EXPECT_EQ(Joined({Keep, Preset("Theirs", "443.000000"), Preset("Mine", Hz442)}), ReadFile("Preset.ini"));
  EXPECT_FALSE(FileExists("Preset.ini.lock"));
}

// ---- Program folders of any script and length

std::wstring WideOf(const char* utf8) {
  int length = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8, -1, &wide[0], length);
  wide.resize(static_cast<std::size_t>(length) - 1);
  return wide;
}

// Long paths go to the system in the \\?\ form.
std::wstring Extended(const std::wstring& path) { return path.size() < MAX_PATH ? path : L"\\\\?\\" + path; }

void WriteWide(const std::wstring& path, const std::string& bytes) {
  HANDLE file = CreateFileW(Extended(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, file);
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
}

std::string ReadWide(const std::wstring& path) {
  HANDLE file =
      CreateFileW(Extended(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "(missing)";
  std::string bytes(65536, '\0');
  DWORD read = 0;
  ReadFile(file, &bytes[0], static_cast<DWORD>(bytes.size()), &read, nullptr);
  CloseHandle(file);
  bytes.resize(read);
  return bytes;
}

std::vector<std::wstring> NamesIn(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(Extended(folder + L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if (lstrcmpW(found.cFileName, L".") != 0 && lstrcmpW(found.cFileName, L"..") != 0) {
      names.push_back(found.cFileName);
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

// ShellExecuteW as the program calls it: the file and the parameters recorded, the shell not started.
std::vector<std::wstring> ShellFiles;
std::vector<std::wstring> ShellParameters;

HINSTANCE WINAPI RecordingShellExecuteW(HWND, LPCWSTR, LPCWSTR file, LPCWSTR parameters, LPCWSTR, INT) {
  ShellFiles.push_back(file ? file : L"");
  ShellParameters.push_back(parameters ? parameters : L"");
  return reinterpret_cast<HINSTANCE>(42);  // above 32: opened
}

std::wstring WideItemText(HWND box, int id) {
  wchar_t text[1024] = L"";
  GetDlgItemTextW(box, id, text, 1024);
  return text;
}

class ProgramFolderTest : public SettingsFilesTest {
 protected:
  void SetUp() override {
    SettingsFilesTest::SetUp();
    char current[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, current);
    oldCurrent_ = current;
    // The current folder is one the program must not use: an empty one of the test's own.
    CreateDirectoryA(FolderPath("current").c_str(), nullptr);
    SetCurrentDirectoryA(FolderPath("current").c_str());
    slotBefore_ = ShellExecuteWSlot;
    WriteSlot(&ShellExecuteWSlot, reinterpret_cast<void*>(&RecordingShellExecuteW));
    ShellFiles.clear();
    ShellParameters.clear();
  }
  void TearDown() override {
    WriteSlot(&ShellExecuteWSlot, slotBefore_);
    SetCurrentDirectoryA(oldCurrent_.c_str());
    SettingsFilesTest::TearDown();
  }

  // Two runs of a copy of the program in `folder`: a preset saved and the window moved, then both found
  // again after the restart; F1 asks the shell for the manual there; the About box shows the copy's path and
  // version strings and shows the copy in Explorer; nothing is written anywhere else.
  void ExpectSettingsKeptIn(const std::wstring& folder) {
    StopWithoutSaving();
    ASSERT_TRUE(CreateDirectoryW(Extended(folder).c_str(), nullptr) ||
                GetLastError() == ERROR_ALREADY_EXISTS);
    WriteWide(folder + L"Sonorel.html", "the manual");
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring program = folder + L"Sonorel.exe";
    ASSERT_TRUE(CopyFileW(self, Extended(program).c_str(), FALSE));
    UseProgramFile(program);
    ShellFiles.clear();
    ShellParameters.clear();
    StartProgram();
    ExpectAboutBoxOf(program);
    SetWindowPos(MainWindow, nullptr, 123, 77, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SendMessageA(MainWindow, WM_EXITSIZEMOVE, 0, 0);
    TypeInto(HertzEdit, "442");
    Press(VK_TAB);
    SavePresetAs("Mine");
    Press(VK_F1);
    CloseProgram();
    EXPECT_TRUE(TakeSeenModals().empty());
    ASSERT_EQ(2u, ShellFiles.size());
    EXPECT_EQ("the manual", ReadWide(ShellFiles[1]));  // the shell is given a name of that very file
    EXPECT_EQ(Preset("Mine", Hz442), ReadWide(folder + L"Preset.ini"));

    StopWithoutSaving();
    StartProgram();
    RECT rect;
    GetWindowRect(MainWindow, &rect);
    EXPECT_EQ(123, rect.left);
    EXPECT_EQ(77, rect.top);
    ASSERT_EQ(1, ListCount());
    EXPECT_EQ("Mine", ListEntry(0));
    CloseProgram();
    EXPECT_TRUE(NamesIn(WideFromAnsi(FolderPath("current\\"))).empty());
    std::vector<std::wstring> names = NamesIn(folder);
    EXPECT_EQ(4u, names.size()) << "Sonorel.exe, Sonorel.html, Preset.ini and Sonorel.ini only";
  }

  void ExpectAboutBoxOf(const std::wstring& program) {
    std::wstring path, description;
    ModalAnswer about;
    about.button = IDCANCEL;
    about.inspect = [&path, &description](HWND box) {
      path = WideItemText(box, IDC_ABOUT_PATH);
      description = WideItemText(box, IDC_ABOUT_DESCRIPTION);
      SendMessageA(box, WM_COMMAND, MAKEWPARAM(IDC_ABOUT_EXPLORE, BN_CLICKED), 0);
    };
    ExpectModal(about);
    SendMessageA(MainWindow, WM_COMMAND, MAKEWPARAM(IDM_ABOUT, 0), 0);
    Pump();
    EXPECT_EQ(1u, TakeSeenModals().size());
    EXPECT_EQ(program, path);
    EXPECT_EQ(WideFromAnsi(Shown(VersionDescription)), description);  // read from the copy's version block
    ASSERT_EQ(1u, ShellFiles.size());
    EXPECT_EQ(L"Explorer", ShellFiles[0]);
    EXPECT_EQ(L"/e, /select, " + program, ShellParameters[0]);
  }

  std::string oldCurrent_;
  void* slotBefore_ = nullptr;
};

// Korean and Japanese: code page 932 spells the second only, 1252 neither. (win_tests_de runs these in
// German, code page 1252.)
TEST_F(ProgramFolderTest, FoldersInAnyScript) {
  for (const char* name : {"\xEC\x9D\x8C\xEC\x95\x85", "\xE9\x9F\xB3\xE6\xA5\xBD", "Musik_\xC3\x9Cmlaut"}) {
    SCOPED_TRACE(name);
    ExpectSettingsKeptIn(WideFromAnsi(folder_) + WideOf(name) + L"\\");
  }
}

TEST_F(ProgramFolderTest, AFolderPastMaxPath) {
  std::wstring folder = WideFromAnsi(folder_);
  while (folder.size() < 300) {
    folder += L"a-folder-of-a-long-path\\";
    ASSERT_TRUE(CreateDirectoryW(Extended(folder).c_str(), nullptr));
  }
  ExpectSettingsKeptIn(folder);
}

// Where the files cannot be written the close says so once, naming the folder, and writes nothing
// elsewhere.
TEST_F(ProgramFolderTest, AFolderThatCannotBeUsedIsNamedOnceAtClose) {
  const struct {
    const char* label;
    std::wstring folder;
    std::string shown;
  } cases[] = {
      {"a folder that is not there", WideFromAnsi(folder_) + L"gone\\", folder_ + "gone\\"},
      {"no full path", L"relative\\", "relative\\"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.label);
    StopWithoutSaving();
    UseProgramFolder(row.folder);
    StartProgram();
    SavePresetAs("Mine");
    ExpectModal(Button(IDOK));
    CloseProgram();
    std::vector<ModalSeen> seen = TakeSeenModals();
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ(ShownString(IDS_ERROR), seen[0].caption);
    std::string text = ShownString(IDS_SETTINGS_NOT_SAVED);
    text.replace(text.find("%s"), 2, row.shown);
    EXPECT_EQ(text, seen[0].text);
    EXPECT_TRUE(NamesIn(WideFromAnsi(FolderPath("current\\"))).empty());
  }
}

}  // namespace
