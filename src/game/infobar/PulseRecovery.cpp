// The castle health offer; see PulseRecovery.h.
#include "game/infobar/PulseRecovery.h"

#include "Conversions.h"
#include "Platform.h"
#include "ReportSystem.h"
#include "common/GameObjects.h"
#include "common/GlobalAccessors.h"
#include "effects/Emitter.h"
#include "game/castle/Castle.h"
#include "game/infobar/InfoPanelLogic.h"
#include "game/level/World.h"
#include "interfaces/IResourceManager.h"
#include "system/GameSoundManager.h"
#include "system/GameState.h"
#include "ui/ParticleEffect.h"
#include "ui/guiButton.h"
#include "ui/guiUnion.h"
#include "xml/XML.h"

#include <algorithm>
#include <string>

namespace
{

// Adapts a world that may be null to the level interface: without a world there is no castle,
// never a last wave, and 0 seconds to the last spawn.
class cWorldLevel : public iPulseRecoveryLevel
{
  public:
    explicit cWorldLevel(cWorld* world) : m_world(world) {}
    cCastle* getCastle() override { return m_world != nullptr ? m_world->getCastle() : nullptr; }
    bool isLastWave() override { return m_world != nullptr && m_world->isLastWave(); }
    float getTimeToLastSpawn() override
    {
        return m_world != nullptr ? m_world->getTimeToLastSpawn() : 0.0f;
    }

  private:
    cWorld* m_world;
};

// Sends nothing when there is no report system. Without a key it logs a bare event; with one, the
// event carries that single key and value.
void report(const char* name, const char* key = nullptr, const std::string& value = {})
{
    if (Engine::g_reportSystem == nullptr)
        return;
    if (key == nullptr)
        Engine::g_reportSystem->logEvent(name);
    else
        Engine::g_reportSystem->logEventWithParams(name, key, value.c_str(), nullptr);
}

std::unique_ptr<iPulseRecoveryLevel> worldLevel(cWorld* world)
{
    return std::make_unique<cWorldLevel>(world);
}

} // namespace

// The layout is released once load has read it. worldLevel always returns an object, so m_level is
// never null on this path.
cPulseRecovery::cPulseRecovery(cWorld* world) : m_level(worldLevel(world))
{
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    Engine::cXML* layout = resources != nullptr ? resources->getXML(kFileName) : nullptr;
    load(layout);
    if (layout != nullptr)
        Engine::releaseXml(layout);
    // The castle is fetched once here and used for the offer's whole life.
    m_castle = m_level->getCastle();
    m_lastHealth = currentHealth();
}

cPulseRecovery::cPulseRecovery(std::unique_ptr<iPulseRecoveryLevel> level,
                               const Engine::cXML* layout)
    : m_level(std::move(level))
{
    load(layout);
    // m_level may be null on this path; m_castle is then null too, and update only asks m_level
    // about the last wave when m_castle is set.
    m_castle = m_level != nullptr ? m_level->getCastle() : nullptr;
    // Without a button the price is never written; the health the offer
    // compares with its threshold must still be the castle's, not 0, or the
    // offer would open at once.
    m_lastHealth = currentHealth();
}

cPulseRecovery::~cPulseRecovery() = default;

void cPulseRecovery::setBankOpener(std::function<void(const char* page)> opener)
{
    m_openBank = std::move(opener);
}

