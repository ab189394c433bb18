// Fuzz target: a profile's value file "<ID>.xml" (plain or enciphered, text or
// binary form) found on disk beside an index that lists its profile. The
// profile store loads it (setting a damaged file aside), saves, and a fresh
// store must then load exactly the values the first one held: what a profile
// holds after one start survives every later start unchanged.
#include "fuzz/FuzzTarget.h"
#include "fuzz/FuzzWorld.h"

#include "Profile.h"
#include "file/CryptFile.h"
#include "file/RealFile.h"

#include <memory>
#include <string>

using namespace Engine;

namespace
{

const char* const profileIndex = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                 "<Profiles NextID=\"2\" CurrentUser=\"Player\" NowPlaying=\"0\">\n"
                                 "  <Profile Name=\"Player\" ID=\"1\"/>\n"
                                 "</Profiles>\n";

std::string decipheredProfile(const std::string& path)
{
    cCryptFile file(std::make_unique<cRealFile>(path, fileAccessRead, fileOpenExisting));
    std::string content(static_cast<size_t>(file.getSize()), '\0');
    const int got = file.read(content.data(), static_cast<int>(content.size()));
    content.resize(static_cast<size_t>(got > 0 ? got : 0));
    return content;
}

int fuzzProfileValue(const uint8_t* data, size_t size)
{
    fuzz::cWorld world;
    if (!world.ready())
        return 0;
    const std::string folder = world.userFolder() + "profiles/";
    fuzz::cWorld::writeFile(folder + "profiles.xml", profileIndex);
    fuzz::cWorld::writeFile(folder + "00000001.xml",
                            std::string(reinterpret_cast<const char*>(data), size));
    world.startFileManager();

    std::string loaded;
    {
        cProfile profile("Player");
        if (profile.getCurrentProfileId() != "00000001")
            fuzz::fail("the listed profile got a new ID");
        loaded = cProfile::buildValueText();
        if (!profile.save())
            fuzz::fail("the profile cannot be saved");
    }
    const std::string saved = decipheredProfile(folder + "00000001.xml");
    if (saved != loaded)
        fuzz::fail("the saved value file does not hold the loaded values:\n" + loaded + "\n---\n" +
                   saved);

    world.startFileManager();
    cProfile again("Player");
    again.setSaveDisabled(true);
    const std::string reloaded = cProfile::buildValueText();
    if (reloaded != loaded)
        fuzz::fail("the values change on their way through the value file:\n" + loaded + "\n---\n" +
                   reloaded);
    return 0;
}

} // namespace

ZD_FUZZ_TARGET("profile_value", fuzzProfileValue)
