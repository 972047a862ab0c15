// A Win32 handle closed when the scope that opened it ends, for the platform layers and app/.
#ifndef SONOREL_FILES_WIN32_HANDLE_H
#define SONOREL_FILES_WIN32_HANDLE_H

#include <windows.h>

class Win32Handle {
 public:
  explicit Win32Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
  ~Win32Handle() { Close(); }
  Win32Handle(const Win32Handle&) = delete;
  Win32Handle& operator=(const Win32Handle&) = delete;

  HANDLE Get() const { return handle_; }
  bool Valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  // Hands the handle over; the guard then closes nothing.
  HANDLE Release() {
    HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return handle;
  }
  // Closes the handle now; false, with the reason in GetLastError, when CloseHandle fails.
  bool Close() {
    if (!Valid()) return true;
    return CloseHandle(Release()) != 0;
  }

 private:
  HANDLE handle_;
};

#endif
