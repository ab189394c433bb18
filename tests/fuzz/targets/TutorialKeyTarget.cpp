// Fuzz target: the profile text of the completed tutorials. Any text reads
// without throwing; the set written back is always 31 characters of '0' and
// '1' and reads back to the same set; a clean 31-character text survives the
// round trip unchanged.
#include "fuzz/FuzzTarget.h"

#include "help/TutorialManager.h"

#include <string>

namespace
{

int fuzzTutorialKey(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    bool damaged = false;
    const auto completed = cTutorialManager::fromText(text, &damaged);
    const std::string written = cTutorialManager::toText(completed);
    if (written.size() != static_cast<size_t>(cTutorialManager::tutorialCount) ||
        written.find_first_not_of("01") != std::string::npos)
        fuzz::fail("the written set is not 31 characters of '0' and '1'");
    if (cTutorialManager::fromText(written) != completed)
        fuzz::fail("the written set reads back differently");
    const bool clean =
        text.size() == written.size() && text.find_first_not_of("01") == std::string::npos;
    if (clean && (damaged || written != text))
        fuzz::fail("a clean text did not survive the round trip");
    return 0;
}

} // namespace

ZD_FUZZ_TARGET("tutorial_key", fuzzTutorialKey)
