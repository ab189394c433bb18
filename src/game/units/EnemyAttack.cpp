/*
 * Reads an enemy's tower attack from its cannon element and runs it each step through waiting,
 * searching, aiming and recovering. load turns attack_speed into the wait period and reads the
 * timings, range, sector and bullet. update counts one shared timer down per state and asks the
 * battle for a tower, its position, whether it still lives, and to fire.
 */
#include "game/units/EnemyAttack.h"

#include "Conversions.h"
#include "game/units/EnemyBattle.h"
#include "xml/XML.h"

#include <cmath>

void sEnemyAttack::load(const Engine::cXML& cannon)
{
    float attackSpeed = 0.05f;
    fromWString(attackSpeed, cannon.getAttribute("attack_speed"));
    // A rate of 0 or less would make the period infinite or negative: keep the
    // default rate instead.
    if (!(attackSpeed > 0.0f))
        attackSpeed = 0.05f;
    // With the default rate of 0.05 the period is 1 / 0.05 = 20 seconds, the header's default.
    period = 1.0f / attackSpeed;
    fromWString(preShoot, cannon.getAttribute("pre_shoot"));
    fromWString(postShoot, cannon.getAttribute("post_shoot"));
    fromWString(attackRadius, cannon.getAttribute("attack_radius"));
    fromWString(bulletName, cannon.getAttribute("bullet_name"));
    fromWString(halfAttackSector, cannon.getAttribute("half_attack_sector"));
}

bool sEnemyAttack::update(float dt, iEnemyBattle* battle)
{
    // The timer starts at 0, so a new attack leaves waiting on its first step with a positive dt.
    if (state == kWaiting) {
        timer -= dt;
        if (timer < 0.0f)
            state = kSearching;
    }
    // Without a battle the attack stays in searching, and the enemy keeps walking.
    if (state == kSearching && battle != nullptr) {
        if (cTowerBase* tower =
                battle->findTowerForEnemy(shooterPosition, attackRadius, angle, halfAttackSector)) {
            target = tower;
            // The angle to the found tower also becomes the centre of the sector for the next
            // search.
            angle = (battle->getTowerPosition(tower) - shooterPosition).angle();
            state = kAiming;
            timer = preShoot;
        }
    }
    if (state == kAiming) {
        timer -= dt;
        if (timer < 0.0f) {
            state = kRecovering;
            timer = postShoot;
            // The shot needs the target to be alive when pre_shoot runs out, but recovery starts
            // either way.
            if (battle != nullptr && target != nullptr && battle->isTowerAlive(target))
                battle->fireAtTower(bulletName, shooterPosition, target, powerFactor);
        }
    }
    if (state == kRecovering) {
        timer -= dt;
        if (timer < 0.0f) {
            state = kWaiting;
            // A full period must pass before the next search.
            timer = period;
        }
    }
    return state != kAiming && state != kRecovering;
}
