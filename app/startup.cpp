/*
 * Sets up the main window: registers a window class copied from the system dialog class, loads the
 * two INI files from the program's folder, creates the main dialog, and runs a message loop that
 * sends keys through the accelerators and dialog navigation first.
 */
#include "app/startup.h"

#include <string>

#include "app/main_window.h"
#include "app/settings.h"
#include "res/resource.h"
#include "ui/instance.h"
#include "ui/language.h"

const char MainWindowClass[] = "qvSonorelWnd";

bool RegisterMainWindowClass(HINSTANCE instance) {
  WNDCLASSA windowClass;
  // The copy keeps the system dialog class's window procedure; the extra bytes are combined with
  // DLGWINDOWEXTRA, which a dialog needs.
  if (!GetClassInfoA(nullptr, "#32770", &windowClass)) return false;
  windowClass.cbWndExtra |= DLGWINDOWEXTRA;
  windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_SONOREL));
  windowClass.lpszClassName = MainWindowClass;
  return RegisterClassA(&windowClass) != 0;
}

void LoadSettingsFiles() {
  PresetFile.Load(ProgramFilePath(L"Preset.ini").c_str());
  SettingsFile.Load(ProgramFilePath(L"Sonorel.ini").c_str());
}

HWND CreateMainWindow(HINSTANCE instance) {
  MainWindow = CreateLanguageDialog(instance, IDD_MAIN, nullptr, MainDialogProc, 0);
  return MainWindow;
}

int RunMessageLoop(HACCEL accelerators) {
  MSG message;
  BOOL result;
  // The loop stops on WM_QUIT (0) or an error (-1) and returns that value.
  while ((result = GetMessageA(&message, nullptr, 0, 0)) != 0 && result != -1) {
    if (TranslateAcceleratorA(MainWindow, accelerators, &message)) continue;
    if (IsDialogMessageA(MainWindow, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return result;
}
