// The castle: the player's base in a battle, the target enemy shots hit, whose
// fall ends the mission unless it is resurrected. The level model owns it and
// updates and draws it with the field; the battle's step loop asks it whether
// it has fallen for good.
//
// Its picture is a widget container read per terrain from
// castle/castle_on_field.xml: the "castle" widget (frame 1 once it has
// fallen), "protected", one widget per castle upgrade showing its bought level
// as its frame, the repair widgets "castle_healing_<seconds>sec" and an
// optional stockade (Stockade.h) that soaks up hits while it has points. It
// shows floating texts for damage and repairs, runs the invulnerability that
// follows a resurrection, the protection bought in a tournament, a slow repair,
// and its destroying time once it has fallen. A fall with the resurrection
// spell bought pauses the battle and offers a resurrection (free, or for
// coins while the bank can sell them); the answer resurrects the castle or
// lets it fall. In a tournament battle the fall opens the tournament's offer
// (TournamentResurectDialog.h) instead: paid, the castle stands again,
// protected, under a meteor rain; declined, it gives up.
//
// The castle carries a tower of its own (type 4 of the tower hierarchy, its
// look chosen by the bought castle-tower upgrades) at "tower_position" above
// the castle; it shoots while the castle stands and is rebuilt, never saved,
// with the castle.
//
// What the castle needs of the spells goes through iCastleResurrection, which
// the battle's magic panel sets while it lives; without one no resurrection
// is offered.
#pragma once

#include "Math.h"
#include "game/BattleSaveFormat.h"
#include "game/units/Target.h"
#include "system/CountDown.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class cXML;
}
class cEmitter;
class cFloatingTexts;
class cGlow;
class cSimpleDialog;
class cStockade;
class cTournamentResurectDialog;
class cTowerBase;
class guiUnion;

// The resurrection spell as the castle sees it.
class iCastleResurrection
{
  public:
    virtual ~iCastleResurrection() = default;
    // The spell's value at its bought level is above 0.
    virtual bool isResurrectionBought() const = 0;
    // Coins the next resurrection of this battle costs; below 1 when free.
    virtual int getResurrectionPrice() const = 0;
    // Casts the spell on the castle (cCastle::resurrect with the spell's
    // share and seconds) and restarts the spell's slot timer.
    virtual void castResurrection() = 0;
    // A paid resurrection was bought in this battle.
    virtual void countBoughtResurrection() = 0;
};

// The resurrection the castle offers; null for none.
void setCastleResurrection(iCastleResurrection* resurrection);
iCastleResurrection* getCastleResurrection();

// A meteor-rain effect the tournament's resurrection plays over the field.
struct sMeteorRain {
    Engine::cVector2 position;
    std::string effectName;
};

class cCastle : public iTarget
{
  public:
    static constexpr float kMaxHealth = 100.0f;
    static constexpr const char* kDescriptionPath = "castle/castle_on_field.xml";
    static constexpr const char* kFreeResurrectionPath =
        "castle/resurect_dialogs/resurect_without_coins.xml";
    static constexpr const char* kPaidResurrectionPath =
        "castle/resurect_dialogs/resurect_with_coins.xml";

    cCastle();
    cCastle(const cCastle&) = delete;
    cCastle& operator=(const cCastle&) = delete;
    ~cCastle() override;

    // Stands the castle at full health at (x, y), field coordinates, with the
    // picture, stockade, timers and texts of the current terrain.
    virtual void load(float x, float y);
    // A running battle's step; nothing but a pending offer's end once the
    // castle is down.
    virtual void update(float dt);
    virtual void draw();
    // While the battle is paused or the castle is down: effects, texts, the
    // destroying time and the stockade.
    void updateWhileStopped(float dt);

    // A hit (see the class comment). The running battle hears of it first
    // (the current wave adapts its health factor once per wave).
    void takeDamage(float damage);
    // Down for good: health at 0 or below and no resurrection pending (in a
    // tournament: surrendered).
    bool isDestroyed() const;
    // Down and its destruction shown: the battle is lost.
    bool isDestructionFinished() const;
    // Back up by a share of the maximum health, invulnerable for the seconds
    // given, the decorations back.
    void resurrect(float fraction, float seconds);
    // Heals rate x maximum health per second for the seconds given.
    void startRepair(float rate, float seconds);
    // The tournament's bought protection: hits cost stockade points only.
    void startProtection();
    void playMeteorRain();
    // A tournament's fallen castle gives up: down for good.
    void surrender();
    // A tournament's fallen castle bought back: up with that health and its
    // decorations back (nothing when the health is not above 0).
    void standAgain(float health);
    // The free offer's "ok": the spell is cast.
    void acceptResurrection();
    // The paid offer's "ok": the coins are taken and the profile saved at
    // once, then the spell is cast. False when the coins do not cover it.
    bool buyResurrection(int price);
    // "cancel" of an offer: the castle falls and the battle goes on to its end.
    void declineResurrection();

