// The castle (see Castle.h).
#include "game/castle/Castle.h"

#include "Conversions.h"
#include "Platform.h"
#include "TextConversions.h"
#include "Trace.h"
#include "common/GameObjects.h"
#include "common/WellFormedXml.h"
#include "common/gfxAnimation2.h"
#include "effects/Emitter.h"
#include "effects/FloatingTexts.h"
#include "effects/Glow.h"
#include "game/ExplodingManager.h"
#include "game/Game.h"
#include "game/castle/CastleUpgradeLevels.h"
#include "game/castle/Stockade.h"
#include "game/castle/Torch.h"
#include "game/tournament/TournamentResurectDialog.h"
#include "game/towers/TowerBase.h"
#include "game/towers/TowersHierarchy.h"
#include "game/towers/TowersManager.h"
#include "interfaces/IResourceManager.h"
#include "interfaces/IStringManager.h"
#include "missionselector/WorldTypes.h"
#include "system/GameSoundManager.h"
#include "system/GameState.h"
#include "tournament/TournamentManager.h"
#include "ui/DialogsManager.h"
#include "ui/SimpleDialog.h"
#include "ui/guiAnimation.h"
#include "ui/guiUnion.h"
#include "xml/XML.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace
{

// Set through setCastleResurrection; while it is null, no resurrection outside a tournament is
// offered.
iCastleResurrection* s_resurrection = nullptr;

// The castle's picture: the terrain's layout, whose "stockade" child the
// castle builds itself.
class cCastleContainer : public guiUnion
{
  public:
    cCastleContainer() : guiUnion(0) {}

  protected:
    guiObject* createObject(const Engine::cXML* node, const std::string& elementName) override
    {
        // The stockade child is skipped here, because readTerrain builds the castle's own
        // cStockade and adds it under the same name.
        if (elementName == "stockade")
            return nullptr;
        return guiUnion::createObject(node, elementName);
    }
};

template <typename T> T readAttribute(const Engine::cXML& element, const char* name, T value)
{
    // The passed value is the start that fromWString reads the attribute into.
    fromWString(value, element.getAttribute(name));
    return value;
}

// Seconds from the data: never negative, never NaN.
float readSeconds(const Engine::cXML& element, const char* name)
{
    const float seconds = readAttribute(element, name, 0.0f);
    // For example, -2 and NaN both read as 0.
    return std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
}

std::unique_ptr<cFloatingTexts> readTexts(const Engine::cXML& document, const char* name)
{
    const Engine::cXML* element = nullptr;
    // A missing child gives null, and every user of these texts checks for that.
    if (!document.getChild(name, element))
        return nullptr;
    return std::make_unique<cFloatingTexts>(element);
}

gfxAnimation2* animationOf(guiObject* widget)
{
    auto* animation = dynamic_cast<guiAnimation*>(widget);
    return animation != nullptr ? animation->getAnimation() : nullptr;
}

void showFrame(guiObject* widget, int frame)
{
    if (gfxAnimation2* animation = animationOf(widget)) {
        animation->setPlaying(false);
        // The frame is held inside the animation, and an animation without frames shows frame 0.
        animation->setFrame(std::clamp(frame, 0, std::max(animation->getFrameCount() - 1, 0)));
    }
}

bool isTournament()
{
    return g_gameState != nullptr && g_gameState->isTournamentBattle();
}

void playSound(const char* name)
{
    if (g_gameSoundManager != nullptr)
        g_gameSoundManager->play(name, false);
}

} // namespace

void setCastleResurrection(iCastleResurrection* resurrection)
{
    s_resurrection = resurrection;
}

iCastleResurrection* getCastleResurrection()
{
    return s_resurrection;
}

std::unique_ptr<cCastle> createCastle()
{
    // A world type whose castle is a torch gets the cTorch subclass.
    if (getCurrentWorldType().castleIsTorch)
        return std::make_unique<cTorch>();
    return std::make_unique<cCastle>();
}

cCastle::cCastle() : m_glow(std::make_unique<cGlow>(0.5f, 0.9f, 0.5f)) {}

cCastle::~cCastle()
{
    // Closed before the castle goes, because the dialogs' commands call back into it.
    closeOffer();
}

