// The main window's commands: one table routes every WM_COMMAND to its handler; the preset and help
// commands live here too.
#ifndef SONOREL_APP_COMMANDS_H
#define SONOREL_APP_COMMANDS_H

#include <windows.h>

// Calls the handler of the control or command id from the table; an id without one is ignored.
void OnCommand(HWND window, int id, int code, HWND control);

void ChoosePreset(HWND window);
void SavePreset(HWND window);
void DeletePreset(HWND window);
void OpenHelp(HWND window);

#endif
