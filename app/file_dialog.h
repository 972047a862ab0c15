// The system's open and save dialogs as the program shows them: the title and the file types from the
// resources, and the dialog structure of Windows NT 4.0's size, which every version of the dialogs accepts.
// The caller keeps a CenteringScope around the call, so that a box it shows afterwards is centred too.
#ifndef SONOREL_APP_FILE_DIALOG_H
#define SONOREL_APP_FILE_DIALOG_H

#include <windows.h>

struct FileDialogRequest {
  HWND owner = nullptr;
  UINT titleId = 0;
  UINT filterId = 0;
  const char* extension = nullptr;  // given to a name typed without one
  DWORD flags = 0;                  // OFN_HIDEREADONLY is always added
  DWORD type = 0;            // the file type shown first, from 1 (0: the dialog's own); then the chosen
  char* fileName = nullptr;  // receives the name (with OFN_ALLOWMULTISELECT: the folder and names)
  DWORD fileNameSize = MAX_PATH;
  WORD fileOffset = 0;  // then: where the (first) name starts in fileName
};

// True when the user chose a name; false when they cancelled or the dialog could not be shown.
bool AskSaveName(FileDialogRequest& request);
bool AskOpenName(FileDialogRequest& request);

#endif