void cPulseRecovery::load(const Engine::cXML* layout)
{
    // All delays are reset before the layout check, so a missing layout leaves no timer running.
    m_showDelay.init(0.0f);
    m_endDelay.init(0.0f);
    m_afterBuyDelay.init(0.0f);
    m_leave.init(0.0f);
    if (layout == nullptr) {
        Engine::debugPrint("(WW) %s not found: no castle health offer", kFileName);
        return;
    }
    m_gui = std::make_unique<guiUnion>(1);
    m_gui->load(layout);

    float moveTime = 0.0f, endDelay = 0.0f, afterBuy = 0.0f;
    // The show delay (move_time) is the pause between opening the offer and enabling the button;
    // the end delay is the longest wait for the offer after victory; afterBuy holds victory back
    // after a purchase at the level's end.
    fromWString(m_coef, layout->getAttribute("pulse_recovery_coef"));
    fromWString(m_lastWaveTime, layout->getAttribute("time_end_output_last_wave"));
    fromWString(m_showHealth, layout->getAttribute("count_health_show_btn"));
    fromWString(moveTime, layout->getAttribute("move_time"));
    fromWString(m_finishMoveTime, layout->getAttribute("finish_level_move_time"));
    fromWString(endDelay, layout->getAttribute("delay_time_before_end_level"));
    fromWString(afterBuy, layout->getAttribute("delay_after_using_btn_in_end_level"));
    fromWString(m_leaveLength, layout->getAttribute("length_move"));
    // Health costs coins: a coefficient of 0 would divide by zero when
    // buying, a negative one would pay the player for health.
    if (!(m_coef > 0.0f)) {
        Engine::debugPrint("(WW) %s: pulse_recovery_coef must be above 0; 1 is used", kFileName);
        m_coef = 1.0f;
    }
    m_showDelay.init(moveTime);
    m_endDelay.init(endDelay);
    m_afterBuyDelay.init(afterBuy);

    // The button starts hidden and disabled. Its layout position is the home that the leave
    // animation moves it up from.
    m_button = dynamic_cast<guiButton*>(m_gui->getChild("pulse_recovery_btn_stand"));
    if (m_button != nullptr) {
        m_button->setVisible(false);
        m_button->setEnable(false);
        m_buttonHome = m_button->getPosition();
    }
}

int cPulseRecovery::currentHealth() const
{
    return m_castle != nullptr ? int(m_castle->getHealth()) : 0;
}

int cPulseRecovery::missingHealth() const
{
    if (m_castle == nullptr)
        return 0;
    // Clamped at 0, so a castle above its maximum costs nothing.
    return std::max(0, int(m_castle->getMaxHealth()) - currentHealth());
}

int cPulseRecovery::getFullPrice() const
{
    // Truncated toward zero. For example, 40 missing health at a coefficient of 2.5 costs 100
    // coins, and 7 missing at 1.3 gives 9.1, which becomes 9.
    return int(float(missingHealth()) * m_coef);
}

void cPulseRecovery::playEffect(const char* name)
{
    if (m_gui == nullptr)
        return;
    // A missing child is ignored. Only a particle effect with an emitter is restarted.
    guiObject* child = m_gui->getChild(name);
    if (child == nullptr)
        return;
    child->setVisible(true);
    if (auto* effect = dynamic_cast<cParticleEffect*>(child); effect && effect->getEmitter())
        effect->getEmitter()->restart();
}

void cPulseRecovery::show()
{
    // Repeated calls do nothing, so the effect and the report fire once each time the offer opens.
    if (m_shown)
        return;
    m_shown = true;
    m_showDelay.restart();
    playEffect("pulse_recovery_show");
    report("show_add_health_btn");
}

void cPulseRecovery::refreshPrice()
{
    if (m_castle == nullptr || m_button == nullptr)
        return;
    const int health = currentHealth();
    // The caption is rewritten only when the health has changed or no price has been written yet.
    if (health == m_lastHealth && m_priceWritten)
        return;
    m_button->setCaption(toWString(getFullPrice()), 0);
    m_lastHealth = health;
    m_priceWritten = true;
}

void cPulseRecovery::startLeave()
{
    if (m_button == nullptr || !m_shown)
        return;
    // d is the leave time: the end delay minus the finishing move time. For example, an end delay
    // of 5, a finish time of 1 and a length of 100 give a 4-second leave at 25 units per second.
    const float d = m_endDelay.m_period - m_finishMoveTime;
    // With no time to leave in, the button goes at once rather than at an
    // endless speed.
    m_leaveSpeed = d > 0.0f ? m_leaveLength / d : 0.0f;
    m_leave.init(std::max(d, 0.0f));
    m_leave.restart();
    if (!(d > 0.0f)) {
        m_button->setVisible(false);
        m_button->setEnable(false);
    }
    m_shown = false;
    m_showDelay.restart();
}

void cPulseRecovery::animate(float dt)
{
    // The show delay counts down only while it has time left. Once it expires, an open offer has
    // its button shown and enabled on every frame.
    if (m_showDelay.m_remaining > 0.0f)
        m_showDelay.update(dt);
    if (m_showDelay.m_remaining <= 0.0f && m_shown && m_button != nullptr) {
        m_button->setVisible(true);
        m_button->setEnable(true);
    }
    if (m_leave.m_remaining > 0.0f && m_button != nullptr) {
        const bool over = m_leave.update(dt);
        // Distance travelled so far: elapsed time times speed. For example, a period of 4 with 1
        // second remaining at speed 25 has moved 75, and the button sits 75 above its home.
        const float moved = (m_leave.m_period - std::max(m_leave.m_remaining, 0.0f)) * m_leaveSpeed;
        m_button->setPosition({m_buttonHome.x, m_buttonHome.y - moved});
        if (over) {
            m_button->setVisible(false);
            m_button->setEnable(false);
        }
    }
}

