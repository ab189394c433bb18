// zd_effectgen: writes the game's particle effects.
//   zd_effectgen --descriptions DIR DATA  every DIR/*.effect to DATA/particles/<name>.blaze
//                                         at its version, DATA/particles/particles.xml, and
//                                         every shared bitmaps file the pictures name
//                                         (DATA/<atlas>)
//   zd_effectgen --version V IN OUT       one description IN to OUT at file version V
#include "BitmapsWriter.h"
#include "BlazeWriter.h"
#include "Catalogue.h"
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

std::string readText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Builds every description in the folder in sorted path order, so the catalogue lists effects by
// file name and the same inputs give the same output each run. Each effect is added to the shared
// bitmaps before the next file is read, and the shared files are written only once all effects are
// done.
int writeAll(const std::filesystem::path& descriptions, const std::filesystem::path& data)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(descriptions)) {
        // Only regular files whose extension is exactly ".effect" count, and subfolders are not
        // searched.
        if (entry.is_regular_file() && entry.path().extension() == ".effect")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    effectgen::cSharedBitmaps shared;
    std::vector<std::string> entries;
    for (const auto& file : files) {
        try {
            const effectgen::sEffect effect = effectgen::parseEffect(readText(file));
            // A picture no layer draws would load without frames.
            const std::vector<std::string> unused = effectgen::unusedPictures(effect);
            // Only the first unused picture is named in the message, though the check covers them
            // all.
            if (!unused.empty())
                throw std::runtime_error("no layer draws the picture '" + unused.front() + "'");
            shared.add(effect);
            zdtools::writeFile(data, effectgen::effectFileName(effect),
                               effectgen::writeBlaze(effect, effect.version));
            entries.push_back(effectgen::catalogueEntry(effect));
        } catch (const std::runtime_error& error) {
            throw std::runtime_error(file.string() + ": " + error.what());
        }
    }
    // Written after the loop from the entries in sorted file order, so it always lists exactly the
    // effects that were written.
    zdtools::writeText(data, "particles/particles.xml", effectgen::catalogueDocument(entries));
    for (const auto& [atlas, bytes] : shared.write())
        zdtools::writeFile(data, atlas, bytes);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        // The program name is dropped, so args[0] is the mode flag.
        const std::vector<std::string> args(argv + 1, argv + argc);
        if (args.size() == 3 && args[0] == "--descriptions")
            return writeAll(args[1], args[2]);
        if (args.size() == 4 && args[0] == "--version") {
            // Base 0 lets strtoul read decimal, "0x" hex or leading-zero octal, so "0x28000" and
            // "163840" give the same version.
            const auto version = uint32_t(std::strtoul(args[1].c_str(), nullptr, 0));
            // This single-file mode writes at the version from the command line rather than the
            // effect's own. It skips the unused-picture check, the catalogue and the shared
            // bitmaps.
            const effectgen::sEffect effect = effectgen::parseEffect(readText(args[2]));
            const std::vector<uint8_t> bytes = effectgen::writeBlaze(effect, version);
            std::ofstream out(args[3], std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            // The stream state is checked after writing, so a file that could not be opened is
            // reported here too.
            if (!out)
                throw std::runtime_error("cannot write " + args[3]);
            return 0;
        }
        // Wrong arguments exit with 2, and any exception exits with 1.
        std::fprintf(stderr, "usage: zd_effectgen --descriptions DIR DATA | --version V IN OUT\n");
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zd_effectgen: %s\n", error.what());
        return 1;
    }
}
