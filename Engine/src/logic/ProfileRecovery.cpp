// Finding profiles again when the index cannot tell: from the index backup,
// and from the files of the profiles folder, whose names begin with the ID of
// the profile they belong to. The folder also keeps new IDs clear of every ID
// a file still carries, so an ID is never given twice even when the index that
// counted them is lost. With neither index readable, the profile whose value
// file was written last is the one to open.
#include "Profile.h"

#include "Platform.h"
#include "TextConversions.h"
#include "logic/ProfileFiles.h"
#include "xml/XML.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <vector>

namespace Engine
{
namespace
{

// The name recorded for the profile of an ID: in its name record, or on the
// root of a value file (or its backup) written by an earlier version; empty
// when none says.
std::string recordedName(uint32_t id, profileFiles::eReport report)
{
    const std::string path = profileFiles::valuePath(id);
    for (const std::string& candidate :
         {profileFiles::namePath(id), path, path + profileFiles::backupSuffix}) {
        const profileFiles::sDocument values = profileFiles::read(candidate, report);
        if (values.state == profileFiles::eState::valid)
            return wideToUtf8(values.root->getAttribute("name"));
    }
    return {};
}

// The value files of the profiles folder and the backups of them, by ID, as
// they are named on disk. Every ID a file name carries goes to idsOnDisk.
std::map<uint32_t, std::vector<std::string>> scanValueFiles(std::set<uint32_t>& idsOnDisk)
{
    std::map<uint32_t, std::vector<std::string>> withValues;
    for (const std::string& name : profileFiles::list(profileFiles::profilesFolder())) {
        uint32_t id = 0;
        if (!profileFiles::idOfFileName(name, id))
            continue;
        idsOnDisk.insert(id);
        const std::string file = profileFiles::lowerAscii(name);
        const std::string idText = profileFiles::idText(id);
        if (file == idText + ".xml" || file == idText + ".xml" + profileFiles::backupSuffix)
            withValues[id].push_back(name);
    }
    return withValues;
}

// The name a profile found again is listed under: the one its files record,
// or its ID text, with a number added when another profile has it already.
std::string freeName(const std::map<std::string, uint32_t>& headers, uint32_t id,
                     profileFiles::eReport report)
{
    const std::string recorded = recordedName(id, report);
    const std::string base = recorded.empty() ? profileFiles::idText(id) : recorded;
    std::string name = base;
    for (int n = 2; headers.count(name) != 0; ++n)
        name = base + " " + std::to_string(n);
    return name;
}

// Whether the values of an ID can be read, from its value file or its backup.
bool hasWholeValues(uint32_t id)
{
    const std::string path = profileFiles::valuePath(id);
    for (const std::string& candidate : {path, path + profileFiles::backupSuffix}) {
        if (profileFiles::read(candidate, profileFiles::eReport::quiet).state ==
            profileFiles::eState::valid)
            return true;
    }
    return false;
}

} // namespace

bool cProfile::readIndexBackup()
{
    const std::string path = profileFiles::indexPath() + profileFiles::backupSuffix;
    const profileFiles::sDocument backup = profileFiles::read(path);
    // The next index written replaces the backup; a damaged one is kept
    // aside first, as the damaged index is.
    if (backup.state == profileFiles::eState::damaged)
        profileFiles::keepDamagedCopy(path, backup.bytes);
    if (backup.state != profileFiles::eState::valid)
        return false;
    debugPrint("(WW) Profile index restored from its backup");
    readIndex(*backup.root);
    return true;
}

void cProfile::scanProfileFolder(bool addUnlisted)
{
    const auto withValues = scanValueFiles(m_idsOnDisk);
    if (!m_idsOnDisk.empty()) {
        const uint32_t highest = *m_idsOnDisk.rbegin();
        if (highest >= m_nextId && highest < std::numeric_limits<uint32_t>::max())
            m_nextId = highest + 1;
    }
    if (!addUnlisted)
        return;

    std::set<uint32_t> listed;
    for (const auto& entry : m_headers)
        listed.insert(entry.second);
    for (const auto& entry : withValues) {
        const uint32_t id = entry.first;
        if (listed.count(id) != 0)
            continue;
        const std::string name = freeName(m_headers, id, profileFiles::eReport::logged);
        m_headers.emplace(name, id);
        debugPrintString("(WW) Profile '" + name + "' recovered from its value file");
    }
}

// Loading lists what it finds in ID order after the entries of a readable
// backup, so with neither index readable the names come out as they do here.
// Reads stay quiet: loading tells of any damage it meets.
std::string cProfile::readRecoveredUser()
{
    const std::string index = profileFiles::indexPath();
    for (const std::string& path : {index, index + profileFiles::backupSuffix}) {
        if (profileFiles::read(path, profileFiles::eReport::quiet).state ==
            profileFiles::eState::valid)
            return {};
    }
    const std::string folder = profileFiles::profilesFolder();
    std::set<uint32_t> idsOnDisk;
    std::map<std::string, uint32_t> headers;
    std::string newest;
    std::filesystem::file_time_type newestTime;
    for (const auto& [id, files] : scanValueFiles(idsOnDisk)) {
        const std::string name = freeName(headers, id, profileFiles::eReport::quiet);
        headers.emplace(name, id);
        auto written = std::filesystem::file_time_type::min();
        for (const std::string& file : files)
            written = std::max(written, profileFiles::writeTime(folder + file));
        // A profile whose values are all lost would open as a new one; on
        // equal times the later ID, the profile made last, wins.
        if (hasWholeValues(id) && (newest.empty() || written >= newestTime)) {
            newest = name;
            newestTime = written;
        }
    }
    return newest;
}

// The next ID that neither the index nor a file of the folder uses. Only an
// index edited by hand can bring the counter near its end; it then wraps
// around to the lowest free IDs rather than give one twice.
uint32_t cProfile::takeNewId()
{
    std::set<uint32_t> used = m_idsOnDisk;
    for (const auto& entry : m_headers)
        used.insert(entry.second);
    uint32_t id = m_nextId;
    while (used.count(id) != 0)
        ++id;
    m_nextId = id + 1;
    return id;
}

} // namespace Engine
