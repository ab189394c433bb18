// The magic panel's logic (see MagicPanelLogic.h).
#include "game/magic/MagicPanelLogic.h"

#include "Platform.h"
#include "Trace.h"
#include "common/AppSettings.h"
#include "common/GlobalAccessors.h"
#include "common/PointerInput.h"
#include "events/AchievementRules.h"
#include "game/castle/Castle.h"
#include "game/magic/MagicAttributes.h"
#include "game/magic/MagicBattle.h"
#include "game/magic/Meteor.h"
#include "game/units/EnemiesManager.h"
#include "help/Tutorial.h"
#include "help/TutorialKinds.h"
#include "help/TutorialManager.h"
#include "system/GameState.h"
#include "system/GameStateKeys.h"
#include "ui/RadialProgressBar.h"
#include "ui/ToolTip.h"
#include "ui/guiButton.h"
#include "ui/guiInput.h"
#include "ui/guiText.h"
#include "xml/XML.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// save and restore index both arrays by spell type, so the two counts must match.
static_assert(kSavedSpellCount == kMagicTypeCount, "the battle save holds one slot per spell");

namespace
{

// "show_tool_tip_for_magic_%d": 0 until the spell was first cast.
constexpr int kToolTipForMagicKey = 41;
constexpr int kMeteorTip = 8;
constexpr int kResurrectionTip = 9;

// The shake was tuned at 60 frames a second; its sway is that of a frame of
// this length, whatever the real frames are.
constexpr float kShakeFrame = 1.0f / 60.0f;
// Within this of its target the button's angle snaps to it; farther it turns
// by kShakeTurn in each kShakeFrame.
constexpr float kShakeSnap = 0.05f;
// At dt = 1/30 the button turns 0.015 x 2 = 0.03 per frame, so its turning speed does not depend
// on the frame rate.
constexpr float kShakeTurn = 0.015f;

// The enemies' path distance is scaled by this before the hint distances.
constexpr float kPathToDistance = 0.52f;

// The order follows the spell types: handleCommand turns a button name into a type by its position
// here.
constexpr std::array<const char*, kMagicTypeCount> kButtonNames = {"meteor", "resurrection",
                                                                   "freeze", "repair"};

// Reads into a copy, so the default survives a missing key or a non-finite value.
void readFloat(const Engine::cXML* panel, const char* key, float& value)
{
    float read = value;
    if (magicxml::read(panel, key, read) && std::isfinite(read))
        value = read;
}

// The looks a spell's button is switched to beside its own (group 0): every
// spell cools, the meteor shows it is aimed, and the resurrection's ready look
// is group 2 while its cooldown is over.
bool usesArmedState(int type)
{
    // Only meteor and resurrection are checked for an armed group in reportMissingStates.
    return type == kMagicMeteor || type == kMagicResurrection;
}

// Says once, at attach, which look the layout leaves out; the button then
// keeps its previous look in that state.
void reportMissingStates(const guiButton& button, const char* name, int type)
{
    // Cooling is checked for every spell; the armed group is skipped for freeze and repair.
    for (const int state : {cMagicPanelLogic::kCoolingState, cMagicPanelLogic::kArmedState}) {
        if (state == cMagicPanelLogic::kArmedState && !usesArmedState(type))
            continue;
        if (button.getGroups().count(state) == 0)
            Engine::debugPrint("(WW) %s: the spell button '%s' has no state group %d; it keeps "
                               "its look there",
                               kMagicDescriptionPath, name, state);
    }
}

bool isPaused()
{
    // Without a game state, cooldowns and hints run as if unpaused.
    return g_gameState != nullptr && g_gameState->isPaused();
}

// The spell's effect table at the player's level.
float spellValue(int type, int table)
{
    const sMagicDescription* spell = getMagicDescription(type);
    // A spell with no description contributes 0 to every effect.
    return spell != nullptr ? spell->getEffect(table) : 0.0f;
}

// The vertical sway after t seconds of shaking: the sum of cos(t s) m dt
// over the frames, taken whole so that it does not depend on their length.
float swayOffset(const cMagicPanelLogic::sShake& shake, float t)
{
    // Near zero speed, sin(t s)/s tends to t, so this branch avoids dividing by zero. Example:
    // magnitude 2, speed 3, t 0.5 gives 2 x sin(1.5) / 3 ≈ 0.665.
    if (std::fabs(shake.speed) < 1e-6f)
        return shake.magnitude * t;
    return shake.magnitude * std::sin(t * shake.speed) / shake.speed;
}

} // namespace

