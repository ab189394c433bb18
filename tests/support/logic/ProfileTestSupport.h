// A world for the profile store's tests: a temporary per-user folder served by
// a real file manager, a constants stand-in naming the profiles folder, and
// helpers that read and plant profile files the way they lie on disk
// (enciphered), so that the tests check what a player's disk really holds.
#pragma once

#include "Profile.h"
#include "file/FileManager.h"
#include "interfaces/IConstants.h"
#include "support/file/FileTestSupport.h"
#include "support/logic/ConstantsStub.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace profileTest
{

class cProfileWorld
{
  public:
    // folderConstant: the "profiles" constant of section "game".
    explicit cProfileWorld(const std::string& folderConstant = "Profiles");
    ~cProfileWorld();
    cProfileWorld(const cProfileWorld&) = delete;
    cProfileWorld& operator=(const cProfileWorld&) = delete;

    // (Re)builds the file manager, so that files planted on disk are indexed.
    void restart();

    // The folder on disk the profile files lie in, ending in "/".
    std::string folder() const { return m_profiles; }
    // The program's data folder on disk, ending in "/"; restart() after writing.
    std::string dataFolder() const { return m_program + "/data/"; }
    bool has(const std::string& name) const;
    // The raw bytes of a file of the profiles folder.
    std::string raw(const std::string& name) const;
    // The content of a file of the profiles folder, deciphered; "<none>" when
    // the file is missing.
    std::string text(const std::string& name) const;
    // Writes a file into the profiles folder, enciphered as the game writes
    // it (or plain), then restarts the file manager.
    void plant(const std::string& name, const std::string& content, bool encipher = true);
    void plantRaw(const std::string& name, const std::string& bytes);
    void erase(const std::string& name);
    // Names in the profiles folder, dot-files (temporaries) included, sorted.
    std::vector<std::string> names() const;

    // Counts of the hooks run since the world was built.
    static int newProfileRuns;
    static int damagedRuns;
    static int loadedRuns;

    // How many diagnostic lines (of the engine's debug sink and of the file
    // code) contain the text.
    int diagnosticsWith(const std::string& text) const;

  private:
    fileTest::cTempFolder m_root;
    std::string m_program;
    std::string m_appData;
    fileTest::cServiceRecorder m_services;
    std::string m_profiles;
    std::string m_trace;
    cConstantsStub m_constants;
    std::unique_ptr<Engine::cFileManager> m_manager;
};

// The index as a reader sees it: root attributes and (name, ID) entries in
// file order.
struct sIndexView {
    bool parsed = false;
    std::string nextId;
    std::string currentUser;
    std::string nowPlaying;
    std::vector<std::pair<std::string, std::string>> profiles;
};
sIndexView viewIndex(const std::string& text);

// The one-line XML entry of a value, as the game writes it.
std::string valueLine(const std::string& key, const std::string& value, const std::string& type);
// A whole value file with the given entry lines.
std::string valueFile(const std::vector<std::string>& lines, const std::string& name = {});
// An index file listing (name, ID) pairs.
std::string indexFile(const std::vector<std::pair<std::string, uint32_t>>& profiles,
                      const std::string& nextId, const std::string& currentUser);

} // namespace profileTest
