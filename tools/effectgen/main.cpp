// zd_effectgen: writes the game's particle effects.
//   zd_effectgen --descriptions DIR DATA  every DIR/*.effect to DATA/particles/<name>.blaze
//                                         at its version, and DATA/particles/particles.xml
//   zd_effectgen --version V IN OUT       one description IN to OUT at file version V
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

int writeAll(const std::filesystem::path& descriptions, const std::filesystem::path& data)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(descriptions)) {
        if (entry.is_regular_file() && entry.path().extension() == ".effect")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    std::string catalogue =
        "<root>\n  <particles max_particles=\"" + std::to_string(kMaxParticles) + "\">\n";
    for (const auto& file : files) {
        effectgen::sEffect effect;
        try {
            effect = effectgen::parseEffect(readText(file));
        } catch (const effectgen::cParseError& error) {
            throw std::runtime_error(file.string() + ": " + error.what());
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