cMagicPanelLogic::cMagicPanelLogic(const Engine::cXML* panel, iMagicBattle* battle)
    : m_battle(battle)
{
    // Each slot learns its type before the early return, so slots are typed even without a panel
    // element.
    for (int type = 0; type < kMagicTypeCount; ++type)
        slot(type).type = type;
    if (panel == nullptr)
        return;
    m_cooldownEffect = magicxml::text(panel, "cooldown_effect");
    m_cooldownSound = magicxml::text(panel, "cooldown_sound");
    readFloat(panel, "LightShakeSpeed", m_light.speed);
    readFloat(panel, "LightShakeMagnitude", m_light.magnitude);
    readFloat(panel, "LightRotateSpeed", m_light.rotateSpeed);
    readFloat(panel, "LightShakeAngle", m_light.angle);
    readFloat(panel, "HardShakeSpeed", m_hard.speed);
    readFloat(panel, "HardShakeMagnitude", m_hard.magnitude);
    readFloat(panel, "HardShakeAngle", m_hard.angle);
    readFloat(panel, "HardRotateSpeed", m_hard.rotateSpeed);
    // These counts are read straight into the members, without the finite check readFloat applies.
    magicxml::read(panel, "DamagedTowersToStartHelp", m_damagedTowersForHint);
    magicxml::read(panel, "HeavilyDamagedTowersToStartHelp", m_heavilyDamagedTowersForHint);
    readFloat(panel, "HeavyDamage", m_heavyDamage);
    readFloat(panel, "PathForStartHelp", m_pathHintDistance);
    readFloat(panel, "CriticalPathForStartHelp", m_criticalPathHintDistance);
}

namespace
{
// Handed to cMagicTutorial as its query for whether a spell may be taught.
bool isSpellOpen(int spell)
{
    const sMagicDescription* description = getMagicDescription(spell);
    return description != nullptr && description->isUnlocked();
}
} // namespace

void cMagicPanelLogic::requestMagicTutorials()
{
    // The query is set before the manager check, so it is in place even when no manager exists.
    cMagicTutorial::setSpellUnlockedQuery(&isSpellOpen);
    cTutorialManager* tutorials = getTutorialManager();
    if (tutorials == nullptr)
        return;
    for (const int id : {28, 26, 27, 29}) {
        const bool running = tutorials->findTutorial(id) != nullptr;
        const std::shared_ptr<cTutorial> lesson = tutorials->getTutorial(id);
        // Unknown lessons and lessons already running are skipped; a fetched lesson that cannot
        // start is released again.
        if (!lesson || running)
            continue;
        if (!lesson->canStart())
            tutorials->releaseTutorial(id);
        else
            Engine::traceEvent("tutorial", "start " + lesson->getName());
    }
}

cMagicPanelLogic::~cMagicPanelLogic() = default;

iMagicBattle& cMagicPanelLogic::battle() const
{
    // With no battle given at construction, the running battle is used on every call.
    return m_battle != nullptr ? *m_battle : battleForSpells();
}

