// printf-style formatting into UTF-8 for the log, for narrow and for UTF-16
// formats. Written here rather than taken from the C library because the wide
// format's string conversions follow the engine's convention ("%s" a UTF-16
// string, "%S" a narrow one), which no Linux wprintf offers, and because numbers
// must keep "." as the decimal point under any locale.
#pragma once

#include <cstdarg>
#include <string>

namespace Engine
{

// In a narrow format: %s narrow, %ls and %S wchar_t strings, %c a byte, %lc and
// %C a wchar_t. In a wide format: %s, %ls and %ws UTF-16 strings, %S and %hs
// narrow ones, %c a UTF-16 unit, %C and %hc a byte. Numbers as in printf, with
// width, precision and "*". %n writes nothing. An unknown directive is copied
// as it stands.
void appendFormatted(std::string& out, const char* format, va_list* args);
void appendFormatted(std::string& out, const char16_t* format, va_list* args);

} // namespace Engine
