// A small world for the settings, constants and strings tests: a program
// folder with its data folder, a per-user folder, a file manager over both
// with a resource manager beside it, and the engine's diagnostic lines
// captured from the trace.
#pragma once

#include "file/FileManager.h"
#include "resource/ResourceManager.h"
#include "support/file/FileTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace settingsTest
{

class cWorld
{
  public:
    // programFolder: the folder whose "data/" is the data folder; empty for a
    // fresh one inside the temporary folder.
    explicit cWorld(const std::string& programFolder = {});
    ~cWorld();
    cWorld(const cWorld&) = delete;
    cWorld& operator=(const cWorld&) = delete;

    // Builds (or rebuilds, after files changed) the file and resource managers.
    void start(Engine::tPackFilter filter = {});
    void stop();

    void writeData(const std::string& name, const std::string& bytes);
    void writeUser(const std::string& name, const std::string& bytes);
    // A per-user file as it lies on disk.
    std::string userBytes(const std::string& name) const;
    bool userFileExists(const std::string& name) const;
    // A per-user file as the game reads it (the enciphered layer removed).
    std::string userContent(const std::string& name) const;

    // The diagnostic lines of the engine so far ("(EE) ...", "(WW) ...").
    std::vector<std::string> diagnostics() const;
    // Those that begin with "(EE)" or "(WW)".
    std::vector<std::string> problems() const;
    // What the file code reported through its own diagnostic service.
    const std::vector<std::string>& fileDiagnostics() const { return m_services.debugLines; }

    const std::string& dataFolder() const { return m_data; }
    const std::string& userFolder() const { return m_user; }

  private:
    fileTest::cTempFolder m_root;
    std::string m_program;
    std::string m_data;
    std::string m_appData;
    std::string m_user;
    std::string m_tracePath;
    fileTest::cServiceRecorder m_services;
    std::unique_ptr<Engine::cFileManager> m_files;
    std::unique_ptr<Engine::cResourceManager> m_resources;
};

// UTF-16 little-endian bytes of a text written as UTF-8.
std::string utf16Le(const std::string& utf8);
// "SECF" followed by the bytes mixed with the save key, as the game writes.
std::string enciphered(const std::string& plain);
// The game's reading of file bytes: deciphered when they carry the tag.
std::string deciphered(const std::string& bytes);

} // namespace settingsTest
