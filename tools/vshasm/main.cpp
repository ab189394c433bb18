// zd_vshasm SOURCE OUTPUT
// Assembles a version 1.1 vertex shader written as text into the token file
// the game loads (".vsh"). Errors name the line; nothing is written then.
#include "Assembler.h"

#include "Files.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SOURCE.vsa OUTPUT.vsh\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "vshasm: cannot read %s\n", argv[1]);
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<std::string> errors;
    std::vector<uint32_t> tokens = zdtools::vshasm::assemble(text.str(), errors);
    if (!errors.empty()) {
        for (const std::string& error : errors)
            std::fprintf(stderr, "%s:%s\n", argv[1], error.c_str());
        return 1;
    }
    try {
        std::filesystem::path output(argv[2]);
        zdtools::writeFile(output.parent_path().empty() ? "." : output.parent_path(),
                           output.filename().string(), zdtools::vshasm::toBytes(tokens));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vshasm: %s\n", e.what());
        return 1;
    }
    return 0;
}
