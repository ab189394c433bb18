// The tower bonus readers of a battle (see BattleBonusReaders.h).
#include "game/towers/BattleBonusReaders.h"

#include "game/castle/CastleUpgradeLevels.h"
#include "game/commanders/Commander.h"

namespace
{

// A skill index past the end of the commander's skill list gives 0, meaning no bonus; otherwise
// the skill's value1 is the bonus.
float skillValue(const Commanders::cCommander& commander, int skill)
{
    const auto& skills = commander.getSkills();
    return skill < static_cast<int>(skills.size()) ? skills[static_cast<size_t>(skill)].value1
                                                   : 0.0f;
}

} // namespace

float castleUpgradeBonusByName(const char* name)
{
    // A null name gives 0 without looking up any upgrade.
    return name != nullptr ? getCastleUpgradeValue(castleUpgradeTypeFromString(name)) : 0.0f;
}

sCommanderBonus commanderSkillBonus(const Commanders::cCommander& commander)
{
    sCommanderBonus bonus;
    // Each field reads its own skill index, so a commander whose list is too short for an index
    // gets 0 in that field only.
    bonus.attackSpeed = skillValue(commander, Commanders::kSkillAttackSpeed);
    bonus.damage = skillValue(commander, Commanders::kSkillDamage);
    bonus.range = skillValue(commander, Commanders::kSkillRadius);
    bonus.health = skillValue(commander, Commanders::kSkillHealth);
    bonus.repair = skillValue(commander, Commanders::kSkillRepair);
    return bonus;
}

void useOwnedBonuses()
{
    // From here on the tower bonus rule calls the two functions above.
    setCommanderBonusReader(commanderSkillBonus);
    setCastleUpgradeReader(castleUpgradeBonusByName);
}
