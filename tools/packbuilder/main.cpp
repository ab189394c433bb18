// packbuilder FOLDER PACK_FILE
// Writes every file below FOLDER into the zip archive PACK_FILE (use the
// extension ".pack" for the game to load it).
#include "PackBuilder.h"
#include "ToolMain.h"

#include <exception>

int main(int argc, char** argv)
{
    try {
        const std::vector<std::string> args =
            zdtools::toolArguments(argc, argv, "FOLDER PACK_FILE");
        zdtools::pack::buildPack(args[0], args[1]);
    } catch (const std::exception& e) {
        return zdtools::toolFailed("packbuilder", e);
    }
    return 0;
}
