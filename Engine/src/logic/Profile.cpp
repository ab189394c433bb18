// The profile object and the profile index: construction and loading,
// creation, deletion, the index file and its backup. The typed values and the
// value file are in ProfileValues.cpp; recovering a lost index is in
// ProfileRecovery.cpp.
#include "Profile.h"

#include "Conversions.h"
#include "EngineString.h"
#include "Platform.h"
#include "TextConversions.h"
#include "interfaces/IFileManager.h"
#include "logic/ProfileFiles.h"
#include "xml/XML.h"

#include <limits>

namespace Engine
{
namespace
{

std::string attributeText(const cXML& node, const char* name)
{
    return wideToUtf8(node.getAttribute(name));
}

} // namespace

cProfile::cProfile(const char* name) : m_name(name != nullptr ? name : "")
{
    if (newProfileHook != nullptr)
        newProfileHook();
    load();
    if (loadedProfileHook != nullptr)
        loadedProfileHook();
}

cProfile::cProfile(const std::u16string& name) : cProfile(wideToUtf8(name).c_str()) {}

cProfile::~cProfile()
{
    if (m_loaded && !m_deleted && !m_saveDisabled) {
        m_nowPlaying = false;
        m_indexDirty = true;
        try {
            writeIndex();
            writeProfile();
        } catch (const std::string& error) {
            debugPrintString("(EE) Profile not saved: " + error);
        } catch (const char* error) {
            debugPrintString(std::string("(EE) Profile not saved: ") + error);
        } catch (...) {
            debugPrintString("(EE) Profile not saved.");
        }
        if (const auto found = m_headers.find(m_name); found != m_headers.end())
            profileFiles::detach(profileFiles::valuePath(found->second));
    }
    clearValues();
}

std::string cProfile::formatProfileId(uint32_t id)
{
    return profileFiles::idText(id);
}

std::string cProfile::getProfilesFolder()
{
    return profileFiles::profilesFolder();
}

bool cProfile::indexExists()
{
    return profileFiles::exists(profileFiles::indexPath());
}

bool cProfile::backupIndexExists()
{
    return profileFiles::exists(profileFiles::indexPath() + profileFiles::backupSuffix);
}

std::string cProfile::getCurrentProfileId() const
{
    const auto found = m_headers.find(m_name);
    if (found == m_headers.end())
        throw "ProfileID error.";
    return formatProfileId(found->second);
}

std::string cProfile::getFilePath() const
{
    return profileFiles::profilesFolder() + getCurrentProfileId() + ".xml";
}

void cProfile::getProfileNames(std::vector<std::string>& out) const
{
    for (const auto& entry : m_headers)
        out.push_back(entry.first);
}

void cProfile::load()
{
    if (m_name.empty())
        return;
    m_loaded = true;
    const profileFiles::sDocument index = profileFiles::read(profileFiles::indexPath());
    if (index.state == profileFiles::eState::valid) {
        readIndex(*index.root);
        scanProfileFolder(false);
    } else {
        // Without a readable index the profiles are found again: from the
        // index backup when the index is damaged (after the last profile is
        // deleted the index is missing and its backup lists deleted
        // profiles), and from the value files on disk in any case.
        if (index.state == profileFiles::eState::damaged) {
            profileFiles::keepDamagedCopy(profileFiles::indexPath(), index.bytes);
            debugPrint("(WW) Profile index has been corrupted, try to load backup");
            readIndexBackup();
        }
        scanProfileFolder(true);
        m_indexDirty = true;
    }
    if (m_currentUser != m_name) {
        m_currentUser = m_name;
        m_indexDirty = true;
    }
    if (m_headers.count(m_name) == 0)
        createProfile();
    readValues();
    m_nowPlaying = true;
    m_indexDirty = true;
    // A full disk must not stop the game from starting: the index stays due
    // and the next save writes it.
    try {
        writeIndex();
    } catch (const std::string& error) {
        debugPrintString("(EE) Profile index not saved: " + error);
        m_indexDirty = true;
    }
}

void cProfile::readIndex(const cXML& root)
{
    unsigned long nextId = m_nextId;
    fromWString(nextId, root.getAttribute("NextID"));
    m_nextId = static_cast<uint32_t>(nextId);
    m_currentUser = attributeText(root, "CurrentUser");
    fromWString(m_nowPlaying, root.getAttribute("NowPlaying"));
    std::set<uint32_t> taken;
    for (const auto& entry : root.children()) {
        const cXML& child = *entry.second;
        unsigned long id = 0;
        fromWString(id, child.getAttribute("ID"));
        const std::string name = attributeText(child, "Name");
        // Two names on one ID would share one value file: the later name
        // would play over the earlier one's progress.
        if (!taken.insert(static_cast<uint32_t>(id)).second) {
            debugPrintString("(WW) Profile index: \"" + name.substr(0, 64) + "\" has the ID " +
                             std::to_string(id) + " of another profile and is left out");
            continue;
        }
        m_headers.emplace(name, static_cast<uint32_t>(id));
    }
    // A next ID at or below a listed one would give that ID again.
    if (!taken.empty() && *taken.rbegin() >= m_nextId &&
        *taken.rbegin() < std::numeric_limits<uint32_t>::max())
        m_nextId = *taken.rbegin() + 1;
    m_indexDirty = false;
}

void cProfile::createProfile()
{
    m_headers.emplace(m_name, takeNewId());
    clearValues();
    if (newProfileHook != nullptr)
        newProfileHook();
    m_indexDirty = true;
}

// The index follows its fixed layout line by line. Names are escaped, so a
// name holding a quote or an ampersand cannot make the index unreadable; the
// reader takes them back unchanged.
void cProfile::writeIndex()
{
    if (!m_indexDirty)
        return;
    m_indexDirty = false;
    const std::string path = profileFiles::indexPath();
    if (m_headers.empty()) {
        profileFiles::remove(path);
        return;
    }
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Profiles NextID=\"" +
                       std::to_string(m_nextId) + "\" CurrentUser=\"" +
                       profileFiles::attributeText(utf8ToWide(m_name)) + "\" NowPlaying=\"" +
                       (m_nowPlaying ? "1" : "0") + "\" >\n";
    for (const auto& [name, id] : m_headers) {
        text += "<Profile Name=\"" + profileFiles::attributeText(utf8ToWide(name)) + "\" ID=\"" +
                std::to_string(id) + "\" />\n";
    }
    text += "</Profiles>";

    // The backup keeps the last index that was whole; a damaged index is
    // never allowed to replace it, and is set aside instead.
    const profileFiles::sDocument previous = profileFiles::read(path, profileFiles::eReport::quiet);
    if (previous.state == profileFiles::eState::valid)
        profileFiles::write(path + profileFiles::backupSuffix, previous.bytes);
    else if (previous.state == profileFiles::eState::damaged)
        profileFiles::keepDamagedCopy(path, previous.bytes);
    profileFiles::write(path, text);
}

bool cProfile::save()
{
    m_saveFailure = eSaveFailure::other;
    if (!m_loaded)
        return false;
    m_indexDirty = true;
    takeSaveFailure();
    std::string error;
    try {
        writeIndex();
        if (!m_deleted)
            writeProfile();
        m_saveFailure = eSaveFailure::none;
        return true;
    } catch (const std::string& text) {
        error = text;
    } catch (const char* text) {
        error = text;
    }
    debugPrintString("(EE) Profile not saved: " + error);
    // Nothing noted when the cause was not the disk's.
    m_saveFailure = takeSaveFailure();
    if (m_saveFailure == eSaveFailure::none)
        m_saveFailure = eSaveFailure::other;
    return false;
}

void cProfile::deleteProfile(const char* name)
{
    const auto found = m_headers.find(name != nullptr ? name : "");
    if (found == m_headers.end())
        return;
    const uint32_t id = found->second;
    const std::string idText = formatProfileId(id);
    m_headers.erase(found);
    m_name = m_headers.empty() ? std::string() : m_headers.begin()->first;
    m_currentUser = m_name;
    m_indexDirty = true;
    m_deleted = true;
    try {
        writeIndex();
    } catch (const std::string& error) {
        debugPrintString("(EE) Profile index not saved: " + error);
    }
    // An index edited by hand may give two names one ID; their files are
    // shared then and stay while either name remains.
    for (const auto& entry : m_headers) {
        if (entry.second == id)
            return;
    }
    const std::string folder = getProfilesFolder();
    for (const std::string& file : profileFiles::list(folder)) {
        if (profileFiles::isFileOfId(file, idText))
            profileFiles::remove(folder + file);
    }
}

std::string cProfile::readCurrentUser(bool* indexReadOk, bool* valueFileExists,
                                      const bool& useBackup)
{
    const std::string path =
        profileFiles::indexPath() + (useBackup ? profileFiles::backupSuffix : std::string());
    if (!profileFiles::exists(path))
        return {};
    const profileFiles::sDocument index = profileFiles::read(path, profileFiles::eReport::quiet);
    if (indexReadOk != nullptr)
        *indexReadOk = index.state == profileFiles::eState::valid;
    if (!index.root)
        return {};
    const std::string user = attributeText(*index.root, "CurrentUser");
    if (valueFileExists != nullptr) {
        *valueFileExists = false;
        for (const auto& entry : index.root->children()) {
            if (attributeText(*entry.second, "Name") != user)
                continue;
            unsigned long id = 0;
            fromWString(id, entry.second->getAttribute("ID"));
            *valueFileExists =
                profileFiles::exists(profileFiles::valuePath(static_cast<uint32_t>(id)));
            break;
        }
    }
    return user;
}

} // namespace Engine
