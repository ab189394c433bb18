// fontgen FONT_DIR DATA_DIR
// Writes the game's bitmap fonts (fonts/<name>.fnt with fonts/<name>.png) into
// the data folder. The same faces and sizes always give the same bytes.
#include "FontBuilder.h"

#include "Files.h"
#include "ToolMain.h"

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
    // The labels over named enemies: small, with a rim that holds them
    // readable over any ground.
    {"fonts/label", "DejaVuSans-Bold.ttf", 15, 2},
    {"fonts/label_title", "DejaVuSerif-Bold.ttf", 13, 2},
};

} // namespace

int main(int argc, char** argv)
{
    try {
        const std::vector<std::string> args =
            zdtools::toolArguments(argc, argv, "FONT_DIR DATA_DIR");
        const auto codes = zdtools::fonts::gameCharacters();
        for (const auto& recipe : fontSpecs) {
            const auto font = zdtools::fonts::buildFont(args[0], recipe, codes);
            zdtools::writeFile(args[1], recipe.name + ".fnt", font.fontFile);
            zdtools::writeFile(args[1], recipe.name + ".png", font.png);
        }
    } catch (const std::exception& e) {
        return zdtools::toolFailed("fontgen", e);
    }
    return 0;
}
