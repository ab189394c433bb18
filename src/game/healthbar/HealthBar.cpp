// The bars over battle units; see HealthBar.h.
#include "game/healthbar/HealthBar.h"

#include "Conversions.h"
#include "Platform.h"
#include "game/units/EnemyBase.h"
#include "interfaces/IResourceManager.h"
#include "xml/XML.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{

// Tints for the tower health bar, chosen by towerBarColor.
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kOrange = 0xFFFF7D32u;
constexpr uint32_t kRed = 0xFFFF0000u;

// A null node leaves the vector as it was.
void readVector(const Engine::cXML* node, const char* name, Engine::cVector2& out)
{
    if (node != nullptr)
        fromWString(out, node->getAttribute(name));
}

// Null when the child is missing, so a bar pair without both sprites counts as not loaded.
std::unique_ptr<gfxSprite> spriteOf(const Engine::cXML* node, const char* name)
{
    const Engine::cXML* child = childOf(node, name);
    return child != nullptr ? std::make_unique<gfxSprite>(child) : nullptr;
}

// A half sine wave over one beat. With maxScale 2 and beatTime 0.08, u = 0 gives 1, u = 0.04 gives
// 2 and u = 0.08 gives 1 again.
float beatScale(float u, float beatTime, float maxScale)
{
    return std::sin(std::numbers::pi_v<float> * u / beatTime) * (maxScale - 1.0f) + 1.0f;
}

} // namespace

void sBarPair::load(const Engine::cXML* element)
{
    back = spriteOf(element, "bar_back");
    fore = spriteOf(element, "bar_fore");
    // drawBar crops a copy of this rectangle, so it keeps the full width for every later draw.
    if (fore != nullptr)
        fore->getRect(fullRect);
}

float sHeartbeat::scaleAt(int state, float t) const
{
    switch (state) {
    case cHealthBar::kBadlyHurt:
        // A beat time of 0 or below has no beat to show; the heart stands still.
        if (beatTime <= 0.0f)
            return 1.0f;
        return beatScale(std::fmod(t, beatTime), beatTime, maxScale);
    case cHealthBar::kHalfHurt: {
        if (beatTime <= 0.0f || pause + beatTime <= 0.0f)
            return 1.0f;
        // The cycle is the pause, then one beat. With pause 3 and beat 0.08, t = 3.04 gives u =
        // 0.04, the top of the beat, while t = 1 gives u = -2, which shows no beat.
        const float u = std::fmod(t, pause + beatTime) - pause;
        return u > 0.0f ? beatScale(u, beatTime, maxScale) : 1.0f;
    }
    case cHealthBar::kSlightlyHurt:
        return 1.0f;
    // kWhole and kDead show no heart.
    default:
        return 0.0f;
    }
}

cHealthBar::cHealthBar()
{
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    Engine::cXML* document = resources != nullptr ? resources->getXML(kFileName) : nullptr;
    if (document == nullptr)
        Engine::debugPrint("(WW) %s not found: no unit bars", kFileName);
    // load returns at once on null, so every sprite stays empty and each draw is skipped.
    load(document);
    if (document != nullptr)
        Engine::releaseXml(document);
}

cHealthBar::cHealthBar(const Engine::cXML* document)
{
    load(document);
}

cHealthBar::~cHealthBar() = default;

// Each section is optional: a missing child leaves its bar unloaded (drawBar skips it) and its
// offset at the default. The heart sprite is built from the heartbeat element itself.
void cHealthBar::load(const Engine::cXML* document)
{
    if (document == nullptr)
        return;
    m_enemy.load(childOf(document, "enemy"));

    const Engine::cXML* tower = childOf(document, "tower");
    m_tower.load(tower);
    m_upgradeIcon = spriteOf(tower, "icon_upgrade");
    readVector(tower, "icon_rank_delta", m_rankIconDelta);
    readVector(tower, "health_delta", m_healthDelta);

    const Engine::cXML* experience = childOf(document, "experience");
    m_experience.load(experience);
    readVector(experience, "experience_delta", m_experienceDelta);
    const Engine::cXML* experienceMax = childOf(document, "experience_max");
    m_experienceMax.load(experienceMax);
    readVector(experienceMax, "experience_delta", m_experienceMaxDelta);

    const Engine::cXML* fireSpeed = childOf(document, "fire_speed");
    m_fireSpeed.load(fireSpeed);
    readVector(fireSpeed, "delta", m_fireSpeedDelta);

    if (const Engine::cXML* heart = childOf(document, "heartbeat")) {
        fromWString(m_heartbeat.pause, heart->getAttribute("time_betwean_beating_when_bad"));
        fromWString(m_heartbeat.beatTime, heart->getAttribute("beat_time"));
        fromWString(m_heartbeat.maxScale, heart->getAttribute("max_scale"));
        m_heartbeat.heart = std::make_unique<gfxSprite>(heart);
    }
}