void cMagicPanelLogic::attach(cConfigurableGuiUnion* owner, bool fromOwner)
{
    cCommandHandler::attach(owner, fromOwner);
    // With a null owner every widget pointer stays null; the logic still counts cooldowns but
    // shows nothing.
    m_activeMagic = owner != nullptr ? owner->getChild("active_magic") : nullptr;
    for (int type = 0; type < kMagicTypeCount; ++type) {
        sMagicSlot& s = slot(type);
        const std::string name = kButtonNames[static_cast<size_t>(type)];
        // Each spell's widgets are found by name: the button itself, its frame as "<name>_other",
        // and the frame's "progress" child, which is looked up only when the frame is a guiUnion.
        s.button = owner != nullptr ? dynamic_cast<guiButton*>(owner->getChild(name)) : nullptr;
        s.frame = owner != nullptr ? owner->getChild(name + "_other") : nullptr;
        auto* frame = dynamic_cast<guiUnion*>(s.frame);
        s.progress = frame != nullptr
                         ? dynamic_cast<cRadialProgressBar*>(frame->getChild("progress"))
                         : nullptr;
        // These home positions are the anchors that shakeButton offsets from and restoreSlotLayout
        // returns to.
        if (s.frame != nullptr)
            s.frameHome = s.frame->getPosition();
        if (s.button != nullptr) {
            s.buttonHome = s.button->getPosition();
            reportMissingStates(*s.button, name.c_str(), type);
        }
        // Clears any shake or angle left from before the attach, at the newly recorded homes.
        restoreSlotLayout(s);
    }
    reset();
}

void cMagicPanelLogic::reset()
{
    // The levels may have changed since the last mission (a new profile, the shop).
    refreshMagicLevels();
    // A new start says nothing of the spell that was aimed: every ready
    // effect comes with the first frame.
    disarm(false);
    for (int type = 0; type < kMagicTypeCount; ++type) {
        sMagicSlot& s = slot(type);
        const sMagicDescription* spell = getMagicDescription(type);
        // A negative cooldown is held at 0, so such a spell never cools.
        s.cooldown.init(std::max(spell->getCooldown(), 0.0f));
        s.third = 0.0f;
        s.resetCount = 0;
        // Marks the slot ready without effect or sound; the effect is deferred to the first frame
        // by the flag below.
        finishCooldown(s, true, false, false);
        m_readyEffectDue[static_cast<size_t>(type)] = true;
        s.unlocked = spell->isUnlocked();
        if (s.frame != nullptr) {
            s.frame->setVisible(s.unlocked);
            s.frame->setEnable(s.unlocked);
        }
        if (s.button != nullptr) {
            s.button->setEnable(s.unlocked);
            // An open resurrection's ready look is its armed state, the same look
            // updateResurrectionButton gives it when it is not cooling.
            s.button->setState(s.unlocked && type == kMagicResurrection ? kArmedState
                                                                        : kReadyState);
        }
    }
    // Damage seen in an earlier battle does not carry over into the repair hint.
    m_damaged.clear();
    m_heavilyDamaged.clear();
}

void cMagicPanelLogic::handleCommand(const std::string& childName)
{
    const auto named = std::find(kButtonNames.begin(), kButtonNames.end(), childName);
    // Presses on other children, and all presses while the panel is disabled, are ignored.
    if (named == kButtonNames.end() || !m_enabled)
        return;
    const int type = static_cast<int>(named - kButtonNames.begin());
    sMagicSlot& s = slot(type);
    // A press on a cooling spell does nothing.
    if (s.cooldown.m_remaining > 0.0f)
        return;
    switch (type) {
    case kMagicMeteor:
        // The meteor's tip is offered on every press, including the one that puts it away; the
        // resurrection's tip is offered only when arming.
        showFirstUseTip(type, kMeteorTip);
        if (m_armed == kMagicMeteor)
            disarm();
        else
            armMeteor();
        break;
    case kMagicResurrection:
        if (m_armed == kMagicResurrection) {
            disarm();
        } else {
            showFirstUseTip(type, kResurrectionTip);
            armResurrection();
        }
        break;
    // Freeze and repair need no target and take effect at once.
    default:
        castNow(type);
        break;
    }
    // Any accepted press stops the pressed button's shake.
    restoreSlotLayout(s);
}

void cMagicPanelLogic::armMeteor()
{
    // Another aimed spell gives way.
    if (m_armed == kMagicResurrection)
        disarm();
    m_armed = kMagicMeteor;
    Engine::traceEvent("magic", "arm meteor");
    sMagicSlot& s = slot(kMagicMeteor);
    if (s.button != nullptr)
        s.button->setState(kArmedState);
    if (m_activeMagic != nullptr) {
        m_activeMagic->setVisible(true);
        m_activeMagic->setEnable(true);
        // The marker is moved onto the aimed spell's button.
        if (s.button != nullptr)
            m_activeMagic->setPosition(s.button->getPosition());
    }
}

