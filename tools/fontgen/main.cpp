// fontgen FONT_DIR DATA_DIR
// Writes the game's bitmap fonts (fonts/<name>.fnt with fonts/<name>.png) into
// the data folder. The same faces and sizes always give the same bytes.
#include "FontBuilder.h"

#include "Files.h"

#include <cstdio>
#include <exception>

namespace
{

// Sizes are in pixels at the game's 960 x 640 screen.
const zdtools::fonts::FontSpec fontSpecs[] = {
    {"fonts/small", "DejaVuSans.ttf", 14, 0},
    {"fonts/normal", "DejaVuSans-Bold.ttf", 18, 0},
    {"fonts/normal_outline", "DejaVuSans-Bold.ttf", 18, 2},
    {"fonts/big", "DejaVuSans-Bold.ttf", 28, 2},
    {"fonts/title", "DejaVuSerif-Bold.ttf", 44, 3},
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FONT_DIR DATA_DIR\n", argv[0]);
        return 2;
    }
    try {
        const auto codes = zdtools::fonts::gameCharacters();
        for (const auto& recipe : fontSpecs) {
            const auto font = zdtools::fonts::buildFont(argv[1], recipe, codes);
            zdtools::writeFile(argv[2], recipe.name + ".fnt", font.fontFile);
            zdtools::writeFile(argv[2], recipe.name + ".png", font.png);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fontgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
