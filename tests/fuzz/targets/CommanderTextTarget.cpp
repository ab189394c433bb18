// Fuzz target: a commander's text form as a profile may hold it. The reader
// must refuse it or give a commander whose specialisation and skill levels
// lie within the skill table, and whose text form reads back to the same
// commander and the same text.
#include "fuzz/FuzzTarget.h"

#include "game/commanders/Commander.h"

#include <algorithm>
#include <string>

namespace
{

int fuzzCommanderText(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<Commanders::cCommander> commander = Commanders::cCommander::fromText(text);
    if (!commander)
        return 0;
    const int specialization = commander->getSpecialization();
    if (specialization < 0 || specialization > Commanders::kNoSpecialization)
        fuzz::fail("a specialisation outside 0 to 4 was accepted");
    for (int skill = 0; skill < Commanders::kSkillCount; ++skill) {
        const int level = commander->getSkillLevels()[size_t(skill)];
        if (level < 0 || level > std::max(0, Commanders::getSkillLevelCount(specialization, skill)))
            fuzz::fail("a skill level outside the table was accepted");
    }
    if (commander->getLevel() < 1 || commander->getSkillPoints() < 0 ||
        !(commander->getExperience() >= 0.0f))
        fuzz::fail("a level, skill points or experience out of range was accepted");
    const std::string written = commander->toText();
    const std::optional<Commanders::cCommander> again = Commanders::cCommander::fromText(written);
    if (!again)
        fuzz::fail("a written commander does not read back");
    else if (again->toText() != written)
        fuzz::fail("a written commander reads back to another text");
    else if (again->getUser().uid != commander->getUser().uid ||
             again->getUser().email != commander->getUser().email ||
             again->getUser().pictureUrl != commander->getUser().pictureUrl)
        fuzz::fail("a written commander reads back to other texts");
    return 0;
}

} // namespace

ZD_FUZZ_TARGET("commander_text", fuzzCommanderText)
