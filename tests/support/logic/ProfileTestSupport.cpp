// The profile test world; see ProfileTestSupport.h.
#include "support/logic/ProfileTestSupport.h"

#include "file/CryptFile.h"
#include "file/RealFile.h"

#include "Log.h"
#include "TextConversions.h"
#include "Trace.h"
#include "xml/XML.h"

#include <filesystem>

using namespace Engine;

namespace profileTest
{

// The counters are static because the hooks are plain lambdas without captures; the constructor
// resets them for each world.
int cProfileWorld::newProfileRuns = 0;
int cProfileWorld::damagedRuns = 0;
int cProfileWorld::loadedRuns = 0;

// With an empty folderConstant the profiles lie directly in the app folder, otherwise in its
// "profiles/" subfolder.
cProfileWorld::cProfileWorld(const std::string& folderConstant)
    : m_program(m_root.path() + "/Program"), m_appData(m_root.path() + "/App Data"),
      m_services(m_appData, u"Zd Profiles"),
      m_profiles(m_appData + "/Zd Profiles/" + (folderConstant.empty() ? "" : "profiles/"))
{
    // Only a non-empty constant is registered, so with an empty one the stub finds no
    // "game/profiles".
    if (!folderConstant.empty())
        m_constants.strings["game/profiles"] = folderConstant;
    m_trace = m_root.path() + "/trace.txt";
    traceOpen(m_trace);
    std::filesystem::create_directories(m_program + "/data");
    std::filesystem::create_directories(m_profiles);
    // Reset here because a previous world in the same run leaves its counts behind.
    newProfileRuns = damagedRuns = loadedRuns = 0;
    // A new profile is seeded with stars = 5 and last_mission = "m1", so a test can tell a freshly
    // made profile from a loaded one.
    cProfile::newProfileHook = [] {
        ++newProfileRuns;
        profileValueMaps.ints["stars"] = 5;
        profileValueMaps.strings["last_mission"] = "m1";
    };
    cProfile::damagedProfileHook = [] { ++damagedRuns; };
    cProfile::loadedProfileHook = [] { ++loadedRuns; };
    // Runs last, once the data and profiles folders exist, so the manager indexes them.
    restart();
}

// The hooks and the stored values are cleared first so no later test inherits them; the manager is
// destroyed while the trace is still open.
cProfileWorld::~cProfileWorld()
{
    cProfile::newProfileHook = nullptr;
    cProfile::damagedProfileHook = nullptr;
    cProfile::loadedProfileHook = nullptr;
    cProfile::clearValues();
    m_manager.reset();
    traceClose();
}

// Each debug line counts at most once, while the trace counts every non-overlapping occurrence,
// e.g. "abc" twice on one trace line adds 2.
int cProfileWorld::diagnosticsWith(const std::string& text) const
{
    int count = 0;
    for (const std::string& line : m_services.debugLines)
        count += line.find(text) != std::string::npos;
    const std::string trace = fileTest::readBytes(m_trace);
    for (size_t at = 0; (at = trace.find(text, at)) != std::string::npos; at += text.size())
        ++count;
    return count;
}

void cProfileWorld::restart()
{
    // The old manager is destroyed before the new one is built, so two never exist at once.
    m_manager.reset();
    m_manager = std::make_unique<cFileManager>(utf8ToWide(m_program), "pack");
}

bool cProfileWorld::has(const std::string& name) const
{
    return fileTest::fileExists(m_profiles + name);
}

std::string cProfileWorld::raw(const std::string& name) const
{
    return fileTest::readBytes(m_profiles + name);
}

std::string cProfileWorld::text(const std::string& name) const
{
    if (!has(name))
        return "<none>";
    // Reading through cCryptFile removes the cipher layer, giving the content the game itself
    // would read.
    cCryptFile file(
        std::make_unique<cRealFile>(m_profiles + name, fileAccessRead, fileOpenExisting));
    return fileTest::readAll(file);
}

void cProfileWorld::plant(const std::string& name, const std::string& content, bool encipher)
{
    if (!encipher) {
        plantRaw(name, content);
        return;
    }
    std::filesystem::remove(m_profiles + name);
    {
        cCryptFile file(std::make_unique<cRealFile>(
            m_profiles + name, fileAccessRead | fileAccessWrite, fileCreateAlways));
        file.write(content.data(), static_cast<int>(content.size()));
    }
    restart();
}

void cProfileWorld::plantRaw(const std::string& name, const std::string& bytes)
{
    fileTest::writeBytes(m_profiles + name, bytes);
    restart();
}

void cProfileWorld::erase(const std::string& name)
{
    std::filesystem::remove(m_profiles + name);
    restart();
}

std::vector<std::string> cProfileWorld::names() const
{
    return fileTest::folderNames(m_profiles);
}

sIndexView viewIndex(const std::string& text)
{
    sIndexView view;
    cXML root;
    view.parsed = root.load(text, getLogText()) && getLogText().empty() && text != "<none>";
    view.nextId = wideToUtf8(root.getAttribute("NextID"));
    view.currentUser = wideToUtf8(root.getAttribute("CurrentUser"));
    view.nowPlaying = wideToUtf8(root.getAttribute("NowPlaying"));
    // Entries keep the order of the root's children; a missing Name or ID gives an empty string.
    for (const auto& entry : root.children())
        view.profiles.emplace_back(wideToUtf8(entry.second->getAttribute("Name")),
                                   wideToUtf8(entry.second->getAttribute("ID")));
    return view;
}

std::string valueLine(const std::string& key, const std::string& value, const std::string& type)
{
    // valueLine("stars", "5", "i") gives <p n="stars" v="5" t="i" />; the texts are inserted as
    // given, with no escaping.
    return "<p n=\"" + key + "\" v=\"" + value + "\" t=\"" + type + "\" />";
}

std::string valueFile(const std::vector<std::string>& lines, const std::string& name)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<props";
    // The name attribute is written only when a name is given.
    if (!name.empty())
        text += " name=\"" + name + "\"";
    text += ">\n";
    for (const std::string& line : lines)
        text += line + "\n";
    return text + "</props>";
}

std::string indexFile(const std::vector<std::pair<std::string, uint32_t>>& profiles,
                      const std::string& nextId, const std::string& currentUser)
{
    // NowPlaying is always "0"; the IDs are written in decimal.
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Profiles NextID=\"" + nextId +
                       "\" CurrentUser=\"" + currentUser + "\" NowPlaying=\"0\" >\n";
    for (const auto& [name, id] : profiles)
        text += "<Profile Name=\"" + name + "\" ID=\"" + std::to_string(id) + "\" />\n";
    return text + "</Profiles>";
}

} // namespace profileTest
