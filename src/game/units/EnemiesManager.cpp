#include "game/units/EnemiesManager.h"

#include "Platform.h"
#include "common/GameObjects.h"
#include "common/gfxFont.h"
#include "game/BattleCamera.h"
#include "game/ExplodingManager.h"
#include "game/healthbar/HealthBar.h"
#include "game/units/EnemyBattle.h"
#include "game/units/UnitsCatalogue.h"
#include "interfaces/IGraphics.h"
#include "interfaces/IResourceManager.h"
#include "math/Random.h"
#include "ui/guiButtonParticles.h"
#include "xml/XML.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numbers>
#include <span>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{

constexpr float kPi = std::numbers::pi_v<float>;
// Cones at least this wide test the angle itself; narrower ones the chord.
constexpr float kWideCone = 1.3f * kPi / 2.0f;
// The vertical half-axis of every range ellipse, as a share of the radius.
constexpr float kEllipseY = 0.7f;

// The labels' fonts over named enemies.
constexpr const char* kLabelFontsFile = "game/game.xml";
constexpr const char* kNameFont = "enemy_name";
constexpr const char* kTitleFont = "enemy_title";

const char* const kBossEffects[] = {"enemy_boss_cranial", "enemy_boss_boot", "enemy_boss_shield",
                                    "enemy_boss_sword"};

// Inside the ellipse of radius + selfRadius around the centre (vertical
// half-axis kEllipseY of that), which holds nobody when the sum is not above 0.
bool insideEllipse(const Engine::cVector2& centre, float radius, float x, float y, float selfRadius)
{
    const float r = radius + selfRadius;
    if (!(r > 0.0f))
        return false;
    const Engine::cVector2 d = Engine::cVector2(x, y) - centre;
    const float ex = d.x / r;
    const float ey = d.y / (kEllipseY * r);
    return ex * ex + ey * ey <= 1.0f;
}

// What a search reads of the places: x, y and radius side by side.
struct sPlaceAxes {
    const float* x;
    const float* y;
    const float* radius;
};

// The box around the ellipse of one search (wider than any place inside it)
// and the ellipse itself.
struct sSearchArea {
    Engine::cVector2 centre;
    float radius;
    float low;
    float high;
    float left;
    float right;
};

// Writes to out, in list order, the places of one y-sorted run whose y lies
// in [low, high], x in [left, right] and that are inside the ellipse; returns
// the end of what it wrote. out has room for every place of the run.
uint32_t* gatherBand(sPlaceAxes axes, size_t begin, size_t end, const sSearchArea& area,
                     uint32_t* out)
{
    const float low = area.low;
    size_t i = size_t(
        std::partition_point(axes.y + begin, axes.y + end, [low](float y) { return y < low; }) -
        axes.y);
#if defined(__SSE2__)
    // Four places a step: a mask of those within x and inside the ellipse
    // (the same float steps as insideEllipse, lane by lane), and of those
    // within the band; the band ends at the first y above high (or not a
    // number).
    const __m128 leftX = _mm_set1_ps(area.left);
    const __m128 rightX = _mm_set1_ps(area.right);
    const __m128 highY = _mm_set1_ps(area.high);
    const __m128 centreX = _mm_set1_ps(area.centre.x);
    const __m128 centreY = _mm_set1_ps(area.centre.y);
    const __m128 radius = _mm_set1_ps(area.radius);
    const __m128 zero = _mm_setzero_ps();
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 ellipseY = _mm_set1_ps(kEllipseY);
    for (; i + 4 <= end; i += 4) {
        const __m128 x = _mm_loadu_ps(axes.x + i);
        const __m128 y = _mm_loadu_ps(axes.y + i);
        const int band = _mm_movemask_ps(_mm_cmple_ps(y, highY));
        int hits = _mm_movemask_ps(_mm_and_ps(_mm_cmpge_ps(x, leftX), _mm_cmple_ps(x, rightX)));
        const bool ends = band != 0xF;
        if (ends)
            hits &= (1 << std::countr_zero(unsigned(~band & 0xF))) - 1;
        if (hits != 0) {
            const __m128 r = _mm_add_ps(radius, _mm_loadu_ps(axes.radius + i));
            const __m128 ex = _mm_div_ps(_mm_sub_ps(x, centreX), r);
            const __m128 ey = _mm_div_ps(_mm_sub_ps(y, centreY), _mm_mul_ps(ellipseY, r));
            const __m128 sum = _mm_add_ps(_mm_mul_ps(ex, ex), _mm_mul_ps(ey, ey));
            hits &= _mm_movemask_ps(_mm_and_ps(_mm_cmpgt_ps(r, zero), _mm_cmple_ps(sum, one)));
        }
        for (; hits != 0; hits &= hits - 1)
            *out++ = uint32_t(i + size_t(std::countr_zero(unsigned(hits))));
        if (ends)
            return out;
    }
#endif
    for (; i < end && axes.y[i] <= area.high; ++i)
        if (axes.x[i] >= area.left && axes.x[i] <= area.right &&
            insideEllipse(area.centre, area.radius, axes.x[i], axes.y[i], axes.radius[i]))
            *out++ = uint32_t(i);
    return out;
}

