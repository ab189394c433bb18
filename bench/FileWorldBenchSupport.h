// What the benchmarks of loading share: a temporary folder whose "home" is the
// per-user folder, a file manager over a data folder and a resource manager,
// all gone with the object.
#pragma once

#include "file/FileManager.h"
#include "file/FileServices.h"
#include "resource/ResourceManager.h"

#include "TextConversions.h"

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>

class cBenchFileWorld
{
  public:
    // `name` names the temporary folder; the process id keeps runs apart.
    explicit cBenchFileWorld(const std::string& name)
        : m_folder(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(m_folder / "home");
        Engine::sFileServices& services = Engine::fileServices();
        services.appDataFolder = [home = Engine::utf8ToWide((m_folder / "home").string())] {
            return home;
        };
        services.appFolderNames = [] { return Engine::sAppFolderNames{u"bench", u""}; };
    }
    ~cBenchFileWorld()
    {
        resources.reset();
        files.reset();
        Engine::resetFileServices();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    cBenchFileWorld(const cBenchFileWorld&) = delete;
    cBenchFileWorld& operator=(const cBenchFileWorld&) = delete;

    // The file manager indexes `root`'s data folder as it is now, so a
    // benchmark writes its files first.
    void open(const std::filesystem::path& root)
    {
        files = std::make_unique<Engine::cFileManager>(Engine::utf8ToWide(root.string()), "pack");
        resources = std::make_unique<Engine::cResourceManager>();
    }

    const std::filesystem::path& folder() const { return m_folder; }

    std::unique_ptr<Engine::cFileManager> files;
    std::unique_ptr<Engine::cResourceManager> resources;

  private:
    std::filesystem::path m_folder;
};
