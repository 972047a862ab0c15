/*
 * Fills one OPENFILENAMEA from a FileDialogRequest and shows either the save dialog or the open
 * dialog. The chosen name lands directly in the caller's buffer. On success, the chosen filter
 * index and the offset where the name starts are written back into the request.
 */
#include "app/file_dialog.h"

#include <commdlg.h>

#include <cstring>
#include <string>

#include "files/byte_buffer.h"
#include "ui/instance.h"
#include "ui/strings.h"

namespace {

bool RunFileDialog(FileDialogRequest& request, bool save) {
  std::string title;
  ByteBuffer filter;
  LoadResString(title, request.titleId, AppInstance);
  // The title is loaded whether or not it exists. Without a filter resource, an empty filter is
  // passed and the dialog lists no file types.
  const bool haveFilter = LoadFilterString(request.filterId, filter, AppInstance);

  OPENFILENAMEA dialog;
  std::memset(&dialog, 0, sizeof dialog);
  dialog.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
  dialog.hwndOwner = request.owner;
  dialog.lpstrFilter = haveFilter ? reinterpret_cast<const char*>(filter.Data()) : "";
  dialog.nFilterIndex = request.type;
  dialog.lpstrFile = request.fileName;
  dialog.nMaxFile = request.fileNameSize;
  dialog.lpstrTitle = title.c_str();
  dialog.Flags = request.flags | OFN_HIDEREADONLY;
  dialog.lpstrDefExt = request.extension;
  // A false result covers both a cancel and a dialog that could not be shown; the request is left
  // unchanged in either case.
  const BOOL chosen = save ? GetSaveFileNameA(&dialog) : GetOpenFileNameA(&dialog);
  if (!chosen) return false;
  request.type = dialog.nFilterIndex;
  request.fileOffset = dialog.nFileOffset;
  return true;
}

}  // namespace

bool AskSaveName(FileDialogRequest& request) { return RunFileDialog(request, true); }

bool AskOpenName(FileDialogRequest& request) { return RunFileDialog(request, false); }
