// UTF-8 by its own rules: checked, repaired and measured in terminal columns, without any code page.
#ifndef SONOREL_CLI_UTF8_TEXT_H
#define SONOREL_CLI_UTF8_TEXT_H

#include <cstddef>
#include <string>

// U+FFFD, the replacement character, in UTF-8.
const char Utf8Replacement[] = "\xEF\xBF\xBD";

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values above U+10FFFF).
bool IsValidUtf8(const char* text, std::size_t length);
bool IsValidUtf8(const std::string& text);

// Appends the text to out with every ill-formed part replaced by U+FFFD: one for each maximal part that
// could begin a character, as the Unicode standard recommends and browsers and Python decode.
void AppendRepairedUtf8(const char* text, std::size_t length, std::string& out);

// The terminal columns that well-formed UTF-8 takes: two for the wide characters of East Asian scripts
// (kana, kanji, hangul, full-width forms), one for every other character.
std::size_t Utf8Columns(const std::string& text);

#endif
