// Text helpers shared by the XML, profile and settings code: entity escaping, the
// byte-order-aware UTF-8/UTF-16 conversions, and saving a whole text as a file.
// The conversions join surrogate pairs into real four-byte UTF-8 (never one
// three-byte sequence per half), so every non-BMP character survives a round trip.
#pragma once

#include "xml/XMLEscape.h"

#include <cstddef>
#include <string>

namespace Engine
{

// The inverse of escapeXml (xml/XMLEscape.h): each of the five entities yields exactly its
// character.
std::string unescapeXml(const std::string& text);
std::u16string unescapeXmlW(const std::u16string& text);
// Replaces every occurrence of pattern, searching on after each replacement.
void replaceAll(std::u16string& text, const std::u16string& pattern,
                const std::u16string& replacement);

// UTF-8 bytes to UTF-16; a leading byte-order mark is dropped.
std::u16string utf8ToUtf16(const char* bytes, size_t length);
// UTF-16 code units to UTF-8; code units 0 produce nothing.
std::string utf16ToUtf8(const char16_t* units, size_t length);

// Save a text as the whole content of a file (enciphered in the per-user folder
// while the file manager exists, see XMLFileIO.h). Results: the bytes written, or
// -1 (logged) when the file cannot be written. The wide form writes the byte-order
// mark FF FE and then UTF-16LE code units.
int saveText(const std::string& path, const std::string& text);
int saveWideText(const std::string& path, const std::u16string& text);

} // namespace Engine
