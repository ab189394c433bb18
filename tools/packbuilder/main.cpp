// packbuilder FOLDER PACK_FILE
// Writes every file below FOLDER into the zip archive PACK_FILE (use the
// extension ".pack" for the game to load it).
#include "PackBuilder.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FOLDER PACK_FILE\n", argv[0]);
        return 2;
    }
    try {
        zdtools::pack::buildPack(argv[1], argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "packbuilder: %s\n", e.what());
        return 1;
    }
    return 0;
}