void cMagicPanelLogic::armResurrection()
{
    if (m_armed == kMagicMeteor)
        disarm();
    sMagicSlot& s = slot(kMagicResurrection);
    if (m_activeMagic != nullptr) {
        m_activeMagic->setVisible(true);
        m_activeMagic->setEnable(true);
        if (s.button != nullptr)
            m_activeMagic->setPosition(s.button->getPosition());
    }
    // Puts the towers into magic mode while the resurrection is aimed; disarm and castAt turn it
    // off.
    if (iMagicTowers* towers = battle().getTowers())
        towers->setMagicMode(true);
    m_armed = kMagicResurrection;
    Engine::traceEvent("magic", "arm resurrection");
}

void cMagicPanelLogic::disarm(bool announce)
{
    // Put away, an aimed spell is ready again, and says so.
    if (m_armed == kMagicMeteor) {
        // The meteor was ready when it was armed, so this only restores its ready look, with the
        // effect and sound only when announced.
        finishCooldown(slot(kMagicMeteor), true, announce, announce);
    } else if (m_armed == kMagicResurrection) {
        if (iMagicTowers* towers = battle().getTowers())
            towers->setMagicMode(false);
        // Its button keeps its look: the panel's update gives it.
        if (announce) {
            showReadyEffect(slot(kMagicResurrection));
            if (!m_cooldownSound.empty())
                playSound(m_cooldownSound);
        }
    }
    // Cleared in every branch, even when nothing was armed.
    m_armed = kNone;
    if (m_activeMagic != nullptr) {
        m_activeMagic->setVisible(false);
        m_activeMagic->setEnable(false);
    }
}

void cMagicPanelLogic::castNow(int type)
{
    sMagicSlot& s = slot(type);
    // The cooldown starts before the effect is applied; the cooling look shows a full progress
    // ring.
    s.cooldown.restart();
    showCooling(s);
    Engine::traceEvent("magic", "cast " + magicTypeToString(type));
    // Only freeze and repair reach this method from handleCommand; any type other than freeze
    // takes the repair branch.
    if (type == kMagicFreeze) {
        // slow_coefficient, time, damage
        if (cEnemiesManager* enemies = battle().getEnemies())
            enemies->freezeAll(spellValue(type, 2), spellValue(type, 1), spellValue(type, 0));
        playSound("magic_freeze");
    } else {
        // repair_time, castle_health_repair, tower_health_repair
        const float seconds = spellValue(type, 0);
        if (iMagicTowers* towers = battle().getTowers())
            towers->startHealing(spellValue(type, 2), seconds);
        if (cCastle* castle = battle().getCastle())
            castle->startRepair(spellValue(type, 1), seconds);
        playSound("magic_repair");
    }
    countMagicUsage(type);
    requestCooldownLesson();
}

void cMagicPanelLogic::requestCooldownLesson()
{
    if (cTutorialManager* tutorials = getTutorialManager())
        tutorials->getTutorial(kCooldownLesson);
}

void cMagicPanelLogic::update(float dt)
{
    Engine::cVector2 screen;
    const bool pressed = isInputDownUnconsumed(0, &screen);
    // Only a fresh press that nothing else consumed, made while a spell is armed, can cast; the
    // press is consumed only when a cast happens.
    if (pressed && hasInputChanged(0) && m_armed != kNone) {
        if (castAt(battle().screenToField(screen)))
            consumeInput(0);
    }
    updateCooldowns(dt);
    // Runs after the cooldowns so that an effect deferred by showReadyEffect this frame is tried
    // again in the same frame.
    showDueReadyEffects();
}

