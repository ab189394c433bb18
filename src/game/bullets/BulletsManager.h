// Every projectile of a battle: made by name from the descriptions of
// game/bullets.xml (the world type's variant "<name>_<postfix>" first), kept
// in creation order, updated, drawn and deleted here. The manager makes room
// for a few hundred projectiles when it is made, so that a shot in a battle
// allocates nothing. The battle draws the
// projectiles after the towers and before the flying enemies, and calls
// drawAfterEffects after the particle effects. A name that finds no
// description (a gun's or a cannon's misspelt "bullet_name") is reported once,
// naming the file and the name: its shots would vanish without a word.
#pragma once

#include "Math.h"
#include "effects/EmitterGroups.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Engine
{
class cXML;
}
class cBulletBase;
class cNode;
class iTarget;

class cBulletsManager
{
  public:
    static constexpr const char* kPath = "game/bullets.xml";

    // Loads game/bullets.xml through the resource manager.
    cBulletsManager();
    // Uses that document (owned by the caller, who keeps it alive).
    explicit cBulletsManager(const Engine::cXML* document);
    ~cBulletsManager();
    cBulletsManager(const cBulletsManager&) = delete;
    cBulletsManager& operator=(const cBulletsManager&) = delete;

    // A tower's projectile of the class its "type" names. Null when the name
    // has no description (logged the first time), or when the target is not
    // an enemy ("wrong target type"); a null target is a shot at the ground
    // point (rocket shells).
    cBulletBase* createTowerBullet(const std::string& name, float fromX, float fromY, float toX,
                                   float toY, const cNode* node, unsigned level, iTarget* target);
    // An enemy's projectile: always the base class, power x powerFactor;
    // null as for a tower's.
    cBulletBase* createEnemyBullet(const std::string& name, float fromX, float fromY, float toX,
                                   float toY, float powerFactor, iTarget* target);
    // The description of that name, the world's variant first; null if none.
    const Engine::cXML* findDescription(const std::string& name) const;

    void update(float dt);
    // Every projectile, then their trails by effect and layer (drawn with
    // each projectile, trail and projectile pictures would take turns and
    // cost draw calls per projectile).
    void draw();
    // Nothing is drawn over the particle effects yet; the battle keeps the slot.
    void drawAfterEffects() {}
    void clear();

    size_t getCount() const { return m_bullets.size(); }
    // Projectiles made since the manager was created.
    size_t getCreatedCount() const { return m_created; }
    const std::vector<std::unique_ptr<cBulletBase>>& getBullets() const { return m_bullets; }

  private:
    // Projectiles in flight the manager makes room for at once: a heavy
    // battle keeps a few hundred in the air.
    static constexpr size_t kReserved = 256;

    // Room for the projectiles, their blocks and what their descriptions
    // share, taken before the first shot.
    void prepare();
    // findDescription for a shot: a name without one is reported once.
    const Engine::cXML* shotDescription(const std::string& name);

    const Engine::cXML* m_document = nullptr;
    bool m_ownsDocument = false;
    std::vector<std::unique_ptr<cBulletBase>> m_bullets;
    cEmitterGroups m_trails;
    size_t m_created = 0;
    std::set<std::string> m_reportedNames;
};
