// The test world of the settings, constants and strings tests; see
// SettingsTestSupport.h.
#include "support/logic/SettingsTestSupport.h"

#include "TextConversions.h"
#include "Trace.h"
#include "file/CryptFile.h"
#include "file/MemoryFile.h"
#include "file/RealFile.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace settingsTest
{
namespace
{

// Reads 4096-byte blocks until read returns zero or a negative value, both of which end the loop.
std::string readAllOf(Engine::iFile& file)
{
    std::string bytes;
    char block[4096];
    for (int got; (got = file.read(block, static_cast<int>(sizeof block))) > 0;)
        bytes.append(block, static_cast<size_t>(got));
    return bytes;
}

} // namespace

// m_root is declared before the paths, so its path() is ready when these initialisers run; the
// user folder ends in "/" so names are appended directly.
cWorld::cWorld(const std::string& programFolder)
    : m_program(programFolder.empty() ? m_root.path() + "/Game Folder" : programFolder),
      m_data(m_program + "/data/"), m_appData(m_root.path() + "/App Data"),
      m_user(m_appData + "/Zirudorave/"), m_tracePath(m_root.path() + "/trace.txt"),
      m_services(m_appData, u"Zirudorave")
{
    // Opened before any manager exists, so everything the engine traces lands in the file
    // diagnostics() reads.
    Engine::traceOpen(m_tracePath);
}

cWorld::~cWorld()
{
    // The managers are destroyed while the trace is still open.
    stop();
    Engine::traceClose();
}

void cWorld::start(Engine::tPackFilter filter)
{
    // Drops any previous managers first, so a restart sees files written since.
    stop();
    m_files =
        std::make_unique<Engine::cFileManager>(utf8ToWide(m_program), "pack", std::move(filter));
    m_resources = std::make_unique<Engine::cResourceManager>();
}

void cWorld::stop()
{
    // Destroyed in the reverse order of creation: the resource manager before the file manager.
    m_resources.reset();
    m_files.reset();
}

void cWorld::writeData(const std::string& name, const std::string& bytes)
{
    fileTest::writeBytes(m_data + name, bytes);
}

void cWorld::writeUser(const std::string& name, const std::string& bytes)
{
    fileTest::writeBytes(m_user + name, bytes);
}

std::string cWorld::userBytes(const std::string& name) const
{
    return fileTest::readBytes(m_user + name);
}

bool cWorld::userFileExists(const std::string& name) const
{
    return fileTest::fileExists(m_user + name);
}

std::string cWorld::userContent(const std::string& name) const
{
    return deciphered(userBytes(name));
}

std::vector<std::string> cWorld::diagnostics() const
{
    std::ifstream file(m_tracePath);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        // "<frame>\t<kind>\t<text>"
        const size_t kind = line.find('\t');
        // A line with fewer than two tabs yields npos here and is skipped.
        const size_t text = kind == std::string::npos ? kind : line.find('\t', kind + 1);
        // Only lines of kind "debug" are kept, e.g. "12\tdebug\t(EE) x" gives "(EE) x".
        if (text != std::string::npos && line.compare(kind + 1, text - kind - 1, "debug") == 0)
            lines.push_back(line.substr(text + 1));
    }
    return lines;
}

std::vector<std::string> cWorld::problems() const
{
    std::vector<std::string> found;
    for (const std::string& line : diagnostics())
        if (line.rfind("(EE)", 0) == 0 || line.rfind("(WW)", 0) == 0)
            found.push_back(line);
    return found;
}

std::string utf16Le(const std::string& utf8)
{
    std::string bytes;
    for (const char16_t c : utf8ToWide(utf8)) {
        // Low byte first, e.g. "A" becomes 0x41 0x00.
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

std::string enciphered(const std::string& plain)
{
    // A memory file cannot be written, so encipher through a file on disk.
    fileTest::cTempFolder folder;
    const std::string path = folder.path() + "/file";
    {
        auto file = std::make_unique<Engine::cCryptFile>(std::make_unique<Engine::cRealFile>(
            path, Engine::fileAccessRead | Engine::fileAccessWrite, Engine::fileCreateAlways));
        file->write(plain.data(), static_cast<int>(plain.size()));
    }
    return fileTest::readBytes(path);
}

std::string deciphered(const std::string& bytes)
{
    // A memory file can be read, so deciphering needs no disk.
    Engine::cCryptFile file(
        std::make_unique<Engine::cMemoryFile>(std::vector<uint8_t>(bytes.begin(), bytes.end())));
    return readAllOf(file);
}

} // namespace settingsTest
