// The meteor (see Meteor.h).
#include "game/magic/Meteor.h"

#include "Platform.h"
#include "common/GameObjects.h"
#include "common/gfxAnimation2.h"
#include "common/gfxDeveloperMode.h"
#include "common/gfxRenderer.h"
#include "effects/Emitter.h"
#include "game/ExplodingManager.h"
#include "game/Game.h"
#include "game/magic/MagicAttributes.h"
#include "game/magic/MagicDescriptionStorage.h"
#include "game/units/EnemiesManager.h"
#include "game/units/UnitRecord.h"
#include "interfaces/IResourceManager.h"
#include "math/Random.h"
#include "system/GameSoundManager.h"
#include "xml/XML.h"

#include <cmath>
#include <limits>

namespace
{

// The effect tables of the meteor spell.
enum eMeteorTable : int { kExplosionDamage = 0, kRadius = 1, kBurningDamage = 2, kBurningTime = 3 };

// The colour of the circle the developer overlay draws around the aim point.
constexpr uint32_t kAreaColor = 0xFFFF0000u;

std::string readText(const Engine::cXML* element, const char* key)
{
    return magicxml::text(element, key);
}

// A caller-owned emitter of the effect at the point; none for an empty name,
// an effect the catalogue lacks, or without the effects manager.
std::unique_ptr<cEmitter> makeEmitter(const std::string& name, const Engine::cVector2& at)
{
    if (name.empty() || g_explodingManager == nullptr)
        return nullptr;
    return std::unique_ptr<cEmitter>(g_explodingManager->createEmitter(name, &at));
}

// A NaN or infinite catalogue value counts as the fallback, so a broken table gives a harmless 0
// rather than spoiling damage or radius.
float finiteOr(float value, float fallback)
{
    return std::isfinite(value) ? value : fallback;
}

} // namespace

cMeteor::cMeteor(float x, float y) : m_target(x, y)
{
    cGame* game = cGame::get();
    m_enemies = game != nullptr ? game->getEnemiesManager() : nullptr;
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    Engine::cXML* document =
        resources != nullptr ? resources->getXML(kMagicDescriptionPath) : nullptr;
    const Engine::cXML* meteor = nullptr;
    if (document != nullptr)
        document->getChild("meteor", meteor);
    // The "meteor" element lives inside the document, so init must read it before the document is
    // released below.
    init(*getMagicDescription(kMagicMeteor), meteor);
    if (document != nullptr)
        Engine::releaseXml(document);
}

cMeteor::cMeteor(float x, float y, const sMagicDescription& spell, const Engine::cXML* meteor,
                 cEnemiesManager* enemies)
    : m_target(x, y), m_enemies(enemies)
{
    init(spell, meteor);
}

cMeteor::~cMeteor() = default;

void cMeteor::init(const sMagicDescription& spell, const Engine::cXML* meteor)
{
    m_allUnits.assign(kUnitIdCount, 1.0f);
    m_explosionDamage = finiteOr(spell.getEffect(kExplosionDamage), 0.0f);
    // A negative radius is clamped to 0, so neither the area query nor the scatter gets a negative
    // size.
    m_radius = std::max(finiteOr(spell.getEffect(kRadius), 0.0f), 0.0f);
    m_burningDamage = finiteOr(spell.getEffect(kBurningDamage), 0.0f);
    m_burningTime = finiteOr(spell.getEffect(kBurningTime), 0.0f);

    // One rock per level; the level is held within the spell's table.
    const int rocks = spell.tableLevel();
    m_spots.reserve(static_cast<size_t>(rocks));
    m_spots.emplace_back(0.0f, 0.0f);
    for (int i = 1; i < rocks; ++i) {
        const float r1 = Engine::randomSigned();
        const float r2 = Engine::randomSigned();
        m_spots.emplace_back(r1 * m_radius, r2 * m_radius * 0.7f);
    }

    if (meteor == nullptr) {
        Engine::debugPrint("can't find game/magic.xml|meteor");
        return;
    }
    // Starts on the top edge, left of the aim by its height: aimed at (300, 200) it starts at
    // (100, 0) and falls 200 across and 200 down, at 45 degrees.
    m_position = Engine::cVector2(m_target.x - m_target.y, 0.0f);
    float fallingTime = 0.0f;
    magicxml::read(meteor, "falling_time", fallingTime);
    // With that fall of about 282.8 and a falling_time of 2, the speed below comes to about 141.4
    // per second.
    const float distance = (m_target - m_position).length();
    // Without a usable falling time the rock lands at its first update.
    m_speed = fallingTime > 0.0f && std::isfinite(fallingTime) ? distance / fallingTime
                                                               : std::numeric_limits<float>::max();

    m_explosionEffect = readText(meteor, "explosion_effect");
    // Burning of 8 seconds picks "burning_ground_effect2", burning of 3 seconds
    // "burning_ground_effect"; kLongBurning is the limit.
    m_burningGroundEffect = readText(
        meteor, m_burningTime >= kLongBurning ? "burning_ground_effect2" : "burning_ground_effect");
    m_tail = makeEmitter(readText(meteor, "tail_effect"), m_position);
    if (m_tail) {
        const Engine::cVector2 fall = m_target - m_position;
        m_tail->setAngle(std::atan2(fall.y, fall.x));
    }
    m_animation = std::make_unique<gfxAnimation2>(meteor, "animation");
    Engine::cVector2 offset;
    magicxml::read(meteor, "destination_effect_offset", offset);
    // This marker at the aim point shows while the rock falls; the explosion replaces it with the
    // burning ground, or leaves it when there is no burning.
    m_destination = makeEmitter(readText(meteor, "destination_effect"), m_target + offset);
}