void cCastle::load(float x, float y)
{
    // Every field is reset, so the same castle can be loaded for another battle.
    closeOffer();
    m_maxHealth = kMaxHealth;
    // A tournament battle's castle has the health the tournament service gives.
    const cTournamentManager* tournaments = getTournamentManager();
    if (tournaments != nullptr && g_gameState != nullptr && g_gameState->isTournamentBattle()) {
        // The tournament's health is at least 1: a value of 0 from the service gives 1.
        m_maxHealth = static_cast<float>(std::max(1, tournaments->getCastleHealth()));
        Engine::traceEvent("castle", "tournament health " + std::to_string(int(m_maxHealth)));
    }
    m_health = m_maxHealth;
    m_position = Engine::cVector2(x, y);
    m_resurrectionPending = false;
    m_surrendered = false;
    m_towerOffset = m_shootDelta = m_healthBarOffset = Engine::cVector2();
    m_invulnerability = sCountDown{};
    m_invulnerabilityThird = 0.0f;
    m_repair = sCountDown{};
    m_repairRate = m_repairUnshown = m_repairTick = m_sinceRepairText = 0.0f;
    m_noDamageText.clear();
    m_destruction.reset();
    m_destroying = sCountDown{};
    m_protection = sCountDown{};
    m_meteorRain.clear();
    m_container.reset();
    m_stockade = nullptr;
    m_damageTexts.reset();
    m_repairTexts.reset();
    m_noDamageTexts.reset();
    m_tower.reset();
    const cTowersHierarchy* hierarchy = getTowersHierarchy();
    if (cNode* root =
            hierarchy != nullptr ? hierarchy->getRootNode(cTowerBase::kCastleType) : nullptr)
        m_tower = createTower(cTowerBase::kCastleType, root, nullptr, getCastleTowerLook());
    placeTower();

    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    Engine::cXML* document = resources != nullptr ? resources->getXML(kDescriptionPath) : nullptr;
    // Without the description, the castle keeps its health and tower but has no picture, texts,
    // timers or meteor rain.
    if (document == nullptr) {
        Engine::debugPrint("can't find castles xml");
        return;
    }
    readDescription(*document);
    Engine::releaseXml(document);
}

void cCastle::readDescription(const Engine::cXML& document)
{
    const Engine::cXML* rain = nullptr;
    if (document.getChild("meteor_rain", rain)) {
        Engine::cXML* drop = nullptr;
        // Each child of meteor_rain is one meteor, read until getChildAt finds no more.
        for (unsigned i = 0; rain->getChildAt(i, drop); ++i)
            m_meteorRain.push_back({readAttribute(*drop, "position", Engine::cVector2()),
                                    wideToUtf8(drop->getAttribute("effect_name"))});
    }

    const Engine::cXML* castles = nullptr;
    const Engine::cXML* terrain = nullptr;
    // The picture is the child named after the world type's castle.
    if (!document.getChild("castle", castles))
        Engine::debugPrint("can't find castles xml");
    else if (!castles->getChild(getCurrentWorldType().castle, terrain))
        Engine::debugPrint("(WW) can't find castle for terrain: %s has no castle '%s'.",
                           kDescriptionPath, getCurrentWorldType().castle.c_str());
    else
        readTerrain(*terrain);

    m_damageTexts = readTexts(document, "damage_floating");
    m_repairTexts = readTexts(document, "repair_floating");
    m_noDamageTexts = readTexts(document, "no_damage_floating");
    const Engine::cXML* tick = nullptr;
    if (document.getChild("repair_tick", tick))
        m_repairTick = readSeconds(*tick, "value");
    const Engine::cXML* noDamage = nullptr;
    if (document.getChild("no_damage", noDamage)) {
        m_noDamageText = noDamage->getAttribute("value");
        // The text is translated only when a string manager exists.
        if (Engine::iStringManager* strings = Engine::iStringManager::instance())
            m_noDamageText = strings->translate(m_noDamageText);
    }
    if (m_container)
        m_container->setPosition(m_position);
    placeTower();
}

void cCastle::placeTower()
{
    if (!m_tower)
        return;
    m_tower->setPosition(getTowerPosition());
    // The range offset is shoot_delta, so the gun's targets are sought around that point and not
    // the tower itself.
    m_tower->setRangeOffset(m_shootDelta);
}