void cPulseRecovery::update(float dt)
{
    if (g_gameState == nullptr)
        return;
    // Timers advance first, so the checks below see this frame's remaining time.
    m_afterBuyDelay.update(dt);
    m_endDelay.update(dt);
    // Once the end delay's remaining time falls to the finishing move time while the offer is
    // open, the button starts leaving.
    if (m_endDelay.m_remaining > 0.0f && m_shown && m_endDelay.m_remaining <= m_finishMoveTime) {
        m_showDelay.setPeriod(m_endDelay.m_remaining);
        startLeave();
    }
    if (m_gui != nullptr) {
        refreshPrice();
        // Any click reported by the union counts as a press of the buy button.
        if (m_gui->update(dt) != 0)
            buyHealth();
    }
    // Opens when health is at or below the threshold, or during the last wave within
    // m_lastWaveTime seconds of its last spawn with the castle damaged. After onLevelWon only that
    // method opens it. m_castle being set implies m_level is set.
    if (!m_shown && !m_levelEnding && m_castle != nullptr) {
        if (currentHealth() <= m_showHealth)
            show();
        else if (m_level->isLastWave() && m_lastWaveTime >= m_level->getTimeToLastSpawn() &&
                 missingHealth() > 0)
            show();
    }
    // A fully healed castle closes the offer at once with the hide effect, without the leave
    // animation.
    if (m_shown && m_castle != nullptr && missingHealth() <= 0 && m_button != nullptr) {
        playEffect("pulse_recovery_hide");
        m_button->setVisible(false);
        m_button->setEnable(false);
        m_shown = false;
        m_showDelay.restart();
    }
    animate(dt);
}

void cPulseRecovery::draw()
{
    if (m_gui != nullptr)
        m_gui->draw();
}

void cPulseRecovery::buyHealth()
{
    report("on_press_health_btn");
    if (g_gameState == nullptr || m_castle == nullptr)
        return;
    const int coins = g_gameState->getCoins();
    // The health the coins can buy, truncated. With fewer coins than one unit costs, this is 0 and
    // the bank opens instead.
    const int affordable = coins > 0 ? int(float(coins) / m_coef) : 0;
    if (affordable <= 0) {
        if (m_openBank) {
            if (cInfoPanelLogic* panel = getInfoPanelLogic())
                panel->startPulse(1);
            m_openBank("buy_page");
        }
        return;
    }
    const int missing = missingHealth();
    const int fullPrice = getFullPrice();
    int healed = missing;
    int paid = fullPrice;
    // Partial purchase: 50 coins at a coefficient of 2.5 with 40 missing give a full price of 100,
    // so the castle heals 20 and the player pays 50.
    if (fullPrice > coins) {
        healed = affordable;
        paid = coins;
    }
    const float maximum = m_castle->getMaxHealth();
    // The castle is healed by a fraction of its maximum; a maximum of 0 skips the heal.
    if (maximum > 0.0f)
        m_castle->resurrect(float(healed) / maximum, 0.0f);
    g_gameState->addCoins(-paid);
    if (g_gameSoundManager != nullptr)
        g_gameSoundManager->play("add_health", false);
    // The game is saved right after the coins change.
    g_gameState->SaveGame();
    report("buy_health", "count_health", "count_health: " + std::to_string(healed));
    // At the level's end, a purchase restarts the after-buy delay, so isEndReady holds victory
    // back for that time.
    if (m_levelEnding)
        m_afterBuyDelay.restart();
}

void cPulseRecovery::onLevelWon()
{
    // Starts the window in which the battle waits for the offer. m_levelEnding is set after show,
    // so show's own triggers in update stop from here on.
    m_endDelay.restart();
    if (missingHealth() > 0 && !m_shown)
        show();
    m_levelEnding = true;
}

bool cPulseRecovery::isEndReady() const
{
    // While the after-buy delay runs, victory waits. Otherwise it is ready once the castle is full
    // or the end delay has run out.
    if (m_afterBuyDelay.m_remaining > 0.0f)
        return false;
    return (m_castle != nullptr && currentHealth() >= int(m_castle->getMaxHealth())) ||
           m_endDelay.m_remaining <= 0.0f;
}
