// The program file's name as the system names it: any length, any script.
#ifndef SONOREL_UI_PROGRAM_FILE_H
#define SONOREL_UI_PROGRAM_FILE_H

#include <windows.h>

#include <cstddef>
#include <string>

// When set, the full name used instead of the program file's; for tests only.
extern const wchar_t* ProgramFileOverride;

// The program file's full name, however long; empty when the system does not tell it.
std::wstring ProgramFileName();

// A full path as the wide file calls open it: one that reaches MAX_PATH with `spare` more characters (the
// longest name to be put beside it) in the \\?\ form, \\?\UNC\ for a network path.
std::wstring OpenablePath(const std::wstring& path, std::size_t spare = 0);

#endif