float coefficientOf(const std::vector<float>& coefficients, int unitId)
{
    if (coefficients.empty() || unitId < 0)
        return 0.0f;
    // Most tables hold a value for every unit: no division for them.
    const size_t index = size_t(unitId);
    return coefficients[index < coefficients.size() ? index : index % coefficients.size()];
}

} // namespace

cEnemiesManager::cEnemiesManager(iEnemyBattle* battle) : m_battle(battle)
{
    m_freeze.init(0.0f);
    if (battle == nullptr)
        return;
    getUnitsCatalogueObject().loadFile();
    auto* resources = Engine::iResourceManager::instance();
    if (resources == nullptr)
        return;
    m_healthBar = std::make_unique<cHealthBar>();
    Engine::cXML* game = resources->getXML(kLabelFontsFile);
    Engine::cXML* nameFont = nullptr;
    if (game != nullptr && game->getChild(kNameFont, nameFont)) {
        m_nameFont = std::make_unique<gfxFont>(nameFont);
        // The title font sits beside the name font or inside it.
        Engine::cXML* titleFont = nullptr;
        if (game->getChild(kTitleFont, titleFont) || nameFont->getChild(kTitleFont, titleFont)) {
            m_titleFont = std::make_unique<gfxFont>(titleFont);
            m_labelLayout.load(*nameFont, *titleFont);
        }
    }
    // A battle without either font shows no label at all; said here, once,
    // rather than silently at every draw.
    if (m_nameFont == nullptr || m_titleFont == nullptr)
        Engine::debugPrint("(WW) %s has no font '%s': named enemies show no labels",
                           kLabelFontsFile, m_nameFont == nullptr ? kNameFont : kTitleFont);
    // Made with the battle, so a boss's arrival loads no file; each runs only
    // while a boss of its kind is on the field (see followBosses).
    for (size_t i = 0; i < m_bossEffects.size(); ++i) {
        if (g_explodingManager != nullptr)
            m_bossEffects[i].reset(g_explodingManager->createEmitter(kBossEffects[i], nullptr));
        if (m_bossEffects[i])
            m_bossEffects[i]->setActive(false);
    }
    Engine::releaseXml(game);
}

cEnemiesManager::~cEnemiesManager()
{
    clear();
    getUnitsCatalogueObject().releaseDocument();
}

