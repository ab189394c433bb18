// Renders one bitmap font: every requested character of a DejaVu face through
// FreeType into cells of one texture, plus the glyph table that places them.
// Each cell spans the font's whole line (ascent over descent), so the game can
// put every cell's bottom edge on the pen line and descenders still fit.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zdtools::fonts
{

struct FontSpec {
    std::string name;     // data path without extension, e.g. "fonts/normal"
    std::string faceFile; // a file of the DejaVu folder
    int pixelSize = 16;
    int outline = 0; // dark rim around each glyph, in pixels
};

struct BuiltFont {
    std::vector<uint8_t> fontFile;
    std::vector<uint8_t> png;
    uint32_t textureWidth = 0;
    uint32_t textureHeight = 0;
};

// The characters of the game's texts: Latin, Latin-1, Cyrillic and the
// punctuation of both languages, sorted. U+00A9 and U+00AE are icon slots.
std::vector<uint16_t> gameCharacters();

inline constexpr uint16_t starCode = 0x00A9;
inline constexpr uint16_t coinCode = 0x00AE;

// Throws std::runtime_error when the face cannot be read or lacks a character.
BuiltFont buildFont(const std::filesystem::path& faceDir, const FontSpec& recipe,
                    const std::vector<uint16_t>& codes);

} // namespace zdtools::fonts
