// The three save commands: the message as a Standard MIDI File, as raw bytes, or as its hex text.
#ifndef SONOREL_APP_EXPORT_H
#define SONOREL_APP_EXPORT_H

#include <windows.h>

void ExportSmf();
void ExportSysex();
void ExportText();

// Saves the bytes at path as SaveFile does (files/save_file.h): a file there is replaced only by a complete
// copy, so when the bytes cannot be written whole it keeps its old content, and a file that was not there
// is not left behind. A failure, a short write included, is shown with the system's text in an error box
// owned by owner.
void WriteExportFile(HWND owner, const char* path, const void* bytes, DWORD count);

#endif