void cMagicPanelLogic::showDueReadyEffects()
{
    // A closed spell's button shows no ready effect: it cannot be cast. A
    // ready resurrection with nothing to raise shows it once it has.
    for (int type = 0; type < kMagicTypeCount; ++type) {
        bool& due = m_readyEffectDue[static_cast<size_t>(type)];
        const sMagicSlot& s = slot(type);
        if (!due)
            continue;
        due = false;
        // When the button is not usable, showReadyEffect raises the flag again. An open
        // resurrection with nothing to raise is therefore retried every frame until a target
        // appears.
        if (s.unlocked && s.cooldown.m_remaining <= 0.0f)
            showReadyEffect(s);
    }
}

bool cMagicPanelLogic::isUsable(const sMagicSlot& s) const
{
    if (!s.unlocked)
        return false;
    if (s.type != kMagicResurrection)
        return true;
    const iMagicTowers* towers = battle().getTowers();
    const cCastle* castle = battle().getCastle();
    // A resurrection is usable only when the castle is down or some tower lies in ruins.
    return (castle != nullptr && castle->isDestroyed()) ||
           (towers != nullptr && towers->hasRuins());
}

bool cMagicPanelLogic::castAt(const Engine::cVector2& field)
{
    // With nothing armed, the last branch returns false and no cooldown starts.
    const int type = m_armed;
    if (type == kMagicResurrection) {
        cCastle* castle = battle().getCastle();
        // The castle comes first: while it is down, the press raises the castle and leaves any
        // ruins as they are.
        if (castle != nullptr && castle->isDestroyed()) {
            resurrectCastle();
        } else {
            // tower_health_percent, immortal_time
            float reach =
                getAppSettingFloat("tower_selection_area_radius", kDefaultResurrectionReach);
            // The negated test also rejects NaN, so any non-positive or non-finite setting falls
            // back to the default reach.
            if (!(reach > 0.0f) || !std::isfinite(reach))
                reach = kDefaultResurrectionReach;
            // A press away from every ruin revives nothing; the spell is
            // spent all the same.
            if (iMagicTowers* towers = battle().getTowers())
                towers->resurrectRuinNear(field, reach, spellValue(type, 0) / 100.0f,
                                          spellValue(type, 2));
        }
        // Magic mode ends whichever target was raised.
        if (iMagicTowers* towers = battle().getTowers())
            towers->setMagicMode(false);
        playSound("magic_resurection");
    } else if (type == kMagicMeteor) {
        // makeMeteor may return nothing; the cast still counts and the cooldown still starts.
        if (std::unique_ptr<cMeteor> meteor = battle().makeMeteor(field))
            battle().addMeteor(std::move(meteor));
        // The meteor's hint asked for this cast: it has done its work.
        if (getToolTip() != nullptr)
            getToolTip()->closeTip(kMeteorTip);
    } else {
        return false;
    }
    // Setting the first-use flag stops showFirstUseTip from offering this spell's tip again.
    noteSpellCast(type);
    Engine::traceEvent("magic", "cast " + magicTypeToString(type));
    sMagicSlot& s = slot(type);
    s.cooldown.restart();
    showCooling(s);
    countMagicUsage(type);
    requestCooldownLesson();
    restoreSlotLayout(s);
    // The arm is cleared by hand rather than through disarm: disarm would call finishCooldown on
    // the meteor and wipe the cooldown that was just started.
    m_armed = kNone;
    if (m_activeMagic != nullptr) {
        m_activeMagic->setVisible(false);
        m_activeMagic->setEnable(false);
    }
    return true;
}

void cMagicPanelLogic::resurrectCastle()
{
    // castle_health_percent, immortal_time
    if (cCastle* castle = battle().getCastle())
        castle->resurrect(spellValue(kMagicResurrection, 1) / 100.0f,
                          spellValue(kMagicResurrection, 2));
}

