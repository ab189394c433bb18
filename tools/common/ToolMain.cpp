/*
 * Checks a tool's command line against the number of words in its usage text and maps a caught
 * exception to a message on stderr and an exit code. toolArguments throws UsageError, which
 * toolFailed recognises by its type to print it bare and return 2.
 */
#include "ToolMain.h"

#include <cstdio>
#include <sstream>

namespace zdtools
{

std::vector<std::string> toolArguments(int argc, char** argv, const std::string& usage)
{
    std::istringstream words(usage);
    size_t expected = 0;
    for (std::string word; words >> word;)
        ++expected;
    // With argc of zero there is no program name, so the message falls back to "tool".
    if (argc < 1 || static_cast<size_t>(argc - 1) != expected)
        throw UsageError("usage: " + std::string(argc > 0 ? argv[0] : "tool") + " " + usage);
    return std::vector<std::string>(argv + 1, argv + argc);
}

int toolFailed(const char* tool, const std::exception& error)
{
    if (dynamic_cast<const UsageError*>(&error) != nullptr) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
    std::fprintf(stderr, "%s: %s\n", tool, error.what());
    return 1;
}

} // namespace zdtools
