// The logic of the battle's magic panel: one button per spell (meteor,
// resurrection, freeze, repair). It casts the spells, runs their cooldowns
// with a radial progress, marks a spell ready with an effect and a sound,
// lets the player aim the two targeted spells (meteor and resurrection) with
// a press on the field, shakes the button of a ready spell when the battle
// calls for it (enemies near the castle, damaged towers, ruins), and keeps
// the cooldowns in the battle save. Values come from the spells' catalogue at
// the player's level; a cast costs nothing but the cooldown.
//
// A resurrection pressed away from every ruin (while the castle stands)
// revives nothing and is spent all the same; putting an aimed spell away
// makes it ready again with the "ready" sound and effect, as a cooldown that
// ended does. Neither the ready effect nor the hints' shake is shown at a
// spell the player cannot cast: a closed one, or the resurrection while
// there is nothing to raise (its ready effect then waits until there is).
//
// Where the game differs from a plain reading of its rules:
// - the shake follows the time shaken, not the frames: the button sways the
//   same at any frame rate.
#pragma once

#include "game/BattleSaveFormat.h"
#include "game/magic/MagicDescriptionStorage.h"
#include "math/Vector2.h"
#include "system/CountDown.h"
#include "ui/guiConfigurableUnion.h"

#include <array>
#include <set>
#include <string>

namespace Engine
{
class cXML;
}
class cRadialProgressBar;
class cTowerBase;
class guiButton;
class guiObject;
class iMagicBattle;

// One spell's place on the panel: its cooldown, its widgets and its hint.
struct sMagicSlot {
    sCountDown cooldown;
    // The countdown's third word as the battle save keeps it.
    float third = 0.0f;
    int resetCount = 0;
    cRadialProgressBar* progress = nullptr;
    guiButton* button = nullptr;
    guiObject* frame = nullptr;
    int type = kMagicUnknown;
    bool unlocked = false;
    Engine::cVector2 frameHome;
    Engine::cVector2 buttonHome;
    bool hint = false;
    float shakeTime = 0.0f;
};

class cMagicPanelLogic : public cCommandHandler
{
  public:
    static constexpr int kNone = kMagicUnknown;
    // The button's state groups.
    static constexpr int kReadyState = 0;
    static constexpr int kCoolingState = 1;
    static constexpr int kArmedState = 2;
    // The reach of the resurrection without "tower_selection_area_radius".
    static constexpr float kDefaultResurrectionReach = 50.0f;

    struct sShake {
        float speed = 5.0f;
        float magnitude = 5.0f;
        float rotateSpeed = 5.0f;
        float angle = 5.0f;
    };

    // Reads the panel's keys from the element (defaults without one). The
    // battle is the running battle's unless one is given.
    explicit cMagicPanelLogic(const Engine::cXML* panel, iMagicBattle* battle = nullptr);
    ~cMagicPanelLogic() override;

    // Takes the panel's widgets, remembers where they stand and resets.
    void attach(cConfigurableGuiUnion* owner, bool fromOwner) override;
    // A spell button was clicked.
    void handleCommand(const std::string& childName) override;
    // A fresh field press casts the aimed spell; then the cooldowns run and
    // the ready effects a reset asked for play.
    void update(float dt) override;

    // Every spell ready and nothing aimed, with the cooldowns of the spells'
    // current levels; at every mission start. The ready effect of each open
    // spell plays at the next update, once however often the panel was reset
    // before it (attached, a mission started, a battle resumed), and not for
    // a spell that is cooling again by then.
    void reset();
    // Casts the aimed spell at a point of the field (field coordinates); true
    // when the press was used.
    bool castAt(const Engine::cVector2& field);
    void updateCooldowns(float dt);

    // The hints: the enemies' nearest distance to the castle (in path
    // samples) starts the meteor and freeze hints; then every ready button
    // whose hint holds shakes.
    void reportEnemyDistance(float nearestRemainingPath);
    void setHint(int type, bool critical, bool hint);
    void updateHints(float dt);
    void onTowerDamaged(const cTowerBase* tower, float healthFraction);
    void forgetTower(const cTowerBase* tower);

    // For the castle's resurrection offer: the coin price of resetting the
    // spell's running cooldown (0 when it is not running), and its count.
    int getCooldownResetPrice(int type) const;
    void addCooldownReset(int type);
    void resurrectCastle();
    void restartCooldown(int type);

    void save(std::array<sSavedSpell, kSavedSpellCount>& out) const;
    void restore(const std::array<sSavedSpell, kSavedSpellCount>& in);

    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    int getArmed() const { return m_armed; }
    const sMagicSlot& getSlot(int type) const { return m_slots[static_cast<size_t>(type)]; }
    size_t getDamagedCount() const { return m_damaged.size(); }
    size_t getHeavilyDamagedCount() const { return m_heavilyDamaged.size(); }
    // Whether the slot's hint condition holds, and whether it is critical.
    bool canStartHint(int type, bool& critical) const;

    // The spells' lessons (tutorials 28, 26, 27, 29, in that order) for the
    // spells that are open, asked for when a mission starts; a lesson of a
    // spell still closed is dropped again, so it starts in the first battle
    // where its spell is open.
    static void requestMagicTutorials();

  private:
    // The lesson on resetting a cooldown, asked for after every spell cast.
    static constexpr int kCooldownLesson = 11;

    iMagicBattle& battle() const;
    void requestCooldownLesson();
    sMagicSlot& slot(int type) { return m_slots[static_cast<size_t>(type)]; }
    void armMeteor();
    void armResurrection();
    // Puts the aimed spell away; with announce it says it is ready again.
    void disarm(bool announce = true);
    // Open, and for the resurrection something to raise: the spell can be
    // cast once its cooldown allows.
    bool isUsable(const sMagicSlot& slot) const;
    void castNow(int type);
    // The slot is ready (with the ready effect, and the sound when asked) or
    // cooling from its full period.
    void finishCooldown(sMagicSlot& slot, bool ready, bool effect, bool sound);
    void showCooling(sMagicSlot& slot);
    void showReadyEffect(const sMagicSlot& slot);
    void showDueReadyEffects();
    void restoreSlotLayout(sMagicSlot& slot);
    void shakeButton(sMagicSlot& slot, float dt, bool hard);
    void showFirstUseTip(int type, int tip);
    void noteSpellCast(int type);
    void updateResurrectionButton();
    void playSound(const std::string& name) const;

    std::array<sMagicSlot, kMagicTypeCount> m_slots{};
    // The slots whose ready effect is owed: asked for by a reset, or put off
    // while the spell could not be cast.
    std::array<bool, kMagicTypeCount> m_readyEffectDue{};
    int m_armed = kNone;
    std::string m_cooldownSound;
    std::string m_cooldownEffect;
    guiObject* m_activeMagic = nullptr;
    bool m_enabled = true;
    sShake m_light;
    sShake m_hard;
    float m_pathHintDistance = 200.0f;
    float m_criticalPathHintDistance = 100.0f;
    bool m_criticalHint = false;
    int m_damagedTowersForHint = 5;
    int m_heavilyDamagedTowersForHint = 5;
    float m_heavyDamage = 0.7f;
    std::set<const cTowerBase*> m_damaged;
    std::set<const cTowerBase*> m_heavilyDamaged;
    iMagicBattle* m_battle = nullptr;
};