void cMagicPanelLogic::updateCooldowns(float dt)
{
    // While paused, cooldowns do not advance, but the progress bars and the resurrection button
    // are still refreshed.
    const float step = isPaused() ? 0.0f : dt;
    for (sMagicSlot& s : m_slots) {
        // Ready slots are not ticked at all.
        if (s.cooldown.m_remaining <= 0.0f)
            continue;
        s.cooldown.update(step);
        if (s.cooldown.m_remaining <= 0.0f) {
            // A cooldown that crosses zero this frame announces itself with the effect and the
            // sound.
            finishCooldown(s, true, true, true);
            Engine::traceEvent("magic", "ready " + magicTypeToString(s.type));
        } else if (s.progress != nullptr && s.cooldown.m_period > 0.0f)
            s.progress->setProgress(s.cooldown.m_remaining / s.cooldown.m_period);
    }
    // The resurrection button is re-evaluated every frame, because its targets change without any
    // press.
    updateResurrectionButton();
}

void cMagicPanelLogic::updateResurrectionButton()
{
    sMagicSlot& s = slot(kMagicResurrection);
    if (!s.unlocked || s.button == nullptr)
        return;
    iMagicTowers* towers = battle().getTowers();
    cCastle* castle = battle().getCastle();
    const bool castleDown = castle != nullptr && castle->isDestroyed();
    // The button is enabled only while there is something to raise, and glows only for the castle.
    s.button->setEnable(castleDown || (towers != nullptr && towers->hasRuins()));
    s.button->setGlow(castleDown);
    s.button->setState(s.cooldown.m_remaining > 0.0f ? kCoolingState : kArmedState);
}

void cMagicPanelLogic::finishCooldown(sMagicSlot& s, bool ready, bool effect, bool sound)
{
    if (!ready) {
        s.cooldown.restart();
        showCooling(s);
        return;
    }
    // Zeroing remaining time is what lets disarm and reset mark a slot ready at any point.
    s.cooldown.m_remaining = 0.0f;
    if (s.button != nullptr) {
        s.button->setState(kReadyState);
        // Caption 0 is hidden whenever a spell becomes ready.
        if (guiText* caption = s.button->getCaption(0))
            caption->setVisible(false);
    }
    if (effect)
        showReadyEffect(s);
    if (sound && !m_cooldownSound.empty())
        playSound(m_cooldownSound);
}

void cMagicPanelLogic::showCooling(sMagicSlot& s)
{
    if (s.button != nullptr)
        s.button->setState(kCoolingState);
    if (s.progress != nullptr) {
        s.progress->setVisible(true);
        s.progress->setEnable(true);
        // A spell with a zero period shows an empty ring instead of a full one.
        s.progress->setProgress(s.cooldown.m_period > 0.0f ? 1.0f : 0.0f);
    }
}

void cMagicPanelLogic::showReadyEffect(const sMagicSlot& s)
{
    // With no effect configured or no button, nothing happens and the due flag is not raised
    // again.
    if (m_cooldownEffect.empty() || s.button == nullptr)
        return;
    if (!isUsable(s)) {
        // Sparks at a greyed button would call the player to a spell he
        // cannot cast: they wait until he can.
        m_readyEffectDue[static_cast<size_t>(s.type)] = s.unlocked;
        return;
    }
    // The effect is placed at the button's screen position, converted to field coordinates.
    battle().addEffect(m_cooldownEffect, battle().screenToField(s.button->getScreenPosition()));
}

void cMagicPanelLogic::restartCooldown(int type)
{
    // Out-of-range types are ignored here and priced at 0 below.
    if (type < 0 || type >= kMagicTypeCount)
        return;
    sMagicSlot& s = slot(type);
    s.cooldown.restart();
    showCooling(s);
}

int cMagicPanelLogic::getCooldownResetPrice(int type) const
{
    if (type < 0 || type >= kMagicTypeCount)
        return 0;
    const sMagicSlot& s = getSlot(type);
    if (s.cooldown.m_remaining <= 0.0f)
        return 0;
    const sMagicDescription* spell = getMagicDescription(type);
    // Example: two resets bought at a reset price of 150 give (2 + 1) x 150 = 450. The product is
    // computed in long long and capped at INT32_MAX.
    const long long price = static_cast<long long>(s.resetCount + 1) * spell->cooldownResetPrice;
    return static_cast<int>(std::min<long long>(price, INT32_MAX));
}

void cMagicPanelLogic::addCooldownReset(int type)
{
    // The counter stops at INT32_MAX, so the next price's multiplier cannot overflow.
    if (type >= 0 && type < kMagicTypeCount && slot(type).resetCount < INT32_MAX)
        ++slot(type).resetCount;
}

