// Packs named sprites into atlas pages and writes what the game reads about
// them: the page pictures (normal and high resolution), one map file per page,
// "atlases.xml" and the entries of "textures.xml" that send every sprite name
// to its place in a page.
//
// A sprite the game steps through frames (a rank mark per sub-level) is one
// strip of equal frames side by side. The page keeps the whole strip in one
// block and its map file lists the block, but the texture list sends the name
// to the first frame only: the list's rectangle replaces the one the data
// gives, and the game moves that rectangle along by its own width per frame.
#pragma once

#include "Canvas.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zdtools::art
{

struct SpriteDef {
    std::string name; // the name layouts use as "texture", e.g. "ui/button_green_out.png"
    int width = 0;    // logical size: pixels on the 960 x 640 screen
    int height = 0;
    std::function<void(Canvas&)> draw; // draws in logical units
    int frames = 1;                    // equal frames across the width, left to right
};

// One line of textures.xml.
struct TextureEntry {
    std::string name;
    std::string texture1;
    std::string rect1;
    std::string texture2;
    std::string rect2;
};

struct AtlasSet {
    std::string prefix;  // pages are <prefix>_<n>.png and <prefix>_<n>_hd.png
    int pageSize = 1024; // logical page width and height
    std::vector<SpriteDef> sprites;
};

inline constexpr float highScale = 2.0f;

// Renders, packs and writes the set below dataDir; appends the atlases.xml
// lines and textures.xml entries it produced. Throws when a sprite is too big
// or its width does not split into its frames.
void buildAtlasSet(const AtlasSet& set, const std::filesystem::path& dataDir,
                   std::vector<std::string>& atlasLines, std::vector<TextureEntry>& textures);

std::string textureListXml(const std::vector<TextureEntry>& entries);
std::string atlasListXml(const std::vector<std::string>& atlasLines);

} // namespace zdtools::art
