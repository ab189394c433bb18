// The program's test switches (see --help). They only choose how the game is
// driven and observed (display, clock, input source, output files); they never
// change what the game does.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Engine::platform
{

struct sRunOptions {
    bool headless = false;
    // Stop after this many frames; 0 runs until the player quits.
    uint64_t frames = 0;
    // Every frame lasts exactly this many seconds and nothing sleeps; 0 = real time.
    double fixedDt = 0.0;
    std::optional<uint32_t> seed;
    std::string dataDir;
    std::string userDir;
    std::string inputFile;
    std::string traceFile;
    std::vector<std::pair<uint64_t, std::string>> screenshots;
};

sRunOptions& runOptions();

} // namespace Engine::platform