void cMeteor::update(float dt)
{
    // Once exploded the rock only burns; the frame of the explosion itself deals no burning
    // damage.
    if (m_exploded) {
        burn(dt);
        return;
    }
    if (m_animation)
        m_animation->update(dt);
    const Engine::cVector2 toTarget = m_target - m_position;
    const float step = m_speed * dt;
    // Squared lengths are compared, so no root is taken on the landing frame; the maximum speed of
    // an unusable falling time squares to infinity and always lands.
    const float left = toTarget.x * toTarget.x + toTarget.y * toTarget.y;
    // Reaching the point exactly counts as arriving; a rock already there
    // (aimed at the top edge) lands at once.
    if (step * step >= left) {
        explode();
        return;
    }
    // Here left is above 0, since step squared is below it, so the division is defined; the rock
    // moves step along the unit direction.
    m_position += toTarget * (step / std::sqrt(left));
    if (m_tail)
        m_tail->setEmitPosition(&m_position);
}

void cMeteor::findEnemiesInArea()
{
    // Cleared each time so the list holds only the enemies in the area now; without an enemies
    // manager it stays empty and nobody is hurt.
    m_inArea.clear();
    if (m_enemies != nullptr)
        m_enemies->damageInArea(m_target.x, m_target.y, m_radius, m_allUnits, m_inArea);
}

void cMeteor::hurtEnemies(float share, int damageKind)
{
    for (cEnemyBase* enemy : m_inArea) {
        // An explosion share of 0.5 takes 200 from an enemy of 400 maximum health, and 50 from a
        // boss of the same health.
        const float bossShare = enemy->getBoss() > 0 ? kBossShare : 1.0f;
        enemy->damage(share * enemy->getMaxHealth() * bossShare, damageKind, nullptr);
    }
}

void cMeteor::explode()
{
    m_exploded = true;
    m_position = m_target;
    findEnemiesInArea();
    hurtEnemies(m_explosionDamage, cEnemyBase::kHit);
    if (g_explodingManager != nullptr && !m_explosionEffect.empty()) {
        for (const Engine::cVector2& spot : m_spots) {
            const Engine::cVector2 at = m_target + spot;
            g_explodingManager->addEmitter(m_explosionEffect, &at);
        }
    }
    m_tail.reset();
    if (m_burningTime > 0.0f && m_burningDamage > 0.0f)
        m_destination = makeEmitter(m_burningGroundEffect, m_target);
    if (g_gameSoundManager != nullptr)
        g_gameSoundManager->play("meteor", false);
}

void cMeteor::burn(float dt)
{
    // The burning time runs down by each frame's dt, and the meteor is finished at 0 or below; the
    // damage is a share of maximum health per second, so 0.1 over a 0.5-second frame takes 5% of
    // it.
    if (m_burningTime <= 0.0f)
        return;
    findEnemiesInArea();
    hurtEnemies(m_burningDamage * dt, cEnemyBase::kPlain);
    m_burningTime -= dt;
}

void cMeteor::draw()
{
    if (!m_exploded) {
        if (m_animation) {
            for (const Engine::cVector2& spot : m_spots)
                m_animation->draw(m_position.x + spot.x, m_position.y + spot.y, 0.0f, 1.0f, 1.0f);
        }
        if (m_tail) {
            for (const Engine::cVector2& spot : m_spots) {
                // The one tail emitter is drawn once per rock by moving its origin to each spot,
                // then set back to the first spot, the aim point's own.
                m_tail->setOrigin(spot);
                m_tail->draw(-1);
            }
            m_tail->setOrigin(m_spots.front());
        }
    }
    if (m_destination)
        m_destination->draw(-1);
    if (gfxDeveloperMode* overlay = gfxRenderer::getDeveloperMode())
        overlay->drawRangeCircle(0, m_target.x, m_target.y, m_radius, kAreaColor, 1.0f, 0.7f);
}
