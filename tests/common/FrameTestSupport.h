// Helpers of the game-frame tests: every trace line of a test in a temporary
// file, and a game world (data folder, file and resource managers with
// recording resources) with the frame's globals put back after each test.
#pragma once

#include "support/resource/ResourceTestSupport.h"

#include "Trace.h"
#include "common/AppSettings.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace zdtest::frame
{

class cTraceCapture
{
  public:
    cTraceCapture() : m_path("/tmp/zd-frame-" + std::to_string(getpid()) + ".trace")
    {
        Engine::traceOpen(m_path);
    }
    ~cTraceCapture()
    {
        Engine::traceClose();
        std::remove(m_path.c_str());
    }
    cTraceCapture(const cTraceCapture&) = delete;
    cTraceCapture& operator=(const cTraceCapture&) = delete;

    std::string text() const
    {
        std::ifstream in(m_path);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Lines of that kind whose text contains the fragment.
    size_t count(const std::string& kind, const std::string& fragment) const
    {
        std::ifstream in(m_path);
        size_t n = 0;
        for (std::string line; std::getline(in, line);) {
            const size_t tab = line.find('\t');
            const size_t second = tab == std::string::npos ? tab : line.find('\t', tab + 1);
            if (second != std::string::npos && line.compare(tab + 1, second - tab - 1, kind) == 0 &&
                line.find(fragment, second + 1) != std::string::npos)
                ++n;
        }
        return n;
    }

  private:
    std::string m_path;
};

// Files written with writeData before start() are what the game finds.
class cGameWorld : public resTest::cResourceWorld
{
  public:
    cGameWorld() { appSettingsMap.clear(); }
    ~cGameWorld() { appSettingsMap.clear(); }
};

} // namespace zdtest::frame
