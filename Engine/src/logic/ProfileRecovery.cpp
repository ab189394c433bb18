// Finding profiles again when the index cannot tell: from the index backup,
// and from the files of the profiles folder, whose names begin with the ID of
// the profile they belong to. The folder also keeps new IDs clear of every ID
// a file still carries, so an ID is never given twice even when the index that
// counted them is lost.
#include "Profile.h"

#include "Platform.h"
#include "TextConversions.h"
#include "logic/ProfileFiles.h"
#include "xml/XML.h"

#include <limits>

namespace Engine
{
namespace
{

// The name recorded for the profile of an ID: in its name record, or on the
// root of a value file (or its backup) written by an earlier version; empty
// when none says.
std::string recordedName(uint32_t id)
{
    const std::string path = profileFiles::valuePath(id);
    for (const std::string& candidate :
         {profileFiles::namePath(id), path, path + profileFiles::backupSuffix}) {
        const profileFiles::sDocument values = profileFiles::read(candidate);
        if (values.state == profileFiles::eState::valid)
            return wideToUtf8(values.root->getAttribute("name"));
    }
    return {};
}

} // namespace

bool cProfile::readIndexBackup()
{
    const profileFiles::sDocument backup =
        profileFiles::read(profileFiles::indexPath() + profileFiles::backupSuffix);
    if (backup.state != profileFiles::eState::valid)
        return false;
    debugPrint("(WW) Profile index restored from its backup");
    readIndex(*backup.root);
    return true;
}

void cProfile::scanProfileFolder(bool addUnlisted)
{
    std::set<uint32_t> withValues;
    for (const std::string& name : profileFiles::list(profileFiles::profilesFolder())) {
        uint32_t id = 0;
        if (!profileFiles::idOfFileName(name, id))
            continue;
        m_idsOnDisk.insert(id);
        const std::string file = profileFiles::lowerAscii(name);
        const std::string idText = profileFiles::idText(id);
        if (file == idText + ".xml" || file == idText + ".xml" + profileFiles::backupSuffix)
            withValues.insert(id);
    }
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
    for (const uint32_t id : withValues) {
        if (listed.count(id) != 0)
            continue;
        const std::string recorded = recordedName(id);
        const std::string base = recorded.empty() ? profileFiles::idText(id) : recorded;
        std::string name = base;
        for (int n = 2; m_headers.count(name) != 0; ++n)
            name = base + " " + std::to_string(n);
        m_headers.emplace(name, id);
        debugPrintString("(WW) Profile '" + name + "' recovered from its value file");
    }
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
