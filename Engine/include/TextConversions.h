// Conversions between the engine's wide texts (UTF-16 code units) and narrow
// UTF-8 texts. Surrogate pairs are always joined into one four-byte sequence
// (never CESU-8); malformed input becomes U+FFFD instead of being dropped or
// reduced, so a conversion never loses the rest of a string. No conversion
// keeps a buffer of its own: only the returned string allocates.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Screen texts to and from UTF-8; both end at the first zero unit or byte, as
// C strings do.
std::string wideToUtf8(std::u16string_view wide);
std::u16string utf8ToWide(std::string_view utf8);
// The same conversions over every unit, zeros included: for file contents and
// documents, whose writers decide themselves what a zero becomes.
std::string wideToUtf8Whole(std::u16string_view wide);
std::u16string utf8ToWideWhole(std::string_view utf8);
// Stops at the first zero byte, like a C string.
std::u16string utf8CStrToWide(const char* utf8);
// Decimal, "C" locale: no grouping, "-" only for negative values.
std::u16string intToWide(int32_t value);
// A copy of subject with the first occurrence of pattern replaced; an empty
// pattern puts the replacement in front.
std::u16string replaceFirst(const std::u16string& subject, const std::u16string& pattern,
                            const std::u16string& replacement);

// ASCII-only conversions for literals and keys that are known to be plain.
std::u16string asciiToWide(std::string_view ascii);

namespace Engine
{
using ::intToWide;
using ::replaceFirst;
using ::utf8CStrToWide;
using ::utf8ToWide;
using ::wideToUtf8;
} // namespace Engine
