// What the benchmarks of the profile store share: a temporary file world (see
// FileWorldBenchSupport.h) over an empty data folder, its log silenced, and
// the profile's values cleared when it goes.
#pragma once

#include "FileWorldBenchSupport.h"

#include "Profile.h"
#include "file/FileServices.h"

#include <filesystem>
#include <string>

class cProfileBenchWorld
{
  public:
    cProfileBenchWorld() : m_files("zd-profile-bench")
    {
        Engine::fileServices().debugPrint = [](const std::string&) {};
        std::filesystem::create_directories(m_files.folder() / "game" / "data");
        m_files.open(m_files.folder() / "game");
    }
    ~cProfileBenchWorld() { Engine::cProfile::clearValues(); }
    cProfileBenchWorld(const cProfileBenchWorld&) = delete;
    cProfileBenchWorld& operator=(const cProfileBenchWorld&) = delete;

  private:
    cBenchFileWorld m_files;
};
