// Fuzz target: a battle save file as the player may have edited it. The
// reader must refuse it or hand back records that hold no NaN or infinite
// number, a plain mission name, counts within their bounds, and that write
// back to a file which reads back to the same records.
#include "fuzz/FuzzTarget.h"

#include "game/BattleSaveFormat.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{

bool finite(const sSavedCountDown& c)
{
    return std::isfinite(c.period) && std::isfinite(c.remaining) && std::isfinite(c.third);
}

void checkTower(const sSavedTower& tower)
{
    if (tower.type < 0 || tower.type >= battleSaveLimits::kTowerTypes)
        fuzz::fail("a tower type outside the hierarchy was accepted");
    if (tower.node.empty() || tower.node.size() >= battleSaveLimits::kNameField)
        fuzz::fail("a node name of " + std::to_string(tower.node.size()) + " bytes was accepted");
    if (!finite(tower.healing) || !finite(tower.immortality) || !std::isfinite(tower.x) ||
        !std::isfinite(tower.y) || !std::isfinite(tower.health) || !std::isfinite(tower.experience))
        fuzz::fail("a tower number that is not finite was accepted");
}

int fuzzBattleSave(const uint8_t* data, size_t size)
{
    sBattleSaveData save;
    std::string error;
    if (!decodeBattleSave(data, size, save, error)) {
        if (error.empty())
            fuzz::fail("a refused save names no reason");
        return 0;
    }
    if (save.mission.empty() || save.mission.size() > battleSaveLimits::kMissionLength ||
        save.mission.find_first_of("./\\") != std::string::npos)
        fuzz::fail("the mission name \"" + save.mission + "\" was accepted");
    if (!std::isfinite(save.score) || !std::isfinite(save.castle.health) ||
        !finite(save.castle.invulnerability))
        fuzz::fail("a number that is not finite was accepted");
    for (const auto* list : {&save.towers, &save.ruins}) {
        if (list->size() > static_cast<size_t>(battleSaveLimits::kTowers))
            fuzz::fail("a tower count past its bound was accepted");
        for (const sSavedTower& tower : *list)
            checkTower(tower);
    }
    for (const sSavedSpell& spell : save.spells) {
        if (!finite(spell.cooldown))
            fuzz::fail("a spell number that is not finite was accepted");
    }
    const std::vector<uint8_t> again = encodeBattleSave(save);
    sBattleSaveData reread;
    if (!decodeBattleSave(again.data(), again.size(), reread, error))
        fuzz::fail("an accepted save, written again, is refused: " + error);
    else if (!(reread == save))
        fuzz::fail("an accepted save changes when written and read again");
    return 0;
}

} // namespace

ZD_FUZZ_TARGET("battle_save", fuzzBattleSave)
