// zd_effectgen: writes the game's particle effects.
//   zd_effectgen --descriptions DIR DATA  every DIR/*.effect to DATA/particles/<name>.blaze
//                                         at its version, DATA/particles/particles.xml, and
//                                         every shared bitmaps file the pictures name
//                                         (DATA/<atlas>)
//   zd_effectgen --version V IN OUT       one description IN to OUT at file version V
#include "BitmapsWriter.h"
#include "BlazeWriter.h"
#include "EffectDescription.h"
#include "Files.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace
{

// Effects may together hold this many live particles (the catalogue's limit).
constexpr int kMaxParticles = 6000;

std::string readText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A "/"-separated relative name without "." or ".." parts.
bool insideDataFolder(const std::string& name)
{
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos)
        return false;
    size_t start = 0;
    while (start <= name.size()) {
        const size_t end = std::min(name.find('/', start), name.size());
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

int writeAll(const std::filesystem::path& descriptions, const std::filesystem::path& data)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(descriptions)) {
        if (entry.is_regular_file() && entry.path().extension() == ".effect")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    // Shared bitmaps files by their path, each with its pictures by name.
    std::map<std::string, std::map<std::string, effectgen::sAtlasImage>> atlases;
    std::string catalogue =
        "<root>\n  <particles max_particles=\"" + std::to_string(kMaxParticles) + "\">\n";
    for (const auto& file : files) {
        effectgen::sEffect effect;
        try {
            effect = effectgen::parseEffect(readText(file));
        } catch (const effectgen::cParseError& error) {
            throw std::runtime_error(file.string() + ": " + error.what());
        }
        for (const effectgen::sPicture& picture : effect.pictures) {
            if (picture.atlas.empty() || effect.version < 0x28000)
                continue;
            if (!insideDataFolder(picture.atlas))
                throw std::runtime_error(file.string() + ": the atlas '" + picture.atlas +
                                         "' is no path inside the data folder");
            effectgen::sAtlasImage image = effectgen::atlasImage(picture);
            auto& images = atlases[picture.atlas];
            const auto found = images.find(image.name);
            if (found != images.end() && found->second.frames != image.frames)
                throw std::runtime_error(file.string() + ": the picture '" + image.name + "' of " +
                                         picture.atlas + " is drawn differently by another effect");
            images.emplace(image.name, std::move(image));
        }
        const std::string relative = "particles/" + effect.name + ".blaze";
        zdtools::writeFile(data, relative, effectgen::writeBlaze(effect, effect.version));
        catalogue += "    <effect name=\"" + zdtools::xmlEscape(effect.name) + "\" filename=\"" +
                     zdtools::xmlEscape(relative) + "\" loop=\"" + std::to_string(effect.loop) +
                     "\"";
        if (effect.period > 0.0f)
            catalogue += " period=\"" + std::to_string(int(effect.period)) + "\"";
        if (effect.ignorePause)
            catalogue += " ignore_game_pause=\"1\"";
        if (effect.withoutAcceleration)
            catalogue += " without_acceleration=\"1\"";
        catalogue += "/>\n";
    }
    catalogue += "  </particles>\n</root>\n";
    zdtools::writeText(data, "particles/particles.xml", catalogue);
    for (const auto& [atlas, images] : atlases) {
        std::vector<effectgen::sAtlasImage> list;
        for (const auto& [name, image] : images)
            list.push_back(image);
        zdtools::writeFile(data, atlas, effectgen::writeBitmapsFile(list));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        const std::vector<std::string> args(argv + 1, argv + argc);
        if (args.size() == 3 && args[0] == "--descriptions")
            return writeAll(args[1], args[2]);
        if (args.size() == 4 && args[0] == "--version") {
            const auto version = uint32_t(std::strtoul(args[1].c_str(), nullptr, 0));
            const effectgen::sEffect effect = effectgen::parseEffect(readText(args[2]));
            const std::vector<uint8_t> bytes = effectgen::writeBlaze(effect, version);
            std::ofstream out(args[3], std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            if (!out)
                throw std::runtime_error("cannot write " + args[3]);
            return 0;
        }
        std::fprintf(stderr, "usage: zd_effectgen --descriptions DIR DATA | --version V IN OUT\n");
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zd_effectgen: %s\n", error.what());
        return 1;
    }
}
