// A fixture that starts the main window the way the entry point does (same class, template and procedure)
// with its INI files in a fresh temporary folder, and drives it with real messages.
#ifndef SONOREL_TESTS_WIN_PROGRAM_FIXTURE_H
#define SONOREL_TESTS_WIN_PROGRAM_FIXTURE_H

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/win/test_support.h"

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Loads the INI files of the folder and creates and shows the main window.
  void StartProgram();
  // Creates the window over the settings documents as they are in memory, without loading them: a program
  // whose state a test put back (see StopWithoutSaving).
  void ResumeProgram();
  // Closes the window with WM_CLOSE and handles what that leaves in the queue (the quit message).
  void CloseProgram();
  // Destroys the window without WM_CLOSE, so that nothing is saved, and puts the program's globals back as
  // they are when the process starts: the next StartProgram is a second program over the same folder.
  void StopWithoutSaving();

  // The message loop's handling of everything queued, without waiting.
  void Pump();
  // Focus moves like a user's: the dialog's own focus change, with EN_KILLFOCUS/EN_SETFOCUS.
  void Focus(HWND control);
  // Characters typed into the focused control, each through the message loop.
  void Type(const char* text);
  // A key press (key-down, then key-up) delivered to the focused control through the message loop.
  void Press(UINT key, bool control = false);
  // The field's whole text replaced by typing: select all, then type.
  void TypeInto(HWND field, const char* text);
  void SelectFormat(int format);
  void ClickButton(int id);
  // The preset commands as a user gives them: a name typed into the list's field and Save; a list entry
  // chosen.
  void SavePresetAs(const char* name);
  void ChooseListEntry(int index);
  std::string ListEntry(int index);
  int ListCount();

  // The program's folder from now on (ending in a backslash); SetUp makes it folder_.
  void UseProgramFolder(const std::wstring& folder);
  // The program file from now on, by its full name (a copy of the program put elsewhere), and its folder.
  void UseProgramFile(const std::wstring& file);
  std::string FolderPath(const char* name) const;  // a file in folder_
  void WriteFile(const char* name, const std::string& bytes) const;
  std::string ReadFile(const char* name) const;
  bool FileExists(const char* name) const;

  static std::string Text(HWND window);
  static bool MenuEnabled(UINT command);

  std::string folder_;          // ends in a backslash; deleted with all it holds after the test
  std::wstring programFolder_;  // what ProgramFolderOverride points to
  std::wstring programFile_;    // what ProgramFileOverride points to
};

#endif