    float getHealth() const { return m_health; }
    void setHealth(float health);
    float getMaxHealth() const { return m_maxHealth; }
    // The ceiling of health x 100 / maximum.
    int getHealthPercent() const;
    float getRadius() const override { return 0.0f; }
    // Where shots aim: the castle tower's place on the castle.
    Engine::cVector2 getPosition() const override { return m_position + m_towerOffset; }
    Engine::cVector2 getCastlePosition() const { return m_position; }
    Engine::cVector2 getHealthBarOffset() const { return m_healthBarOffset; }
    Engine::cVector2 getShootDelta() const { return m_shootDelta; }
    int getTargetType() const override { return kCastle; }
    bool isInvulnerable() const { return m_invulnerability.m_remaining > 0.0f; }
    bool isProtected() const { return m_protection.m_remaining > 0.0f; }
    bool isResurrectionPending() const { return m_resurrectionPending; }
    guiUnion* getContainer() const { return m_container.get(); }
    cStockade* getStockade() const { return m_stockade; }
    cSimpleDialog* getResurrectionDialog() const { return m_offer.get(); }
    cTournamentResurectDialog* getTournamentOffer() const { return m_tournamentOffer.get(); }
    const cFloatingTexts* getDamageTexts() const { return m_damageTexts.get(); }
    const cFloatingTexts* getRepairTexts() const { return m_repairTexts.get(); }
    const cFloatingTexts* getNoDamageTexts() const { return m_noDamageTexts.get(); }
    const std::vector<sMeteorRain>& getMeteorRain() const { return m_meteorRain; }
    // The castle tower; null when the hierarchy has no castle type.
    cTowerBase* getTower() const { return m_tower.get(); }

    void saveState(sSavedCastle& out) const;
    void loadState(const sSavedCastle& in);

  protected:
    // The castle tower's place, where texts and flames rise.
    Engine::cVector2 getTowerPosition() const { return getPosition(); }

  private:
    void readDescription(const Engine::cXML& document);
    void readTerrain(const Engine::cXML& terrain);
    void placeTower();
    void showUpgradeLevels();
    void setDestroyedLook(bool destroyed);
    void showDamageText(float damage, const Engine::cVector2& position);
    bool stockadeAbsorbs(float damage);
    void offerResurrection();
    void offerTournamentResurrection();
    void withdrawOffer();
    void closeOffer();
    void updateEffects(float dt);
    void updateRepair(float dt);
    void updateProtection(float dt);

    std::unique_ptr<guiUnion> m_container;
    Engine::cVector2 m_position;
    float m_maxHealth = kMaxHealth;
    float m_health = kMaxHealth;
    Engine::cVector2 m_towerOffset;
    Engine::cVector2 m_shootDelta;
    sCountDown m_invulnerability;
    // The invulnerability's third word as the save holds it.
    float m_invulnerabilityThird = 0.0f;
    std::unique_ptr<cGlow> m_glow;
    std::unique_ptr<cFloatingTexts> m_damageTexts;
    std::unique_ptr<cFloatingTexts> m_repairTexts;
    std::unique_ptr<cFloatingTexts> m_noDamageTexts;
    sCountDown m_repair;
    float m_repairRate = 0.0f;
    float m_repairUnshown = 0.0f;
    float m_repairTick = 0.0f;
    float m_sinceRepairText = 0.0f;
    std::u16string m_noDamageText;
    // Owned by the container.
    cStockade* m_stockade = nullptr;
    Engine::cVector2 m_healthBarOffset;
    std::unique_ptr<cEmitter> m_destruction;
    sCountDown m_destroying;
    sCountDown m_protection;
    bool m_surrendered = false;
    bool m_resurrectionPending = false;
    std::vector<sMeteorRain> m_meteorRain;
    std::unique_ptr<cSimpleDialog> m_offer;
    std::unique_ptr<cTournamentResurectDialog> m_tournamentOffer;
    std::unique_ptr<cTowerBase> m_tower;
};

// A new castle for the level: a torch on terrains whose world type says so.
std::unique_ptr<cCastle> createCastle();
