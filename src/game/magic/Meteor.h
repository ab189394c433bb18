// The meteor spell's falling rock. Aimed at a point of the field, it starts
// on the top edge up and to the left of the point, falls at 45 degrees for
// the "falling_time" of game/magic.xml's "meteor" element, explodes there
// (hurting every enemy in its radius by a share of the enemy's maximum
// health, a quarter of that for bosses) and may leave burning ground that
// hurts enemies in the same area for a while. Higher spell levels drop more
// rocks at once, scattered around the aim point. The level model owns the
// meteors: it updates and draws them and deletes one once it is finished.
//
// A meteor always ends: a zero or missing falling time, or an aim point on
// the top edge itself (no way to fall), explodes it at its first update.
#pragma once

#include "math/Vector2.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class cXML;
}
class cEmitter;
class cEnemiesManager;
class cEnemyBase;
class gfxAnimation2;
struct sMagicDescription;

class cMeteor
{
  public:
    // Below this many seconds of burning the ground uses "burning_ground_effect",
    // from it on "burning_ground_effect2".
    static constexpr float kLongBurning = 6.0f;
    // Bosses take this share of the meteor's damage.
    static constexpr float kBossShare = 0.25f;

    // Aimed at (x, y), field coordinates, with the meteor spell's values at
    // the player's level and the running battle's enemies.
    cMeteor(float x, float y);
    // The same with the spell record, the "meteor" element (null: none) and
    // the enemies given.
    cMeteor(float x, float y, const sMagicDescription& spell, const Engine::cXML* meteor,
            cEnemiesManager* enemies);
    cMeteor(const cMeteor&) = delete;
    cMeteor& operator=(const cMeteor&) = delete;
    ~cMeteor();

    void update(float dt);
    void draw();

    bool isExploded() const { return m_exploded; }
    // Exploded and done burning: the level model deletes it.
    bool isFinished() const { return m_exploded && m_burningTime <= 0.0f; }

    const Engine::cVector2& getPosition() const { return m_position; }
    const Engine::cVector2& getTarget() const { return m_target; }
    float getSpeed() const { return m_speed; }
    float getRadius() const { return m_radius; }
    const std::vector<Engine::cVector2>& getSpots() const { return m_spots; }
    const std::string& getBurningGroundEffect() const { return m_burningGroundEffect; }

  private:
    void init(const sMagicDescription& spell, const Engine::cXML* meteor);
    void explode();
    void burn(float dt);
    // The enemies inside the meteor's area now.
    void findEnemiesInArea();
    // Hurts every enemy found by share x its maximum health.
    void hurtEnemies(float share, int damageKind);

    float m_explosionDamage = 0.0f;
    float m_radius = 0.0f;
    float m_burningDamage = 0.0f;
    float m_burningTime = 0.0f;
    Engine::cVector2 m_position;
    Engine::cVector2 m_target;
    float m_speed = 100.0f;
    std::vector<Engine::cVector2> m_spots;
    std::unique_ptr<gfxAnimation2> m_animation;
    std::unique_ptr<cEmitter> m_tail;
    std::unique_ptr<cEmitter> m_destination;
    bool m_exploded = false;
    std::string m_explosionEffect;
    std::string m_burningGroundEffect;
    cEnemiesManager* m_enemies = nullptr;
    // Kept between frames so that the burning allocates nothing.
    std::vector<cEnemyBase*> m_inArea;
    std::vector<float> m_allUnits;
};
