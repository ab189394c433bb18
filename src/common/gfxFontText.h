// Character rules of the bitmap-font text, shared by measuring and drawing.
#pragma once

#include "common/gfxFontCache.h"

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr char16_t kNoBreakSpace = u'\u00A0';

// Both spaces advance by the space width and end a word when words are
// measured: the no-break space only keeps the drawing from wrapping at it.
inline bool isSpace(char16_t ch)
{
    return ch == u' ' || ch == kNoBreakSpace;
}

inline bool isWordBreak(char16_t ch)
{
    return isSpace(ch) || ch == u'\n';
}

// Code units of the character at i: a surrogate pair is one character of two
// units; everything else, a lone surrogate too, is one unit.
inline size_t characterLength(std::u16string_view text, size_t i)
{
    char16_t ch = text[i];
    if (ch >= 0xD800 && ch <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF)
        return 2;
    return 1;
}

// Every two-character mark "/n" becomes one line break.
inline void replaceLineBreakMarks(std::u16string& text)
{
    size_t out = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'/' && i + 1 < text.size() && text[i + 1] == u'n') {
            text[out++] = u'\n';
            ++i;
        } else {
            text[out++] = text[i];
        }
    }
    text.resize(out);
}

// How far a glyph moves the pen: its advance in pixels of the font's texture,
// plus the spacing between symbols, times the multiplier.
struct sAdvanceRule {
    float textureWidth = 0.0f;
    float interSymbol = 0.0f;
    float multiplier = 1.0f;

    float of(const sGlyph& glyph) const
    {
        return (glyph.advance * textureWidth + interSymbol) * multiplier;
    }
};
