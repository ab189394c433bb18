// Helpers shared by the text tests: font files built from glyph boxes in
// pixels, their textures, and a world with the renderer on a recording (or
// OpenGL offscreen) device, a data folder, the file manager and the resource
// manager with the engine's own texture and font loaders.
#pragma once

#include "support/common/RendererTestSupport.h"
#include "support/resource/ResourceTestSupport.h"

#include "common/gfxFont.h"
#include "common/gfxFontCache.h"
#include "graphics/Font.h"
#include "interfaces/IStringManager.h"
#include "logic/EngineResources.h"
#include "xml/XML.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fontTest
{

inline void putU16(std::string& out, uint16_t v)
{
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8));
}

inline void putU32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(char((v >> (8 * i)) & 0xFF));
}

inline void putF32(std::string& out, float v)
{
    putU32(out, std::bit_cast<uint32_t>(v));
}

// The bytes of a font file with exactly these ranges and records.
inline std::string fontBytes(const std::vector<Engine::sFontRange>& ranges,
                             const std::vector<Engine::sFontGlyphRecord>& glyphs)
{
    std::string out;
    putU32(out, Engine::kFontMagic);
    putU32(out, uint32_t(ranges.size()));
    for (const auto& r : ranges) {
        putU16(out, r.first);
        putU16(out, r.last);
        putU16(out, r.extra);
    }
    putU32(out, uint32_t(glyphs.size()));
    for (const auto& g : glyphs)
        for (float v : {g.leftU, g.firstV, g.rightU, g.secondV, g.advance})
            putF32(out, v);
    return out;
}

// One glyph as a box in the top row of cells of the texture, in pixels.
struct sTestGlyph {
    char16_t code;
    float x;
    float width;
    float advance;
};

// A font whose cells are `cell` pixels high, on a texture of that size.
// Pixel values that are multiples of 1/256 of a power-of-two texture are
// exact as fractions, so measurements compare exactly.
struct sTestFont {
    std::vector<sTestGlyph> glyphs;
    uint16_t textureWidth = 256;
    uint16_t textureHeight = 64;
    float cell = 16.0f;
};

inline std::string fontBytes(const sTestFont& font)
{
    std::vector<sTestGlyph> glyphs = font.glyphs;
    std::sort(glyphs.begin(), glyphs.end(),
              [](const sTestGlyph& a, const sTestGlyph& b) { return a.code < b.code; });
    std::vector<Engine::sFontRange> ranges;
    std::vector<Engine::sFontGlyphRecord> records;
    for (const sTestGlyph& g : glyphs) {
        if (!ranges.empty() && g.code == ranges.back().last + 1)
            ranges.back().last = g.code;
        else
            ranges.push_back({g.code, g.code, uint16_t(records.size())});
        float w = font.textureWidth, h = font.textureHeight;
        // v upward from the bottom: the cell's bottom is the pen line.
        records.push_back(
            {g.x / w, 1.0f - font.cell / h, (g.x + g.width) / w, 1.0f, g.advance / w});
    }
    return fontBytes(ranges, records);
}

// An opaque white picture: every glyph draws as a solid box of the text colour.
inline std::string whiteTexture(uint16_t w, uint16_t h)
{
    std::vector<uint8_t> bytes =
        testPictures::raw(0, w, h, std::vector<uint8_t>(size_t(w) * h * 4, 0xFF));
    return std::string(bytes.begin(), bytes.end());
}

// The usual test font: A 12, B 16, W 30 and "." 5 pixels of advance, cells 16 high.
inline sTestFont narrowFont()
{
    return sTestFont{{{u'A', 0, 10, 12}, {u'B', 16, 14, 16}, {u'W', 48, 28, 30}, {u'.', 32, 4, 5}}};
}

// The same letters with a dot more than twice as wide.
inline sTestFont wideDotFont()
{
    return sTestFont{
        {{u'A', 0, 10, 12}, {u'B', 16, 14, 16}, {u'W', 48, 28, 30}, {u'.', 32, 10, 12}}};
}

class cFakeStrings final : public Engine::iStringManager
{
  public:
    std::u16string translate(const std::u16string& text) override
    {
        auto it = table.find(text);
        return it != table.end() ? it->second : text;
    }
    bool isDumpEnabled() const override { return false; }
    void setDumpEnabled(bool) override {}

    std::map<std::u16string, std::u16string> table;
};

// Files are written before start(): the file manager indexes its folders once.
class cFontWorld
{
  public:
    explicit cFontWorld(bool offscreen = false) : renderer(4000, offscreen) {}
    ~cFontWorld() { Engine::disconnectEngineResources(); }
    cFontWorld(const cFontWorld&) = delete;
    cFontWorld& operator=(const cFontWorld&) = delete;

    // name.fnt and name.png (the texture at the font's size).
    void writeFont(const std::string& name, const sTestFont& font)
    {
        world.writeData(name + ".fnt", fontBytes(font));
        world.writeData(name + ".png", whiteTexture(font.textureWidth, font.textureHeight));
    }
    void start(const std::string& dataFolder = {})
    {
        world.start(dataFolder);
        Engine::connectEngineResources();
    }

    std::unique_ptr<Engine::cXML> parse(const std::string& text)
    {
        auto doc = std::make_unique<Engine::cXML>();
        std::string error;
        EXPECT_TRUE(doc->parse(text.data(), text.size(), error)) << error;
        return doc;
    }
    // A font from one element's attributes, e.g. R"(texture="a.png" font="a.fnt")".
    std::unique_ptr<gfxFont> font(const std::string& attributes)
    {
        auto doc = parse("<font " + attributes + "/>");
        return std::make_unique<gfxFont>(doc.get());
    }

    // The quads queued since the last flush, four vertices each.
    std::vector<gfxQuad> queued() const
    {
        std::vector<gfxQuad> out;
        const gfxVertex* v = renderer.renderer->vertices();
        for (uint32_t i = 0; i + 4 <= renderer.renderer->queuedVertices(); i += 4) {
            gfxQuad q;
            std::copy(v + i, v + i + 4, q.v);
            out.push_back(q);
        }
        return out;
    }

    rendererTest::cRendererFixture renderer;
    resTest::cResourceWorld world;
};

} // namespace fontTest