std::unique_ptr<cEnemyBase> cEnemiesManager::createEnemy(int unitId, uint32_t argb)
{
    auto& catalogue = getUnitsCatalogueObject();
    if (catalogue.getDocument() == nullptr)
        catalogue.loadFile();
    const Engine::cXML* unit = catalogue.findUnitElement(unitId);
    if (unit == nullptr || catalogue.getKind(unitId) > kUnitAir)
        return nullptr;
    auto enemy = std::make_unique<cEnemyBase>(tUnitId(unitId), this);
    enemy->loadParameters(unit, argb, &m_prototypes);
    if (m_freeze.m_remaining > 0.0f)
        enemy->setColor(enemy->getRecord().freezeColor);
    return enemy;
}

cEnemyBase* cEnemiesManager::spawnEnemy(int unitId, uint32_t argb, int pathId, float startProgress)
{
    auto enemy = createEnemy(unitId, argb);
    if (enemy == nullptr)
        return nullptr;
    enemy->setPath(m_battle != nullptr ? m_battle->findPath(pathId) : nullptr, startProgress);
    m_queued.push_back(std::move(enemy));
    return m_queued.back().get();
}

void cEnemiesManager::clear()
{
    m_labels.clear();
    m_live.clear();
    m_queued.clear();
    m_airBegin = 0;
    m_places.clear();
    m_sortKeys.clear();
    m_inside.clear();
    resetShootCounters();
}

void cEnemiesManager::tickFreeze(float dt)
{
    if (m_freeze.m_remaining <= 0.0f)
        return;
    if (!m_freeze.update(dt))
        return;
    m_damageFactor = 1.0f;
    m_speedFactor = 1.0f;
    for (const auto& enemy : m_live)
        enemy->setColor(enemy->getOwnColor());
}

void cEnemiesManager::update(float dt)
{
    tickFreeze(dt);
    for (auto& enemy : m_queued)
        m_live.push_back(std::move(enemy));
    m_queued.clear();

    // Troop carriers queue new enemies while this loop runs; they wait for
    // the next update, so the live list is not touched behind the loop. Each
    // enemy's place is noted while its update has it at hand (nothing else
    // moves an enemy), so the sort reads no enemy again.
    m_sortKeys.resize(m_live.size());
    size_t kept = 0;
    std::array<bool, kBossKinds> bosses{};
    for (size_t i = 0; i < m_live.size(); ++i) {
        cEnemyBase& enemy = *m_live[i];
        const int result = enemy.update(dt);
        if (result == cEnemyBase::kRemove || result == cEnemyBase::kNoPath) {
            removeLabelOf(&enemy);
            m_live[i].reset();
            continue;
        }
        if (const int boss = enemy.getBoss(); boss > 0 && boss <= kBossKinds)
            bosses[size_t(boss - 1)] = true;
        const Engine::cVector2 at = enemy.getPosition();
        enemy.setNoted();
        m_sortKeys[kept] = {at.x,
                            at.y,
                            enemy.getSpeed(),
                            enemy.getRemainingPath(),
                            &enemy.getRecord(),
                            &enemy,
                            enemy.getUnitId(),
                            enemy.getUnitKind() == kUnitAir};
        if (kept != i)
            m_live[kept] = std::move(m_live[i]);
        ++kept;
    }
    m_live.resize(kept);
    m_sortKeys.resize(kept);
    sortForDrawing();
    followBosses(bosses);
}

void cEnemiesManager::followBosses(const std::array<bool, kBossKinds>& onField)
{
    // A boss effect nobody draws is not moved either; a boss arriving starts
    // its effect afresh.
    for (size_t i = 0; i < m_bossEffects.size(); ++i) {
        cEmitter* effect = m_bossEffects[i].get();
        if (effect == nullptr || effect->isActive() == onField[i])
            continue;
        if (onField[i])
            effect->restart();
        effect->setActive(onField[i]);
    }
}

