// The font file reader and the font resource (see Font.h).
#include "graphics/Font.h"

#include "EngineString.h"
#include "Platform.h"
#include "file/MemoryFile.h"
#include "interfaces/IFileManager.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <memory>

namespace Engine
{

namespace
{

// The file layout in bytes: an 8-byte header holding the magic and then the range count, 6 bytes
// per range, a 4-byte glyph count, and 20 bytes per glyph record.
constexpr uint64_t kHeaderBytes = 8;
constexpr uint64_t kRangeBytes = 6;
constexpr uint64_t kCountBytes = 4;
constexpr uint64_t kGlyphBytes = 20;

// Little-endian reads at offsets the caller has already checked.
uint16_t u16At(const uint8_t* p)
{
    // The bytes are promoted to int before the shift, so p[1] << 8 keeps its bits; the cast then
    // takes the low 16.
    return uint16_t(p[0] | p[1] << 8);
}

uint32_t u32At(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

float f32At(const uint8_t* p)
{
    // Reinterprets the four bytes' bit pattern as a float rather than converting the integer's
    // value.
    return std::bit_cast<float>(u32At(p));
}

// Lets each check store its reason and return false in a single statement.
bool fail(std::string& why, std::string reason)
{
    why = std::move(reason);
    return false;
}

} // namespace

bool parseFontFile(const uint8_t* data, size_t size, sFontFileData& out, std::string& why)
{
    // out is emptied first and only replaced by the finished result at the end, so any failure
    // leaves it empty with the reason in why.
    out = sFontFileData{};
    const uint64_t bytes = size;
    if (bytes < kHeaderBytes)
        return fail(why, bytes < 4 ? "shorter than its magic" : "no range count");
    if (u32At(data) != kFontMagic)
        return fail(why, "wrong magic");

    // 64-bit products: a count near 2^32 cannot wrap the bounds check.
    const uint64_t rangeCount = u32At(data + 4);
    // Example: 2 ranges put the glyph count at 8 + 2 * 6 = 20, so the file must be at least 24
    // bytes long.
    const uint64_t glyphCountAt = kHeaderBytes + rangeCount * kRangeBytes;
    if (glyphCountAt + kCountBytes > bytes)
        return fail(why, std::to_string(rangeCount) + " ranges run past the end of the file");
    sFontFileData result;
    for (uint64_t i = 0; i < rangeCount; ++i) {
        const uint8_t* p = data + kHeaderBytes + i * kRangeBytes;
        sFontRange range{u16At(p), u16At(p + 2), u16At(p + 4)};
        if (range.first > range.last)
            return fail(why, "range " + std::to_string(i) + " ends before it starts");
        // Ranges are keyed by their last code, so a later range with the same last code replaces
        // the earlier one.
        result.ranges[range.last] = range;
    }

    const uint64_t glyphCount = u32At(data + glyphCountAt);
    const uint64_t glyphsAt = glyphCountAt + kCountBytes;
    if (glyphsAt + glyphCount * kGlyphBytes > bytes)
        return fail(why, std::to_string(glyphCount) + " glyphs run past the end of the file");
    // The reserve comes only after the bounds check, so glyphCount is limited by the size of the
    // file.
    result.glyphs.reserve(size_t(glyphCount));
    for (uint64_t i = 0; i < glyphCount; ++i) {
        const uint8_t* p = data + glyphsAt + i * kGlyphBytes;
        sFontGlyphRecord g{f32At(p), f32At(p + 4), f32At(p + 8), f32At(p + 12), f32At(p + 16)};
        // A NaN or infinity would reach the layout's arithmetic and the vertices.
        for (float value : {g.leftU, g.firstV, g.rightU, g.secondV, g.advance})
            if (!std::isfinite(value))
                return fail(why, "glyph " + std::to_string(i) + " holds a value that is no number");
        result.glyphs.push_back(g);
    }
    out = std::move(result);
    return true;
}

// Pairs codes with records by position: each code of each range, in the order ranges iterates,
// takes the next record. It stops when the records run out, and spare records are never visited.
// Example: ranges 32..33 and 65..65 with three records give codes 32, 33 and 65.
void forEachFontGlyph(const sFontFileData& font,
                      const std::function<void(uint16_t code, const sFontGlyphRecord&)>& visit)
{
    size_t record = 0;
    for (const auto& [last, range] : font.ranges) {
        // code is 32-bit, so a range ending at 65535 still ends the loop instead of wrapping round
        // to 0.
        for (uint32_t code = range.first; code <= range.last; ++code) {
            if (record == font.glyphs.size())
                return;
            visit(uint16_t(code), font.glyphs[record++]);
        }
    }
}

cFont::cFont(const std::string& fileName) : cResource(fileName)
{
    std::vector<uint8_t> bytes;
    bool opened = false;
    if (iFileManager* files = iFileManager::instance(); files != nullptr) {
        if (std::unique_ptr<iFile> file = files->openFile(fileName, fileAccessRead)) {
            bytes = readWholeFile(*file, fileName);
            opened = true;
        }
    }
    // The default reason covers a missing file manager and a file that will not open;
    // parseFontFile replaces it on a parse failure.
    std::string why = "cannot be opened";
    if (!opened || !parseFontFile(bytes.data(), bytes.size(), m_data, why)) {
        debugPrintString("(EE) Font '" + fileName + "' refused: " + why + ".");
        // Throwing here means no cFont exists without parsed data in m_data.
        throw cNarrowString("Specified resourse (" + fileName + ") is not font.");
    }
}

cFont::~cFont() = default;

} // namespace Engine
