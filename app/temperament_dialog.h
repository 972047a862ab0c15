// The temperament dialog of the MIDI menu: temperament (built-in or a Scala file), key, reference note,
// parts and the MIDI Tuning Standard's form, with a bar chart of the offsets and the hex of the whole set
// for the current pitch and format; it saves, sends and writes the set into songs.
#ifndef SONOREL_APP_TEMPERAMENT_DIALOG_H
#define SONOREL_APP_TEMPERAMENT_DIALOG_H

#include <windows.h>

#include <string>

// Runs the dialog from its template in the program's language, modal over owner and centred on it. Every
// choice is applied as it is made (app/temperament_state.h); closing keeps it.
void OpenTemperamentDialog(HWND owner);

INT_PTR CALLBACK TemperamentDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The offsets the chart shows, as its window text holds them: "C 0.0  C# -9.8 ..." (one decimal, a sign
// before positive values).
std::string ChartText(const double* offsets);

#endif