void cEnemiesManager::sortForDrawing()
{
    // Painter's order by y; flyers after every ground unit, keeping their own
    // y order. An insertion sort: stable, allocation-free, and close to one
    // pass over a list that was already sorted a step ago. It sorts the
    // places noted in the update, the live list alongside.
    const auto before = [](const sEnemyPlace& a, const sEnemyPlace& b) {
        if (a.air != b.air)
            return b.air;
        return a.y < b.y;
    };
    for (size_t i = 1; i < m_sortKeys.size(); ++i) {
        if (!before(m_sortKeys[i], m_sortKeys[i - 1]))
            continue;
        const sEnemyPlace key = m_sortKeys[i];
        std::unique_ptr<cEnemyBase> moving = std::move(m_live[i]);
        size_t j = i;
        for (; j > 0 && before(key, m_sortKeys[j - 1]); --j) {
            m_sortKeys[j] = m_sortKeys[j - 1];
            m_live[j] = std::move(m_live[j - 1]);
        }
        m_sortKeys[j] = key;
        m_live[j] = std::move(moving);
    }
    m_airBegin = m_sortKeys.size();
    while (m_airBegin > 0 && m_sortKeys[m_airBegin - 1].air)
        --m_airBegin;
    m_places.resize(m_sortKeys.size());
    m_inside.resize(m_sortKeys.size());
    for (size_t i = 0; i < m_sortKeys.size(); ++i) {
        const sEnemyPlace& place = m_sortKeys[i];
        m_places.x[i] = place.x;
        m_places.y[i] = place.y;
        m_places.radius[i] = place.record->selfRadius;
        m_places.speed[i] = place.speed;
        m_places.left[i] = place.left;
        m_places.unit[i] = place.unit;
        m_places.enemy[i] = place.enemy;
    }
}

void cEnemiesManager::refreshPlace(const cEnemyBase& enemy)
{
    // Only tests and tools give a live enemy a new path or speed.
    for (size_t i = 0; i < m_places.size(); ++i)
        if (m_places.enemy[i] == &enemy) {
            m_places.left[i] = enemy.getRemainingPath();
            m_places.speed[i] = enemy.getSpeed();
        }
}

void cEnemiesManager::sPlaceArrays::resize(size_t n)
{
    x.resize(n);
    y.resize(n);
    radius.resize(n);
    speed.resize(n);
    left.resize(n);
    unit.resize(n);
    enemy.resize(n);
}

std::span<const uint32_t> cEnemiesManager::gatherInside(const Engine::cVector2& centre,
                                                        float radius) const
{
    // Nobody outside the box around the widest ellipse can be inside the
    // ellipse; the margins keep the box wider than rounding could make the
    // ellipse test. Each of the two sorted runs (ground, then flyers) is
    // searched for its band of y, so the enemies come in list order.
    const float halfX = radius + getLargestSelfRadius();
    if (!(halfX >= 0.0f))
        return {};
    const float halfY = kEllipseY * halfX;
    const float marginX = 1e-3f * (halfX + std::abs(centre.x)) + 1e-3f;
    const float marginY = 1e-3f * (halfY + std::abs(centre.y)) + 1e-3f;
    const sSearchArea area{centre,
                           radius,
                           centre.y - halfY - marginY,
                           centre.y + halfY + marginY,
                           centre.x - halfX - marginX,
                           centre.x + halfX + marginX};
    const size_t air = std::min(m_airBegin, m_places.size());
    const sPlaceAxes axes{m_places.x.data(), m_places.y.data(), m_places.radius.data()};
    // The sort made room for every place.
    uint32_t* const out = m_inside.data();
    uint32_t* end = gatherBand(axes, 0, air, area, out);
    end = gatherBand(axes, air, m_places.size(), area, end);
    return {out, size_t(end - out)};
}

void cEnemiesManager::removeLabelOf(const cEnemyBase* enemy)
{
    const auto found =
        std::find_if(m_labels.begin(), m_labels.end(),
                     [enemy](const sNameLabel& label) { return label.enemy == enemy; });
    if (found != m_labels.end())
        m_labels.erase(found);
}

