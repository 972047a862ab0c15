/*
 * Runs the three save commands. Each one asks for a name with the save dialog, using the title,
 * filter and default extension from its row of Commands. It then writes that kind's bytes through
 * WriteExportFile. The SMF is built into a new buffer on every save, while the SysEx and text
 * kinds write TuneMessage and TuneHexText as they currently stand.
 */
#include "app/export.h"

#include <commdlg.h>

#include "app/file_dialog.h"
#include "app/main_window.h"
#include "engine/tune_message.h"
#include "files/byte_buffer.h"
#include "files/save_file.h"
#include "res/resource.h"
#include "smf/tune_smf.h"
#include "ui/centering.h"
#include "ui/errors.h"

namespace {

// The values index Commands, so their order must match its rows.
enum ExportKind { SmfFile, SysexFile, TextFile };

struct ExportCommand {
  UINT titleId;
  UINT filterId;
  const char* extension;
};

const ExportCommand Commands[] = {
    {IDS_TITLE_SMF, IDS_FILTER_SMF, "mid"},
    {IDS_TITLE_SYSEX, IDS_FILTER_SYSEX, "syx"},
    {IDS_TITLE_TEXT, IDS_FILTER_TEXT, "txt"},
};

void RunExport(ExportKind kind) {
  const ExportCommand& command = Commands[kind];
  char fileName[MAX_PATH] = "";
  FileDialogRequest request;
  request.owner = MainWindow;
  request.titleId = command.titleId;
  request.filterId = command.filterId;
  request.extension = command.extension;
  // The dialog asks before an existing file is replaced and refuses a name in a folder that does
  // not exist.
  request.flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
  request.fileName = fileName;

  // Lives across the dialog and any error box WriteExportFile shows, so both are centred.
  CenteringScope centering(GetCurrentThreadId());
  if (!AskSaveName(request)) return;
  switch (kind) {
    case SmfFile: {
      ByteBuffer image;
      BuildSmfImage(image);
      WriteExportFile(MainWindow, fileName, image.Data(), image.Size());
      break;
    }
    case SysexFile:
      WriteExportFile(MainWindow, fileName, TuneMessage.bytes, static_cast<DWORD>(TuneMessage.length));
      break;
    case TextFile:
      // The length leaves out the terminating zero, so the file holds only the hex text.
      WriteExportFile(MainWindow, fileName, TuneHexText, static_cast<DWORD>(lstrlenA(TuneHexText)));
      break;
  }
}

}  // namespace

void WriteExportFile(HWND owner, const char* path, const void* bytes, DWORD count) {
  FileError error = SaveFile(path, static_cast<const unsigned char*>(bytes), count);
  if (error.Failed()) ReportSystemError(owner, static_cast<DWORD>(error.code));
}

void ExportSmf() { RunExport(SmfFile); }

void ExportSysex() { RunExport(SysexFile); }

void ExportText() { RunExport(TextFile); }
