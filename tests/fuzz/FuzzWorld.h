// A throw-away world for the targets that read through the file manager: a
// fresh folder (in /dev/shm when it can be written, else below $TMPDIR or
// /tmp) holding a game folder with data/ and a per-user folder, the file services pointed at it and
// silenced, and a constants stand-in that names the profiles folder "profiles". Everything is
// removed and put back when the world goes, so that no input leaves anything
// behind for the next one.
#pragma once

#include "file/FileManager.h"
#include "interfaces/IConstants.h"

#include <memory>
#include <string>

namespace fuzz
{

class cWorld
{
  public:
    cWorld();
    ~cWorld();
    cWorld(const cWorld&) = delete;
    cWorld& operator=(const cWorld&) = delete;

    // False when the folder could not be made; the target then skips the input.
    bool ready() const { return !m_root.empty(); }
    // The data folder beside the program, ending in "/".
    std::string dataFolder() const { return m_root + "/Game/data/"; }
    // The per-user root the file manager serves, ending in "/".
    std::string userFolder() const { return m_root + "/User/Fuzz/"; }

    // Writes a file (creating its folders).
    static void writeFile(const std::string& path, const std::string& bytes);
    // The whole content of a file, or nothing when it cannot be read.
    static std::string readFile(const std::string& path);

    // (Re)builds the file manager over what lies on disk now. Whatever the
    // construction throws passes to the caller.
    Engine::cFileManager& startFileManager();
    void stopFileManager();

  private:
    std::string m_root;
    std::unique_ptr<Engine::iConstants> m_constants;
    std::unique_ptr<Engine::cFileManager> m_manager;
};

} // namespace fuzz