void cEnemiesManager::damageInArea(float x, float y, float radius,
                                   const std::vector<float>& coefficients, tEnemyList& out) const
{
    out.clear();
    const Engine::cVector2 centre(x, y);
    for (const uint32_t i : gatherInside(centre, radius)) {
        cEnemyBase& enemy = *m_places.enemy[i];
        if (coefficientOf(coefficients, m_places.unit[i]) > 0.0f && enemy.isAlive())
            out.push_back(&enemy);
    }
}

void cEnemiesManager::damageInCone(float originX, float originY, float aimX, float aimY,
                                   float radius, float angle, tEnemyList& out) const
{
    out.clear();
    const Engine::cVector2 origin(originX, originY);
    const Engine::cVector2 aim = Engine::cVector2(aimX, aimY) - origin;
    for (const uint32_t i : gatherInside(origin, radius)) {
        cEnemyBase& enemy = *m_places.enemy[i];
        const Engine::cVector2 toEnemy = enemy.getPosition() - origin;
        if (angle >= kWideCone) {
            const float between = std::fmod(aim.angle(toEnemy), 2.0f * kPi);
            if (angle >= std::abs(between))
                out.push_back(&enemy);
            continue;
        }
        const float distance = toEnemy.length();
        Engine::cVector2 along = aim;
        along.setLength(distance);
        const float chord = (along - toEnemy).length();
        if (chord <= distance * 2.0f * std::cos((kPi - angle) / 2.0f) + m_places.radius[i])
            out.push_back(&enemy);
    }
}

cEnemyBase* cEnemiesManager::findTargetForGun(const sGunAim& gun, const tEnemyList& excluded,
                                              bool allowSharedTarget) const
{
    cEnemyBase* candidate = nullptr;
    float candidateWeight = 0.0f;
    unsigned candidateLeft = std::numeric_limits<unsigned>::max();
    bool urgentFound = false;
    // The band, the ellipse, the weight and the path left come from the
    // places; the enemy itself is asked whether it lives only when it would
    // become the candidate. Every test only refuses a place, so their order
    // does not change the choice. Without weights no place has one above 0.
    if (!gun.weights.empty()) {
        const float rate = gun.rate;
        for (const uint32_t i : gatherInside(gun.centre, gun.range)) {
            const float weight = coefficientOf(gun.weights, m_places.unit[i]);
            if (weight <= 0.0f)
                continue;
            const int left = m_places.left[i];
            const bool urgent = rate > 0.0f && 3.0f * m_places.speed[i] / rate > float(left);
            if (urgentFound && !urgent)
                continue;
            const unsigned leftCount = unsigned(std::max(left, 0));
            const bool first = urgent && !urgentFound;
            if (!first && !(weight > candidateWeight ||
                            (weight == candidateWeight && leftCount < candidateLeft)))
                continue;
            cEnemyBase* enemy = m_places.enemy[i];
            if (!enemy->isAlive() ||
                std::find(excluded.begin(), excluded.end(), enemy) != excluded.end())
                continue;
            urgentFound = urgentFound || urgent;
            candidate = enemy;
            candidateWeight = weight;
            candidateLeft = leftCount;
        }
    }
    if (candidate != nullptr)
        return candidate;
    if (allowSharedTarget && !excluded.empty())
        return excluded[size_t(Engine::randomRaw()) % excluded.size()];
    return nullptr;
}

bool cEnemiesManager::isEnemyAlive(const cEnemyBase* enemy) const
{
    if (enemy == nullptr)
        return false;
    for (const auto& live : m_live)
        if (live.get() == enemy)
            return enemy->isAlive();
    return false;
}

void cEnemiesManager::killAllAfter(float seconds)
{
    for (const auto& enemy : m_live)
        enemy->setDeathTimer(seconds);
    for (const auto& enemy : m_queued)
        enemy->setDeathTimer(seconds);
}

void cEnemiesManager::freezeAll(float damageFactor, float seconds, float speedFactor)
{
    if (seconds == 0.0f)
        return;
    m_freeze.init(seconds);
    m_freeze.restart();
    m_damageFactor = damageFactor;
    m_speedFactor = speedFactor;
    for (const auto& enemy : m_live)
        enemy->setColor(enemy->getRecord().freezeColor);
}