void cCastle::readTerrain(const Engine::cXML& terrain)
{
    m_container = std::make_unique<cCastleContainer>();
    m_container->load(&terrain);
    if (gfxAnimation2* castle = animationOf(m_container->getChild("castle")))
        castle->setPlaying(false);
    m_towerOffset = readAttribute(terrain, "tower_position", Engine::cVector2());
    m_shootDelta = readAttribute(terrain, "shoot_delta", Engine::cVector2());
    m_healthBarOffset = readAttribute(terrain, "health_bar_offset", Engine::cVector2());
    const Engine::cXML* stockade = nullptr;
    if (terrain.getChild("stockade", stockade)) {
        // The container is given the stockade, and the castle keeps only a pointer to it, which
        // load clears together with the container.
        m_stockade = new cStockade(m_container->getFreeId(), stockade);
        m_container->addObject(m_stockade, "stockade");
        m_stockade->setPoints(
            static_cast<int>(std::clamp(getCastleUpgradeValue(kStockadeUpgrade), 0.0f, 1e9f)));
    }
    // These timers only get their periods here; setDestroyedLook and startProtection start them.
    m_destroying.init(readSeconds(terrain, "destroying_castle_timer"));
    m_protection.init(readSeconds(terrain, "protected_time"));
    showUpgradeLevels();
    // Nothing is protected or being repaired yet.
    showWidget(m_container->getChild("protected"), false);
}

void cCastle::showUpgradeLevels()
{
    if (!m_container)
        return;
    // Each upgrade's widget shows the bought level as its frame.
    for (int type = 0; type < castleUpgradeCount; ++type) {
        if (guiObject* widget = m_container->getChild(castleUpgradeTypeToString(type)))
            showFrame(widget, getCastleUpgradeDescription(type).boughtLevel);
    }
}

void cCastle::update(float dt)
{
    // An offer pauses the game, so an unpaused game with the offer still pending means nobody
    // answered it.
    if (m_resurrectionPending && g_gameState != nullptr && !g_gameState->isPaused()) {
        // The battle went on without an answer: the castle falls.
        closeOffer();
        m_resurrectionPending = false;
        m_health = 0.0f;
        setDestroyedLook(true);
    }
    // A fallen castle skips all of this; updateWhileStopped still runs its effects and stockade.
    if (m_health <= 0.0f)
        return;
    if (m_container)
        m_container->update(dt);
    m_invulnerability.update(dt);
    if (m_tower)
        m_tower->update(dt, g_gameState == nullptr || !g_gameState->isPaused());
    updateEffects(dt);
    updateRepair(dt);
    updateProtection(dt);
}

void cCastle::updateWhileStopped(float dt)
{
    updateEffects(dt);
    if (m_stockade != nullptr)
        m_stockade->update(dt);
}

void cCastle::updateEffects(float dt)
{
    m_glow->update(dt);
    for (cFloatingTexts* texts : {m_damageTexts.get(), m_repairTexts.get(), m_noDamageTexts.get()})
        if (texts != nullptr)
            texts->update(dt);
    // The destruction emitter is the effects manager's to advance.
    m_destroying.update(dt);
}

void cCastle::draw()
{
    m_glow->begin();
    if (m_container)
        m_container->draw();
    // The gun is hidden while the castle is down or an offer is open.
    if (m_tower && !m_resurrectionPending && m_health > 0.0f) {
        m_tower->drawPlatform();
        m_tower->draw();
    }
    for (cFloatingTexts* texts : {m_damageTexts.get(), m_repairTexts.get(), m_noDamageTexts.get()})
        if (texts != nullptr)
            texts->draw();
    m_glow->end();
    // Drawn after the glow ends, so the destruction effect is not lit by it.
    if (m_destruction)
        m_destruction->draw(-1);
}

void cCastle::takeDamage(float damage)
{
    // Damage that is negative or not finite is ignored before anyone hears of a hit.
    if (!std::isfinite(damage) || damage < 0.0f)
        return;
    if (cGame* game = cGame::get())
        game->onCastleHit();
    // A fallen castle takes no more hits: a declined offer is never made
    // again, and an open one never twice.
    if (m_health <= 0.0f)
        return;
    // The order matters: while invulnerable, the stockade is not worn down, but during protection
    // the stockade still soaks up hits first.
    if (isInvulnerable() || stockadeAbsorbs(damage) || isProtected())
        return;
    showDamageText(damage, getTowerPosition());
    m_health -= damage;
    if (m_health > 0.0f) {
        if (cExplodingManager* effects = getExplodingManager())
            effects->addEmitter("box_hit", &m_position);
        return;
    }
    // In a tournament the health may stay below 0, and isDestroyed waits for surrender instead.
    if (isTournament()) {
        // Down until the player answers the tournament's offer.
        setDestroyedLook(true);
        offerTournamentResurrection();
        return;
    }
    const bool offer = s_resurrection != nullptr && s_resurrection->isResurrectionBought() &&
                       !m_resurrectionPending;
    m_health = 0.0f;
    if (!offer) {
        if (!m_resurrectionPending)
            setDestroyedLook(true);
        return;
    }
    if (cGame* game = cGame::get())
        game->holdBattle();
    m_resurrectionPending = true;
    setDestroyedLook(true);
    offerResurrection();
}