void cMagicPanelLogic::reportEnemyDistance(float nearestRemainingPath)
{
    // Example: 100 units of path give d = 52. A critical distance of 60 makes this critical, and a
    // critical case always counts as a hint.
    const float d = kPathToDistance * nearestRemainingPath;
    const bool critical = m_criticalPathHintDistance > d;
    const bool hint = critical || d < m_pathHintDistance;
    // Freeze and meteor receive the same hint from one enemy report.
    setHint(kMagicFreeze, critical, hint);
    setHint(kMagicMeteor, critical, hint);
}

void cMagicPanelLogic::setHint(int type, bool critical, bool hint)
{
    if (type != kMagicMeteor && type != kMagicFreeze)
        return;
    // Hints only accumulate here; updateHints is the only place in this code that clears them.
    slot(type).hint = slot(type).hint || hint;
    // One critical flag is shared by meteor and freeze.
    m_criticalHint = m_criticalHint || critical;
}

bool cMagicPanelLogic::canStartHint(int type, bool& critical) const
{
    critical = false;
    switch (type) {
    case kMagicMeteor:
    case kMagicFreeze:
        critical = m_criticalHint;
        return getSlot(type).hint;
    case kMagicResurrection: {
        const iMagicTowers* towers = battle().getTowers();
        // The resurrection is hinted only when ruins exist, and its hint is then always hard.
        critical = towers != nullptr && towers->hasRuins();
        return critical;
    }
    case kMagicRepair:
        // A repair hint is hard once enough towers are heavily damaged; otherwise it is light once
        // enough towers are lightly damaged.
        if (static_cast<long long>(m_heavilyDamaged.size()) >= m_heavilyDamagedTowersForHint) {
            critical = true;
            return true;
        }
        return static_cast<long long>(m_damaged.size()) >= m_damagedTowersForHint;
    default:
        return false;
    }
}

void cMagicPanelLogic::updateHints(float dt)
{
    const bool paused = isPaused();
    for (sMagicSlot& s : m_slots) {
        // Cooling spells are skipped, and their hint flag is left as it is.
        if (s.cooldown.m_remaining > 0.0f)
            continue;
        bool critical = false;
        // A spell the player has not got, or cannot cast now, is never
        // pointed out.
        if (isUsable(s) && canStartHint(s.type, critical)) {
            // shakeTime is 0 only on a shake's first frame, so the trace is written once per
            // shake.
            if (s.shakeTime == 0.0f)
                Engine::traceEvent("hint", "shake " + magicTypeToString(s.type) +
                                               (critical ? " hard" : " light"));
            shakeButton(s, dt, critical);
        } else {
            restoreSlotLayout(s);
        }
        // While paused, the flags survive, so the shake keeps going on the hint that raised it.
        // Otherwise each frame's reports must raise the flags again.
        if (!paused)
            s.hint = false;
    }
    m_criticalHint = false;
}

void cMagicPanelLogic::shakeButton(sMagicSlot& s, float dt, bool hard)
{
    const sShake& shake = hard ? m_hard : m_light;
    s.shakeTime += dt;
    const float t = s.shakeTime;
    if (s.button != nullptr) {
        // cos(x + π/2) equals -sin(x), so the target starts at 0 and swings within angle x 1/60;
        // an angle of 3 gives 0.05.
        const float target = std::cos(t * shake.rotateSpeed + std::numbers::pi_v<float> / 2.0f) *
                             shake.angle * kShakeFrame;
        const float turn = kShakeTurn * dt / kShakeFrame;
        const float angle = s.button->getAngle();
        const float diff = angle - target;
        // Snapping within the larger of the snap distance and one step keeps the button from
        // overshooting and jittering around the target.
        if (std::fabs(diff) <= std::max(kShakeSnap, turn))
            s.button->setAngle(target);
        else
            s.button->setAngle(diff < 0.0f ? angle + turn : angle - turn);
    }
    const float dy = swayOffset(shake, t);
    if (s.frame != nullptr)
        s.frame->setPosition(Engine::cVector2(s.frameHome.x, s.frameHome.y - dy));
    if (s.button != nullptr)
        s.button->setPosition(Engine::cVector2(s.buttonHome.x, s.buttonHome.y - dy));
}

