// Text to value and value to text, the one way every configuration value of the
// engine and the game is read and written.
//
// Reading: the caller passes the output already holding its default. A text that
// is empty, that does not begin with a value of the type, or whose value does not
// fit the type leaves the output unchanged. Numbers always use "." as the decimal
// point, whatever the C or C++ locale. Leading whitespace is skipped and whatever
// follows the value is ignored ("12px" reads 12).
//
// Compound values (points, vectors, rectangles) take exactly one separator
// character between components, whatever it is; reading stops at the first
// component that cannot be read, keeping it and the later ones.
//
// Colours are hexadecimal: a text of up to 6 characters is RRGGBB (alpha kept),
// a longer one AARRGGBB.
#pragma once

#include "Math.h"

#include <string>
#include <string_view>

// Only the types below have readers; any other type is a compile error.
template <typename T> T& fromWString(T& out, std::u16string_view text) = delete;
template <typename T> T& fromString(T& out, std::string_view text) = delete;

// Integers: an optional sign and decimal digits. long and unsigned long hold
// 32-bit values in the engine's data, so their texts are held to the 32-bit
// range whatever the host's long. Negative texts do not fit the unsigned types.
// unsigned long also reads hexadecimal after a leading lower-case "0x".
template <> unsigned short& fromWString<unsigned short>(unsigned short&, std::u16string_view);
template <> int& fromWString<int>(int&, std::u16string_view);
template <> unsigned int& fromWString<unsigned int>(unsigned int&, std::u16string_view);
template <> long& fromWString<long>(long&, std::u16string_view);
template <> unsigned long& fromWString<unsigned long>(unsigned long&, std::u16string_view);
template <> long long& fromWString<long long>(long long&, std::u16string_view);
// Floats: sign, digits, ".", digits, exponent. No infinities, NaNs or grouping.
// Magnitudes beyond the type's range are refused; ones below its smallest value
// read as the nearest representable value (zero or subnormal).
template <> float& fromWString<float>(float&, std::u16string_view);
template <> double& fromWString<double>(double&, std::u16string_view);
// An integer: 0 is false, anything else true ("true" is no integer).
template <> bool& fromWString<bool>(bool&, std::u16string_view);
// The first whitespace-delimited word, in UTF-8.
template <> std::string& fromWString<std::string>(std::string&, std::u16string_view);
template <> Engine::cPoint& fromWString<Engine::cPoint>(Engine::cPoint&, std::u16string_view);
template <> Engine::cVector2& fromWString<Engine::cVector2>(Engine::cVector2&, std::u16string_view);
template <> Engine::cVector3& fromWString<Engine::cVector3>(Engine::cVector3&, std::u16string_view);
// min x, min y, max x, max y; the empty flag keeps its value.
template <> Engine::cRect& fromWString<Engine::cRect>(Engine::cRect&, std::u16string_view);
// One hexadecimal number, an optional 0x or 0X in front. Text that begins with
// no hexadecimal digit ("#ff0000", "0x") leaves the colour unchanged.
template <> Engine::cColor& fromWString<Engine::cColor>(Engine::cColor&, std::u16string_view);

// The same readers over narrow (UTF-8) text; lengths count bytes.
template <> unsigned short& fromString<unsigned short>(unsigned short&, std::string_view);
template <> int& fromString<int>(int&, std::string_view);
template <> unsigned int& fromString<unsigned int>(unsigned int&, std::string_view);
template <> long& fromString<long>(long&, std::string_view);
template <> unsigned long& fromString<unsigned long>(unsigned long&, std::string_view);
template <> long long& fromString<long long>(long long&, std::string_view);
template <> float& fromString<float>(float&, std::string_view);
template <> double& fromString<double>(double&, std::string_view);
template <> bool& fromString<bool>(bool&, std::string_view);
template <> std::string& fromString<std::string>(std::string&, std::string_view);
template <> Engine::cPoint& fromString<Engine::cPoint>(Engine::cPoint&, std::string_view);
template <> Engine::cVector2& fromString<Engine::cVector2>(Engine::cVector2&, std::string_view);
template <> Engine::cVector3& fromString<Engine::cVector3>(Engine::cVector3&, std::string_view);
template <> Engine::cRect& fromString<Engine::cRect>(Engine::cRect&, std::string_view);
template <> Engine::cColor& fromString<Engine::cColor>(Engine::cColor&, std::string_view);

// Written forms, read back by the readers above to the same value except that a
// float keeps 6 significant digits and a colour with alpha and red both 0 is
// short enough to read back as RRGGBB (alpha untouched).
std::u16string toWString(int value);
std::u16string toWString(long value);
std::u16string toWString(unsigned int value);
std::u16string toWString(unsigned long value);
// The C library's %g at precision 6, with "." whatever the locale: 0.5, 2, 1e+20.
std::u16string toWString(float value);
// "1" or "0".
std::u16string toWString(bool value);
// "0x" and the packed 0xAARRGGBB in lower-case hex without leading zeros.
std::u16string toWString(const Engine::cColor& value);
// x, y and z as floats above, separated by single spaces.
std::u16string toWString(const Engine::cVector3& value);
std::u16string toWString(const std::string& utf8);
std::u16string toWString(const std::u16string& text);
// Without these two a string literal would pick the bool overload.
std::u16string toWString(const char* utf8);
std::u16string toWString(const char16_t* text);

namespace Engine
{
using ::fromString;
using ::fromWString;
using ::toWString;
} // namespace Engine
