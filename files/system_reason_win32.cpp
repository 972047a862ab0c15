// Apart from the rest of the Win32 layer, so that a program that shows errors its own way links none of it.
#include <windows.h>

#include <string>

#include "files/file_error.h"

std::string SystemReason(int code) {
  char* message = nullptr;
  DWORD length = FormatMessageA(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      static_cast<DWORD>(code), 0, reinterpret_cast<char*>(&message), 0, nullptr);
  if (length == 0) return "error " + std::to_string(code);
  std::string text(message, length);
  LocalFree(message);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text;
}
