/*
 * Reads a unit element's "troop_carrier" into the carrier and, once release() has fixed the path
 * and progress where the carrier died, spawns its troops one by one through the enemies manager.
 * load() resets the colour, count, released flag and troop id first, so a reused carrier keeps
 * none of the old ones. update() is a countdown: whenever the timer runs out it spawns one troop
 * and gives it the stored wave factors.
 */
#include "game/units/TroopCarrier.h"

#include "Conversions.h"
#include "game/units/EnemiesManager.h"
#include "game/units/UnitsCatalogue.h"
#include "xml/XML.h"

void sTroopCarrier::load(const Engine::cXML& unit, uint32_t argb)
{
    color = argb;
    count = 0;
    released = false;
    troopUnitId = -1;
    Engine::cXML* carrier = nullptr;
    if (!unit.getChild("troop_carrier", carrier))
        return;
    fromWString(count, carrier->getAttribute("count"));
    if (count == 0)
        return;
    std::string contained;
    fromWString(contained, carrier->getAttribute("contain_id"));
    const auto& names = getUnitsCatalogue();
    const auto found = names.find(contained);
    // A zero count has already returned above, so this catches only unknown names and negative
    // counts.
    if (found == names.end() || count < 0) {
        // Nothing to release: a carrier of an unknown unit carries nothing.
        count = 0;
        return;
    }
    troopUnitId = tUnitId(found->second);
    fromWString(deltaTime, carrier->getAttribute("delta_time"));
}

void sTroopCarrier::release(int atPathId, float atProgress)
{
    pathId = atPathId;
    progress = atProgress;
    released = true;
}

void sTroopCarrier::update(float dt, cEnemiesManager& manager)
{
    if (!released || count <= 0)
        return;
    // The timer starts at 0, so the first troop comes on the first update after release. With
    // delta_time 0.5 and count 3, the troops come at about 0, 0.5 and 1 second.
    timer -= dt;
    if (timer > 0.0f)
        return;
    timer = deltaTime;
    --count;
    // The count is spent even when spawnEnemy returns null.
    if (cEnemyBase* troop = manager.spawnEnemy(troopUnitId, color, pathId, progress))
        troop->applyWaveFactors(factors);
}
