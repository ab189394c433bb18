// Fuzz target: the profile index "profiles.xml" and its backup reader. The
// first byte chooses where the rest lies: even, it is the index itself; odd,
// it is the backup beside a damaged index, which the profile store then
// restores from. Whatever the files hold, the store starts the named player
// under an ID that no other profile holds, below the next ID it gives, and
// what it saves reads back as the same profiles.
#include "fuzz/FuzzTarget.h"
#include "fuzz/FuzzWorld.h"

#include "Profile.h"

#include <map>
#include <string>

using namespace Engine;

namespace
{

std::string listed(const std::map<std::string, uint32_t>& headers)
{
    std::string text;
    for (const auto& [name, id] : headers)
        text += name + " " + std::to_string(id) + "\n";
    return text;
}

int fuzzProfileIndex(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    fuzz::cWorld world;
    if (!world.ready())
        return 0;
    const std::string folder = world.userFolder() + "profiles/";
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const bool backup = (data[0] & 1) != 0;
    fuzz::cWorld::writeFile(folder + "profiles.xml", backup ? "<Profiles NextID=" : bytes);
    if (backup)
        fuzz::cWorld::writeFile(folder + "profiles.xml.backup", bytes);
    fuzz::cWorld::writeFile(folder + "00000001.xml", "<Profile><Int><a>1</a></Int></Profile>");
    world.startFileManager();

    bool readOk = false;
    bool valueFile = false;
    cProfile::readCurrentUser(&readOk, &valueFile, false);
    cProfile::readCurrentUser(&readOk, &valueFile, true);

    std::string first;
    {
        cProfile profile("Player");
        const std::map<std::string, uint32_t>& headers = profile.getHeaders();
        const auto player = headers.find("Player");
        if (player == headers.end()) {
            fuzz::fail("the player's profile is not listed");
            return 0;
        }
        for (const auto& [name, id] : headers) {
            if (name != "Player" && id == player->second)
                fuzz::fail("the player got the ID of profile '" + name + "'");
        }
        // Past the last ID the counter wraps around to the lowest free IDs.
        const bool lastId = player->second == 0xFFFFFFFFu;
        if (player->second >= profile.getNextId() && profile.getNextId() != 0xFFFFFFFFu && !lastId)
            fuzz::fail("the next ID does not lie past the player's");
        (void)profile.getCurrentProfileId();
        first = listed(headers);
        if (!profile.save())
            fuzz::fail("the profiles cannot be saved");
        profile.setSaveDisabled(true);
    }
    world.startFileManager();
    cProfile again("Player");
    again.setSaveDisabled(true);
    const std::string second = listed(again.getHeaders());
    if (second != first)
        fuzz::fail("the profiles change on their way through the index:\n" + first + "---\n" +
                   second);
    return 0;
}

} // namespace

ZD_FUZZ_TARGET("profile_index", fuzzProfileIndex)