void cEnemiesManager::addNameLabel(cEnemyBase* enemy, const std::u16string& title,
                                   const std::u16string& name)
{
    m_labels.push_back({enemy, name, title});
}

float cEnemiesManager::getNearestRemainingPath() const
{
    float nearest = 1e18f;
    for (const auto& enemy : m_live)
        nearest = std::min(nearest, float(enemy->getRemainingPath()));
    return nearest;
}

void cEnemiesManager::drawRange(size_t begin, size_t end)
{
    // The effects behind the units and those in front of them go by effect
    // and layer (see cEmitterGroups): drawn unit by unit, the layers of
    // different pictures would take turns and cost draws per unit. One pass
    // over the units gathers both and the bosses, the next draws the units.
    m_bosses.clear();
    for (size_t i = begin; i < end; ++i) {
        const cEnemyBase& enemy = *m_live[i];
        m_effectGroups.add(enemy.getBackEmitter());
        m_frontGroups.add(enemy.getFrontEmitter());
        const int boss = enemy.getBoss();
        if (boss > 0 && size_t(boss) <= m_bossEffects.size() && m_bossEffects[size_t(boss - 1)])
            m_bosses.push_back(&enemy);
    }
    m_effectGroups.draw();
    for (const cEnemyBase* enemy : m_bosses) {
        cEmitter& effect = *m_bossEffects[size_t(enemy->getBoss() - 1)];
        effect.setOrigin(enemy->getPosition());
        effect.draw(-1);
    }
    for (size_t i = begin; i < end; ++i)
        m_live[i]->draw();
    m_frontGroups.draw();
}

void cEnemiesManager::drawGround()
{
    drawRange(0, std::min(m_airBegin, m_live.size()));
}

void cEnemiesManager::drawFlying()
{
    drawRange(std::min(m_airBegin, m_live.size()), m_live.size());
}

void cEnemiesManager::drawBars()
{
    if (m_healthBar != nullptr)
        for (const auto& enemy : m_live)
            m_healthBar->drawEnemy(enemy.get());
    if (m_nameFont == nullptr || m_titleFont == nullptr)
        return;
    if (m_labels.empty())
        return;
    const sLabelView view = labelView();
    for (const sNameLabel& label : m_labels) {
        const sLabelTexts texts{m_nameFont->getTextWidth(label.name, gfxFont::kMeasureText),
                                m_titleFont->getTextWidth(label.title, gfxFont::kMeasureText),
                                m_titleFont->getTextHeight(label.title, gfxFont::kMeasureText)};
        const sNameLabelPlace place =
            placeNameLabel(m_labelLayout, label.enemy->getPosition(), texts, view);
        m_nameFont->drawString(place.name, label.name);
        m_titleFont->drawString(place.title, label.title);
    }
}

sLabelView cEnemiesManager::labelView() const
{
    // Without a screen nothing bounds the labels.
    sLabelView view{-std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                    -std::numeric_limits<float>::max()};
    Engine::iGraphics* graphics = Engine::iGraphics::instance();
    if (graphics == nullptr)
        return view;
    // The labels are drawn on the field, under the battle camera's zoom.
    const Engine::cVector2 topLeft(0.0f, m_labelLayout.screenTop);
    const Engine::cVector2 right(static_cast<float>(graphics->getWidth()), 0.0f);
    const Engine::cVector2 fieldTopLeft =
        battleCameraHolder ? battleCameraHolder->screenToWorld(topLeft) : topLeft;
    const Engine::cVector2 fieldRight =
        battleCameraHolder ? battleCameraHolder->screenToWorld(right) : right;
    view.left = fieldTopLeft.x;
    view.right = fieldRight.x;
    view.top = fieldTopLeft.y;
    return view;
}