int cHealthBar::healthPercent(float health, float maxHealth)
{
    // Written as a negation so that a NaN maximum also counts as no bar.
    if (!(maxHealth > 0.0f))
        return 100;
    // The ceiling keeps a unit with any health off the dead state: 0.3 of 100 gives 1, badly hurt.
    // 49.5 of 100 gives 50.
    const float percent = std::ceil(health * 100.0f / maxHealth);
    // The clamp keeps the float inside int range before the conversion.
    return int(std::clamp(percent, -1.0e6f, 1.0e6f));
}

cHealthBar::eHealthState cHealthBar::towerHealthState(int percent)
{
    // The bands are 100 and up whole, 71 to 99 slightly hurt, 32 to 70 half hurt, 1 to 31 badly
    // hurt, and 0 or below dead.
    if (percent >= 100)
        return kWhole;
    if (percent >= 71)
        return kSlightlyHurt;
    if (percent >= 32)
        return kHalfHurt;
    // 31 sits between the badly and the half hurt; it beats with the badly hurt.
    if (percent >= 1)
        return kBadlyHurt;
    return kDead;
}

uint32_t cHealthBar::towerBarColor(eHealthState state)
{
    switch (state) {
    case kSlightlyHurt:
    case kWhole:
        return kGreen;
    case kHalfHurt:
        return kOrange;
    // Badly hurt and dead are both red.
    default:
        return kRed;
    }
}

void cHealthBar::drawBar(sBarPair& bar, const Engine::cVector2& point, float fraction)
{
    if (!bar.isLoaded())
        return;
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    // The bar is centred on half the back sprite's drawn width and snapped up to whole pixels.
    // With a width of 40 and point.x 100.3, x = ceil(80.3) = 81.
    const int half = bar.back->drawnWidth() / 2;
    const float x = std::ceil(point.x - float(half));
    const float y = std::ceil(point.y);
    bar.back->drawAt(x, y);
    sSpriteRect rect = bar.fullRect;
    // The fore sprite keeps its origin and loses width on the right: a full width of 40 at 0.25
    // draws 10.
    rect.width *= fraction;
    bar.fore->setRect(rect);
    bar.fore->drawAt(x, y);
}

void cHealthBar::drawEnemy(const cEnemyBase* enemy)
{
    // Most of a crowd is whole: no division for them (their percent is 100
    // or, for a maximum of 0 or below, no bar either), and their health is
    // all that is read of them.
    if (enemy == nullptr || enemy->getHealth() >= enemy->getMaxHealth() || !enemy->isAlive())
        return;
    const int percent = healthPercent(enemy->getHealth(), enemy->getMaxHealth());
    // A loss under one percent still rounds up to 100: 99.5 of 100 gives 100, and no bar is drawn.
    if (percent >= 100)
        return;
    drawBar(m_enemy, enemy->getPosition() + enemy->getRecord().healthDelta,
            float(percent) / 100.0f);
}

void cHealthBar::drawTower(const sTowerBars& tower, bool showExperience)
{
    const Engine::cVector2& at = tower.position;
    if (tower.rankIcon != nullptr)
        tower.rankIcon->draw(at.x + m_rankIconDelta.x, at.y + m_rankIconDelta.y, 0.0f, 1.0f, 1.0f);
    if (tower.readyForUpgrade && m_upgradeIcon != nullptr)
        m_upgradeIcon->drawAt(at.x, at.y);

    const eHealthState state = towerHealthState(tower.healthPercent);
    // The health bar shows only for a hurt tower that has a repair cost. The tint is set on every
    // draw because one fore sprite serves every tower.
    if (tower.repairCost > 0 && tower.healthPercent < 100 && m_tower.isLoaded()) {
        m_tower.fore->setColor(towerBarColor(state));
        drawBar(m_tower, at + m_healthDelta, float(tower.healthPercent) / 100.0f);
    }

    // The heart is drawn for the badly, half and slightly hurt states; whole and dead give scale
    // 0.
    const float scale = m_heartbeat.scaleAt(state, tower.lifetime);
    if (scale > 0.0f && m_heartbeat.heart != nullptr)
        m_heartbeat.heart->draw(at.x, at.y, 0.0f, scale, scale);
    if (tower.showReload)
        drawFireSpeed(at, tower.reloadFraction);

    if (!showExperience)
        return;
    if (tower.fullyUpgraded) {
        drawBar(m_experienceMax, at + m_experienceMaxDelta, 1.0f);
        return;
    }
    const float span = tower.upperThreshold - tower.lowerThreshold;
    // Equal thresholds leave nothing to fill: the bar shows full.
    const float fraction =
        span > 0.0f ? std::min(tower.experience - tower.lowerThreshold, span) / span : 1.0f;
    drawBar(m_experience, at + m_experienceDelta, fraction);
}

void cHealthBar::drawFireSpeed(const Engine::cVector2& point, float fraction)
{
    drawBar(m_fireSpeed, point + m_fireSpeedDelta, fraction);
}
