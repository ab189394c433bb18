// Connects the tower bonus rule to what the player owns: the castle upgrades
// bought in the shop (at their levels in the profile) and the skills of the
// commander placed in a tower.
#pragma once

#include "game/towers/TowerBonuses.h"

// The value of a castle upgrade by its name, at the profile's bought level.
float castleUpgradeBonusByName(const char* name);
// The attack speed, damage, radius, health and repair skills of a commander.
sCommanderBonus commanderSkillBonus(const Commanders::cCommander& commander);
// Sets both readers, which takes the castle upgrades' values for the battle.
void useOwnedBonuses();
