/*
 * Shows failed system calls in error boxes and opens targets with the shell. ReportSystemError
 * takes its text from SystemErrorText and, like ReportError, shows it through ShowMessage under
 * string IDS_ERROR. Both open functions pass the last error to ReportSystemError when ShellExecute
 * returns 32 or less.
 */
#include "ui/errors.h"

#include <shellapi.h>

#include "res/resource.h"
#include "ui/centering.h"
#include "ui/instance.h"
#include "ui/strings.h"

void ReportSystemError(HWND owner, DWORD code) {
  if (code == 0) return;
  std::string text;
  std::string caption;
  SystemErrorText(text, code);
  LoadResString(caption, IDS_ERROR, AppInstance);
  ShowMessage(owner, text.c_str(), caption.c_str(), MB_ICONERROR);
}

void ReportError(HWND owner, const std::string& text) {
  std::string caption;
  LoadResString(caption, IDS_ERROR, AppInstance);
  ShowMessage(owner, text.c_str(), caption.c_str(), MB_ICONERROR);
}

bool SystemErrorText(std::string& text, DWORD code) {
  if (code == 0) return false;
  char* message = nullptr;
  // The system's default language, not the user's; insert sequences such as %1 stay as they are.
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      code, LANG_SYSTEM_DEFAULT, reinterpret_cast<char*>(&message), 0, nullptr);
  // When the system has no text for the code, string IDS_UNEXPECTED_ERROR takes its place and the
  // result is still true.
  if (length == 0) {
    LoadResString(text, IDS_UNEXPECTED_ERROR, AppInstance);
    return true;
  }
  // The length leaves out the final NUL; FormatMessageA allocated the buffer, so it goes back with
  // LocalFree.
  text.assign(message, length);
  LocalFree(message);
  return true;
}

void OpenWithShell(const char* target, HWND owner) {
  HINSTANCE result = ShellExecuteA(owner, nullptr, target, nullptr, nullptr, SW_SHOWNORMAL);
  // The shell's own error number in the result is not used: the report rests on the last error.
  if (reinterpret_cast<INT_PTR>(result) <= 32) ReportSystemError(owner, GetLastError());
}

void OpenFileWithShell(const std::wstring& path, HWND owner) {
  std::wstring target = path;
  if (path.compare(0, 4, L"\\\\?\\") == 0) {
    std::wstring shortPath(path.size() + 1, L'\0');
    DWORD length = GetShortPathNameW(path.c_str(), &shortPath[0], static_cast<DWORD>(shortPath.size()));
    if (length > 0 && length < shortPath.size()) {
      shortPath.resize(length);
      shortPath =
          shortPath.compare(0, 8, L"\\\\?\\UNC\\") == 0 ? L"\\\\" + shortPath.substr(8) : shortPath.substr(4);
      if (shortPath.size() < MAX_PATH) target = shortPath;
    }
  }
  HINSTANCE result = ShellExecuteW(owner, nullptr, target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  if (reinterpret_cast<INT_PTR>(result) <= 32) ReportSystemError(owner, GetLastError());
}
