/*
 * Packs the sprites of an AtlasSet onto pages with a shelf packer, renders every page twice (at
 * logical scale and at highScale) into PNGs, and writes one XML map per page. pack fixes each
 * sprite's page and logical position once, and buildAtlasSet reuses those positions for both
 * renderings, multiplying them by the scale for the high page and its rectangles. Callers gather
 * the atlases.xml lines and TextureEntry values across sets through the out-parameters, then turn
 * them into whole documents with atlasListXml and textureListXml.
 */
#include "Atlas.h"

#include "Files.h"
#include "Png.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace zdtools::art
{
namespace
{

// Clear logical pixels around each sprite so filtering never reaches a neighbour.
constexpr int padding = 2;

// Where one sprite lands: its page and the logical top-left corner inside it. sprite points into
// the AtlasSet's vector, so the set must outlive the placements.
struct Placement {
    const SpriteDef* sprite = nullptr;
    int page = 0;
    int x = 0;
    int y = 0;
};

// Shelf packing, tallest first (ties by name, so the result never depends on
// the order the sprites were listed in).
std::vector<Placement> pack(const AtlasSet& set)
{
    std::vector<const SpriteDef*> order;
    for (const SpriteDef& s : set.sprites)
        order.push_back(&s);
    std::sort(order.begin(), order.end(), [](const SpriteDef* a, const SpriteDef* b) {
        if (a->height != b->height)
            return a->height > b->height;
        return a->name < b->name;
    });
    std::vector<Placement> out;
    int page = 0;
    int x = padding;
    int y = padding;
    int shelf = 0;
    for (const SpriteDef* s : order) {
        // The frames check runs first, so the modulo never divides by zero. Example: width 96 with
        // 3 frames passes, while width 100 with 3 frames throws.
        if (s->frames < 1 || s->width % s->frames != 0)
            throw std::runtime_error("sprite " + s->name + " does not split into " +
                                     std::to_string(s->frames) + " equal frames");
        // A sprite plus padding on both sides must fit an empty page, otherwise no page could hold
        // it.
        if (s->width + 2 * padding > set.pageSize || s->height + 2 * padding > set.pageSize)
            throw std::runtime_error("sprite " + s->name + " is larger than an atlas page");
        // The shelf is full, so a new shelf starts below the tallest sprite of this one. Since
        // sprites come tallest first, that is the shelf's first sprite. Example with pageSize
        // 1024: if x is 1000, a 40 wide sprite needs 1000+40+2 > 1024, so it moves to x 2 and y
        // grows by shelf + 2.
        if (x + s->width + padding > set.pageSize) {
            x = padding;
            y += shelf + padding;
            shelf = 0;
        }
        // This runs after the shelf wrap, so a new shelf that runs off the bottom opens a new
        // page. The page number only grows, so placements come out page by page.
        if (y + s->height + padding > set.pageSize) {
            ++page;
            x = padding;
            y = padding;
            shelf = 0;
        }
        out.push_back({s, page, x, y});
        x += s->width + padding;
        shelf = std::max(shelf, s->height);
    }
    return out;
}

std::string rectText(int x, int y, int w, int h)
{
    return std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " +
           std::to_string(h);
}

// Height actually used by a page, rounded up to a power of two.
int pageHeight(const std::vector<Placement>& placed, int page, int pageSize)
{
    // Example: if the lowest sprite ends at 300, padding gives 302, which doubles up to 512. The
    // min keeps the result within a page whose size is not a power of two.
    int bottom = 1;
    for (const Placement& p : placed)
        if (p.page == page)
            bottom = std::max(bottom, p.y + p.sprite->height + padding);
    int h = 1;
    while (h < bottom)
        h <<= 1;
    return std::min(h, pageSize);
}

} // namespace

void buildAtlasSet(const AtlasSet& set, const std::filesystem::path& dataDir,
                   std::vector<std::string>& atlasLines, std::vector<TextureEntry>& textures)
{
    const std::vector<Placement> placed = pack(set);
    // Placements are in page order, so the last one carries the highest page number.
    const int pages = placed.empty() ? 0 : placed.back().page + 1;
    std::map<std::string, TextureEntry> entries;
    for (int page = 0; page < pages; ++page) {
        const std::string base = set.prefix + "_" + std::to_string(page);
        const std::string normalName = base + ".png";
        const std::string highName = base + "_hd.png";
        const int height = pageHeight(placed, page, set.pageSize);
        std::string map = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<atlas>\n";
        // s is the integer pixel multiplier, and the cast truncates, so the high sheet and its
        // rectangles line up only while highScale is a whole number.
        for (const float scale : {1.0f, highScale}) {
            const int s = static_cast<int>(scale);
            Canvas sheet(set.pageSize * s, height * s, scale);
            for (const Placement& p : placed) {
                if (p.page != page)
                    continue;
                Canvas picture(p.sprite->width * s, p.sprite->height * s, scale);
                // Each sprite draws into its own canvas sized to it, then is copied to its scaled
                // place on the sheet.
                p.sprite->draw(picture);
                sheet.blit(picture, p.x * s, p.y * s);
            }
            const auto rgba = sheet.rgba8();
            writeFile(dataDir, s == 1 ? normalName : highName,
                      encodePng(static_cast<uint32_t>(sheet.width()),
                                static_cast<uint32_t>(sheet.height()), rgba));
        }
        for (const Placement& p : placed) {
            if (p.page != page)
                continue;
            const SpriteDef& sp = *p.sprite;
            map += "  <sprite><Name>" + Engine::escapeXml(sp.name) + "</Name><Pos>" +
                   std::to_string(p.x) + " " + std::to_string(p.y) + "</Pos><Size>" +
                   std::to_string(sp.width) + " " + std::to_string(sp.height) +
                   "</Size></sprite>\n";
            // The list names the first frame; the others follow to its right.
            const int s = static_cast<int>(highScale);
            // Example: a 96 wide strip of 3 frames at (10, 20), 24 high, gives rect1 "10 20 32 24"
            // and rect2 "20 40 64 48".
            const int frameWidth = sp.width / sp.frames;
            // Entries are keyed by name, so a name used twice keeps only its last placement, and
            // the list comes out sorted by name.
            entries[sp.name] = {sp.name, normalName, rectText(p.x, p.y, frameWidth, sp.height),
                                highName,
                                rectText(p.x * s, p.y * s, frameWidth * s, sp.height * s)};
        }
        map += "</atlas>\n";
        writeText(dataDir, base + ".xml", map);
        atlasLines.push_back("  <atlas><Path>" + Engine::escapeXml(normalName) + "</Path><Map>" +
                             Engine::escapeXml(base + ".xml") + "</Map></atlas>\n");
    }
    // Appended after all pages, so each set adds its entries in name order.
    for (auto& [name, entry] : entries)
        textures.push_back(entry);
}

std::string textureListXml(const std::vector<TextureEntry>& entries)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<textures>\n";
    for (const TextureEntry& e : entries) {
        xml += "  <texture name=\"" + Engine::escapeXml(e.name) + "\" texture1=\"" +
               Engine::escapeXml(e.texture1) + "\" rect1=\"" + e.rect1 + "\"";
        // An empty second texture leaves out both texture2 and rect2. The rectangles hold only
        // digits and spaces, so they go in unescaped.
        if (!e.texture2.empty())
            xml += " texture2=\"" + Engine::escapeXml(e.texture2) + "\" rect2=\"" + e.rect2 + "\"";
        xml += "/>\n";
    }
    xml += "</textures>\n";
    return xml;
}

// The lines are already complete elements from buildAtlasSet and are joined as given.
std::string atlasListXml(const std::vector<std::string>& atlasLines)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<atlases>\n";
    for (const std::string& line : atlasLines)
        xml += line;
    xml += "</atlases>\n";
    return xml;
}

} // namespace zdtools::art
