// A folder that a run of the program finds full: a file system of 1 MiB of
// its own mounted there while the object lives, filled to the last byte on
// demand and emptied again. Mounting needs the right to; without it the
// object says so and a test has nothing to play on.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/mount.h>

namespace zdtest
{

class cSmallFolder
{
  public:
    explicit cSmallFolder(const std::string& folder) : m_folder(folder)
    {
        std::filesystem::create_directories(folder);
        m_mounted = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=1m") == 0;
    }
    ~cSmallFolder()
    {
        if (m_mounted)
            ::umount2(m_folder.c_str(), MNT_DETACH);
    }
    cSmallFolder(const cSmallFolder&) = delete;
    cSmallFolder& operator=(const cSmallFolder&) = delete;

    bool mounted() const { return m_mounted; }
    // Writes a file until no byte more fits.
    void fill() const
    {
        std::ofstream filler(fillerPath(), std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), std::streamsize(block.size())) && filler.flush()) {
        }
        filler.clear();
        for (int i = 0; i < 4096 && filler.put('x') && filler.flush(); ++i) {
        }
    }
    // The room the filler took is free again.
    void empty() const { std::filesystem::remove(fillerPath()); }

  private:
    std::string fillerPath() const { return m_folder + "/filler"; }

    std::string m_folder;
    bool m_mounted = false;
};

} // namespace zdtest