bool cCastle::stockadeAbsorbs(float damage)
{
    // The stockade takes the whole hit or none of it, and its number appears at the stockade,
    // placed relative to the castle.
    if (m_stockade == nullptr || !m_stockade->absorb(damage))
        return false;
    showDamageText(damage, m_stockade->getPosition() + m_position);
    return true;
}

void cCastle::showDamageText(float damage, const Engine::cVector2& position)
{
    // For example, 0.4 damage shows the "no damage" text, 37.8 shows 37, and exactly 0 shows
    // nothing. The number is capped before the int cast.
    if (damage > 0.0f && damage < 1.0f) {
        if (m_noDamageTexts)
            m_noDamageTexts->addText(m_noDamageText, position);
    } else if (damage != 0.0f && m_damageTexts) {
        m_damageTexts->addNumber(static_cast<int>(std::min(damage, 1e9f)), position);
    }
}

void cCastle::setDestroyedLook(bool destroyed)
{
    if (m_container) {
        for (int type = 0; type < castleUpgradeCount; ++type) {
            // When the castle falls, every upgrade widget but the stockade is hidden; the castle
            // shows frame 1 when fallen and 0 when standing.
            if (type != kStockadeUpgrade)
                showWidget(m_container->getChild(castleUpgradeTypeToString(type)), !destroyed);
        }
        showFrame(m_container->getChild("castle"), destroyed ? 1 : 0);
    }
    if (!destroyed)
        return;
    // A stockade never bought shows nothing, not a broken one.
    if (m_stockade != nullptr && getCastleUpgradeDescription(kStockadeUpgrade).boughtLevel >= 1)
        m_stockade->showBroken();
    // Any previous destruction emitter is dropped first; m_destroying restarts, and
    // isDestructionFinished also ends on it.
    m_destruction.reset();
    if (cExplodingManager* effects = getExplodingManager())
        m_destruction.reset(effects->createEmitter("box_exploding", &m_position));
    m_destroying.restart();
}

bool cCastle::isDestroyed() const
{
    // A tournament castle counts as destroyed only after surrender; elsewhere, it counts once
    // fallen with no offer pending.
    if (isTournament())
        return m_surrendered && m_health <= 0.0f;
    return m_health <= 0.0f && !m_resurrectionPending;
}

bool cCastle::isDestructionFinished() const
{
    if (!isDestroyed())
        return false;
    // Finished as soon as the emitter is gone or dead, or the destroying timer has run out,
    // whichever comes first.
    return !m_destruction || !m_destruction->isAlive() || m_destroying.m_remaining <= 0.0f;
}

void cCastle::offerResurrection()
{
    const int price = s_resurrection != nullptr ? s_resurrection->getResurrectionPrice() : 0;
    // Coins are only asked while the bank can sell them; this game has no
    // bank, so a paid resurrection is never offered.
    if (price >= 1) {
        withdrawOffer();
        return;
    }
    m_offer = std::make_unique<cSimpleDialog>(kFreeResurrectionPath);
    if (!m_offer->hasChild("ok")) {
        // Without its dialog nobody could answer the offer: the castle falls
        // instead of leaving the battle paused for good.
        Engine::debugPrint("(WW) %s has no \"ok\": no resurrection is offered.",
                           kFreeResurrectionPath);
        m_offer.reset();
        withdrawOffer();
        return;
    }
    // The commands capture this castle, and closeOffer, which the destructor calls, keeps them
    // from outliving it.
    m_offer->setCommand("ok", [this] { acceptResurrection(); });
    m_offer->setCommand("cancel", [this] { declineResurrection(); });
    m_offer->setCommand("close_btn", [this] { declineResurrection(); });
    m_offer->show();
    Engine::traceEvent("castle", "resurrection offered");
}

