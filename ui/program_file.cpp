#include "ui/program_file.h"

#include "ui/instance.h"

const wchar_t* ProgramFileOverride = nullptr;

std::wstring ProgramFileName() {
  if (ProgramFileOverride != nullptr) return ProgramFileOverride;
  // The buffer grows while the system reports a cut name.
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    DWORD length = GetModuleFileNameW(AppInstance, &name[0], static_cast<DWORD>(name.size()));
    if (length == 0) return std::wstring();
    // A length equal to the buffer size means a cut name, so the buffer doubles from MAX_PATH:
    // 260, then 520, and so on.
    if (length < name.size()) {
      name.resize(length);
      return name;
    }
    if (name.size() >= 65536) return std::wstring();  // longer than any path Windows opens
    name.resize(name.size() * 2);
  }
}

std::wstring OpenablePath(const std::wstring& path, std::size_t spare) {
  if (path.size() + spare < MAX_PATH || path.compare(0, 4, L"\\\\?\\") == 0 ||
      path.compare(0, 4, L"\\\\.\\") == 0)
    return path;
  // A leading backslash marks a network path, so \\srv\sh becomes \\?\UNC\srv\sh.
  return path[0] == L'\\' ? L"\\\\?\\UNC\\" + path.substr(2) : L"\\\\?\\" + path;
}
