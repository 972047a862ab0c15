// Text in code pages, converted by the system's own conversions: iconv on Linux and macOS,
// MultiByteToWideChar and WideCharToMultiByte on Windows. The CLI's own text (its arguments, its messages
// and what it prints) is UTF-8 on Linux and macOS, whatever the locale variables say, and the ANSI code
// page on Windows, as the window program's is.
#ifndef SONOREL_CLI_TEXT_CODE_H
#define SONOREL_CLI_TEXT_CODE_H

#include <cstddef>
#include <string>

const int CodePageUtf8 = 65001;
const int CodePageShiftJis = 932;  // Japanese Windows
const int CodePageWestern = 1252;  // Western Windows

// The ANSI code page on Windows, in which the window program writes its preset file there; 0 elsewhere.
int SystemCodePage();

// Appends text in a code page (CodePageUtf8, CodePageShiftJis, CodePageWestern or the ANSI code page) to
// out as UTF-8; every byte that cannot be converted becomes U+FFFD.
void AppendUtf8FromCodePage(const char* text, std::size_t length, int codePage, std::string& out);

// Well-formed UTF-8 as the CLI's own text: unchanged on Linux and macOS; on Windows a character that the
// ANSI code page lacks becomes "?".
std::string CliTextFromUtf8(const std::string& utf8);

// The code page of the CLI's own text.
inline int CliTextCodePage() { return SystemCodePage() != 0 ? SystemCodePage() : CodePageUtf8; }

// The terminal columns that the CLI's own text takes, for lining up columns.
std::size_t CliTextColumns(const std::string& text);

#endif