void cCastle::offerTournamentResurrection()
{
    // Any earlier offer is closed, so only one dialog is open at a time.
    closeOffer();
    const char* const path = cTournamentResurectDialog::kFileName;
    std::string error;
    Engine::cXML* layout = getWellFormedXml(path, error);
    if (layout != nullptr && getDialogsManager() != nullptr) {
        m_tournamentOffer = std::make_unique<cTournamentResurectDialog>();
        m_tournamentOffer->load(layout);
    }
    Engine::releaseXml(layout);
    // A player who could not decline would hold the battle for good (a
    // missing file reads as an empty layout): the castle gives up at once.
    if (m_tournamentOffer &&
        (m_tournamentOffer->hasChild("cancel") || m_tournamentOffer->hasChild("close"))) {
        Engine::traceEvent("castle", "tournament resurrection offered");
        m_tournamentOffer->show();
        return;
    }
    // The loader has told why a file could not be read; this line says what
    // the castle does about it.
    if (getDialogsManager() != nullptr)
        Engine::debugPrintString(std::string("(WW) ") + path +
                                 " cannot be read or offers no \"cancel\": the fallen castle gives "
                                 "up at once.");
    m_tournamentOffer.reset();
    surrender();
}

void cCastle::standAgain(float health)
{
    // setHealth caps the health at the maximum and ignores values that are not finite; a castle
    // left at 0 or below keeps its fallen look.
    setHealth(health);
    if (m_health <= 0.0f)
        return;
    setDestroyedLook(false);
    Engine::traceEvent("castle", "stands again " + std::to_string(static_cast<int>(m_health)));
}

void cCastle::withdrawOffer()
{
    // The fall paused the battle for an answer that cannot be given: it goes
    // on to its end as after a refusal.
    m_resurrectionPending = false;
    if (cGame* game = cGame::get())
        game->setPaused(false);
}

void cCastle::acceptResurrection()
{
    if (s_resurrection != nullptr)
        s_resurrection->castResurrection();
    playSound("magic_resurection");
    // The dialog is closed before the battle is released.
    closeOffer();
    // Raised, the castle fights on: the battle too, at its speed before the fall.
    if (cGame* game = cGame::get())
        game->releaseBattle();
}

bool cCastle::buyResurrection(int price)
{
    // A negative price or too few coins buys nothing: for example, 50 coins and a price of 30
    // leave 20, saved at once.
    if (g_gameState == nullptr || price < 0 || g_gameState->getCoins() < price)
        return false;
    g_gameState->setCoins(g_gameState->getCoins() - price);
    // Saved at once: quitting now must not give the coins back.
    g_gameState->SaveGame();
    if (s_resurrection != nullptr)
        s_resurrection->countBoughtResurrection();
    acceptResurrection();
    return true;
}

void cCastle::declineResurrection()
{
    Engine::traceEvent("castle", "resurrection declined");
    closeOffer();
    // The health stays at 0, so clearing the flag makes the castle destroyed and lets the battle
    // end.
    m_resurrectionPending = false;
    if (cGame* game = cGame::get())
        game->setPaused(false);
}

void cCastle::closeOffer()
{
    // Closed at once, so no dialogs manager keeps them after they are
    // deleted; a command of the dialog may be running it: the dialog only
    // returns after.
    if (m_offer) {
        std::unique_ptr<cSimpleDialog> offer = std::move(m_offer);
        offer->close(true);
    }
    if (m_tournamentOffer) {
        std::unique_ptr<cTournamentResurectDialog> offer = std::move(m_tournamentOffer);
        offer->close(true);
    }
}

void cCastle::resurrect(float fraction, float seconds)
{
    if (!std::isfinite(fraction) || !std::isfinite(seconds))
        return;
    m_invulnerability.init(std::max(seconds, 0.0f));
    m_invulnerability.restart();
    // The fraction is of the maximum and is added: a maximum of 1000, a health of 0 and a fraction
    // of 0.5 give 500. The result is capped at the maximum.
    m_health = std::min(m_maxHealth, m_health + m_maxHealth * std::max(fraction, 0.0f));
    m_resurrectionPending = false;
    setDestroyedLook(false);
    Engine::traceEvent("castle", "resurrected");
}