void cMagicPanelLogic::restoreSlotLayout(sMagicSlot& s)
{
    // The trace is written only when a shake actually ends.
    if (s.shakeTime > 0.0f)
        Engine::traceEvent("hint", "calm " + magicTypeToString(s.type));
    if (s.button != nullptr) {
        s.button->setPosition(s.buttonHome);
        s.button->setAngle(0.0f);
    }
    if (s.frame != nullptr)
        s.frame->setPosition(s.frameHome);
    s.hint = false;
    // A zero shakeTime makes the next shake start its sway from the beginning.
    s.shakeTime = 0.0f;
}

void cMagicPanelLogic::onTowerDamaged(const cTowerBase* tower, float healthFraction)
{
    // Example: a heavy damage of 0.6 counts a tower at 40% health or less as heavily damaged. A
    // tower may be added to both sets across different reports.
    if (healthFraction <= 1.0f - m_heavyDamage)
        m_heavilyDamaged.insert(tower);
    else
        m_damaged.insert(tower);
}

void cMagicPanelLogic::forgetTower(const cTowerBase* tower)
{
    m_damaged.erase(tower);
    m_heavilyDamaged.erase(tower);
}

void cMagicPanelLogic::showFirstUseTip(int type, int tip)
{
    if (g_gameState == nullptr || getToolTip() == nullptr)
        return;
    // The tip is offered only until the profile flag is set, which noteSpellCast does on a cast.
    if (g_gameState->getInt(formatStateKeyInt(kToolTipForMagicKey, type).c_str(), 0) != 0)
        return;
    const sMagicSlot& s = getSlot(type);
    const Engine::cVector2 at =
        s.button != nullptr ? s.button->getScreenPosition() : Engine::cVector2();
    getToolTip()->showTip(tip, at, false, true);
}

void cMagicPanelLogic::noteSpellCast(int type)
{
    if (g_gameState != nullptr)
        g_gameState->setInt(formatStateKeyInt(kToolTipForMagicKey, type).c_str(), 1);
}

void cMagicPanelLogic::playSound(const std::string& name) const
{
    battle().playSound(name);
}

void cMagicPanelLogic::save(std::array<sSavedSpell, kSavedSpellCount>& out) const
{
    for (int type = 0; type < kMagicTypeCount; ++type) {
        const sMagicSlot& s = getSlot(type);
        sSavedSpell& saved = out[static_cast<size_t>(type)];
        saved.cooldown.period = s.cooldown.m_period;
        // The slot's third value is stored in the cooldown record beside period and remaining
        // time.
        saved.cooldown.remaining = s.cooldown.m_remaining;
        saved.cooldown.third = s.third;
        saved.resetCount = s.resetCount;
    }
}

void cMagicPanelLogic::restore(const std::array<sSavedSpell, kSavedSpellCount>& in)
{
    // reset puts in the current levels' periods and clears the damage sets and arm before the
    // saved values are applied.
    reset();
    disarm(false);
    for (int type = 0; type < kMagicTypeCount; ++type) {
        sMagicSlot& s = slot(type);
        const sSavedSpell& saved = in[static_cast<size_t>(type)];
        // The period is the spell's current level's, as reset set it: an
        // upgrade bought since the save counts from the next cast. The file
        // is the player's: a remaining time past that period, or negative,
        // is held to it.
        s.cooldown.m_remaining = std::clamp(saved.cooldown.remaining, 0.0f, s.cooldown.m_period);
        s.third = saved.cooldown.third;
        // A negative saved reset count is raised to 0.
        s.resetCount = std::max(saved.resetCount, 0);
        if (s.cooldown.m_remaining > 0.0f)
            showCooling(s);
    }
    // A zero step refreshes progress bars and the resurrection button without advancing any
    // cooldown.
    updateCooldowns(0.0f);
}
