/*
 * Formats the trace lines for input events. Key events become a two-digit hex code with an
 * optional name. Pointer events get a button name and a position written the same way in every
 * locale. Wheel events carry their count. Characters become a U+ code point, followed by the UTF-8
 * character itself when it prints.
 */
#include "input/InputTrace.h"

#include "TextConversions.h"
#include "math/Vector2.h"

#include <charconv>
#include <cstdio>

namespace Engine
{

namespace
{

// Shortest text that reads back as the same float, whatever the locale.
std::string number(float value)
{
    char buffer[32];
    // With no precision given, to_chars writes the shortest form that reads back exactly, so 0.1f
    // gives "0.1", not "0.100000001".
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

std::string utf8(uint32_t codePoint)
{
    std::u16string units;
    // Code points above 0xFFFF become a surrogate pair: U+1F600 minus 0x10000 is 0xF600, giving
    // 0xD800+0x3D and 0xDC00+0x200.
    if (codePoint < 0x10000) {
        units += char16_t(codePoint);
    } else {
        units += char16_t(0xD800 + ((codePoint - 0x10000) >> 10));
        units += char16_t(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
    }
    return wideToUtf8(units);
}

bool printable(uint32_t codePoint)
{
    if (codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0))
        return false;
    if (codePoint >= 0xD800 && codePoint < 0xE000)
        return false;
    // Masking with 0xFFFE catches the last two code points of every plane, for example 0x1FFFF &
    // 0xFFFE == 0xFFFE.
    if ((codePoint & 0xFFFE) == 0xFFFE || (codePoint >= 0xFDD0 && codePoint <= 0xFDEF))
        return false;
    // Line and paragraph separators end a line in some readers.
    return codePoint != 0x2028 && codePoint != 0x2029 && codePoint <= 0x10FFFF;
}

} // namespace

std::string keyTraceText(bool pressed, int keyCode, const std::string& name)
{
    char code[8];
    // Only the low byte is printed, so key code 30 gives "0x1E".
    std::snprintf(code, sizeof(code), "0x%02X", unsigned(keyCode) & 0xFFu);
    std::string text = std::string(pressed ? "press " : "release ") + code;
    if (!name.empty())
        text += " " + name;
    return text;
}

std::string pointerTraceText(bool pressed, int button, const cVector2& position)
{
    static const char* const names[] = {"left", "right", "middle"};
    std::string text = pressed ? "press " : "release ";
    // Buttons outside 0..2, negative ones included, print their number, for example "button 3".
    text += button >= 0 && button < 3 ? names[button] : "button " + std::to_string(button);
    return text + " " + number(position.x) + " " + number(position.y);
}

std::string wheelTraceText(int32_t wheel)
{
    return "wheel " + std::to_string(wheel);
}

std::string charTraceText(uint32_t codePoint)
{
    char code[16];
    // At least four hex digits: 0xE9 gives "U+00E9", and 0x1F600 gives "U+1F600".
    std::snprintf(code, sizeof(code), "U+%04X", unsigned(codePoint));
    std::string text = code;
    if (printable(codePoint))
        text += " " + utf8(codePoint);
    return text;
}

} // namespace Engine