void cCastle::startRepair(float rate, float seconds)
{
    if (!std::isfinite(rate) || !std::isfinite(seconds))
        return;
    m_repairRate = rate;
    m_repair.init(std::max(seconds, 0.0f));
    m_repair.restart();
    // The timer runs even when the rate or the duration is zero, but no healing widget is shown
    // then.
    if (rate == 0.0f || seconds == 0.0f || !m_container)
        return;
    std::ostringstream name;
    // The classic locale keeps the widget name the same in every locale: 5 seconds gives
    // "castle_healing_5sec", and 2.5 gives "castle_healing_2.5sec".
    name.imbue(std::locale::classic());
    name << "castle_healing_" << seconds << "sec";
    if (guiObject* widget = m_container->getChild(name.str())) {
        showWidget(widget, true);
        if (gfxAnimation2* animation = animationOf(widget)) {
            animation->setFrame(0);
            animation->setPlaying(true);
        }
    }
}

void cCastle::updateRepair(float dt)
{
    // Once the countdown is over, or update reports it finishing, the healing not yet shown is
    // dropped.
    if (m_repair.m_remaining <= 0.0f || m_repair.update(dt)) {
        m_repairUnshown = 0.0f;
        m_sinceRepairText = 0.0f;
        return;
    }
    const float old = m_health;
    // The rate is a share of the maximum per second: 0.02 × 1000 × 0.1 s heals 2. The max with the
    // old value means a negative rate never lowers the health.
    const float healed = std::min(m_maxHealth, old + m_repairRate * m_maxHealth * dt);
    m_health = std::max(old, healed);
    m_sinceRepairText += dt;
    m_repairUnshown += m_health - old;
    if (m_repairUnshown >= 1.0f && m_sinceRepairText >= m_repairTick) {
        // Only whole points are shown, and the rest carries over: 3.7 unshown shows 3 and keeps
        // 0.7.
        const float whole = std::floor(m_repairUnshown);
        if (m_repairTexts)
            m_repairTexts->addNumber(static_cast<int>(whole), getTowerPosition());
        m_repairUnshown -= whole;
        m_sinceRepairText = 0.0f;
    }
}

void cCastle::startProtection()
{
    // Runs for the protected_time period that readTerrain set.
    m_protection.restart();
    if (m_container)
        showWidget(m_container->getChild("protected"), true);
    playSound("start_castle_protected");
}

void cCastle::updateProtection(float dt)
{
    if (m_protection.m_remaining <= 0.0f)
        return;
    // The shield widget hides on the frame the countdown finishes.
    if (m_protection.update(dt) && m_container)
        showWidget(m_container->getChild("protected"), false);
}

void cCastle::playMeteorRain()
{
    Engine::traceEvent("castle", "meteor rain " + std::to_string(m_meteorRain.size()));
    cExplodingManager* effects = getExplodingManager();
    if (effects == nullptr)
        return;
    for (const sMeteorRain& meteor : m_meteorRain)
        effects->addEmitter(meteor.effectName, &meteor.position);
}

void cCastle::surrender()
{
    m_health = 0.0f;
    // Only the tournament branch of isDestroyed reads this flag.
    m_surrendered = true;
    Engine::traceEvent("castle", "surrendered");
}

void cCastle::setHealth(float health)
{
    if (std::isfinite(health))
        m_health = std::min(health, m_maxHealth);
}

int cCastle::getHealthPercent() const
{
    // Rounded up, so a castle with any health left shows at least 1%: 0.2 of 1000 gives 1.
    return static_cast<int>(std::ceil(m_health * 100.0f / m_maxHealth));
}

void cCastle::saveState(sSavedCastle& out) const
{
    out.health = m_health;
    out.invulnerability = {m_invulnerability.m_period, m_invulnerability.m_remaining,
                           m_invulnerabilityThird};
    out.stockadePoints =
        m_stockade != nullptr ? m_stockade->getSavedPoints() : cStockade::kNoStockadePoints;
}

void cCastle::loadState(const sSavedCastle& in)
{
    // The record was checked for finite numbers; a saved health above the
    // maximum is held to it.
    m_health = std::min(in.health, m_maxHealth);
    m_invulnerability.m_period = in.invulnerability.period;
    m_invulnerability.m_remaining = in.invulnerability.remaining;
    m_invulnerabilityThird = in.invulnerability.third;
    if (m_stockade == nullptr)
        return;
    m_stockade->restorePoints(in.stockadePoints);
    // After the points are restored, the upgrade frames are shown again, and a bought stockade
    // with no points left takes its broken look.
    showUpgradeLevels();
    if (m_stockade->getPoints() <= 0 &&
        getCastleUpgradeDescription(kStockadeUpgrade).boughtLevel >= 1)
        m_stockade->showBroken();
}
