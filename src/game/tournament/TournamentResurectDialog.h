// In a tournament battle, when the castle falls, this dialog offers to bring
// it back with a fixed health for a fixed price in coins. Accepted and paid,
// the castle stands again and every enemy on the field dies after a short
// delay; declined, the castle falls for good. The payment is saved at once,
// so a program that ends before the next save does not give the resurrection
// back for free. The info panel hides while the dialog is up.
#pragma once

#include "ui/TemplateDialog.h"

#include <functional>
#include <memory>

// What the dialog does to the running battle.
class iResurrectionBattle
{
  public:
    virtual ~iResurrectionBattle() = default;
    // Whether a level with a castle is running.
    virtual bool hasCastle() = 0;
    // The castle falls for good.
    virtual void fallCastle() = 0;
    // The castle stands again with that health and is protected for a while.
    virtual void restoreCastle(int health) = 0;
    // Every enemy, live or queued, dies after the seconds given.
    virtual void killAllEnemiesAfter(float seconds) = 0;
};

class cTournamentResurectDialog : public cTemplateDialog
{
  public:
    static constexpr const char* kFileName =
        "castle/resurect_dialogs/tournament_resurect_dialog.xml";

    // Acts on the current battle scene.
    cTournamentResurectDialog();
    // Acts on the given battle (tests).
    explicit cTournamentResurectDialog(std::unique_ptr<iResurrectionBattle> battle);
    ~cTournamentResurectDialog() override;

    void load(const Engine::cXML* node) override;
    int update(float dt) override;
    void setActive(bool active) override;

    // Opens the bank on a page; unset while there is no bank.
    void setBankOpener(std::function<void(const char* page)> opener);
    // Pays and brings the castle back, or opens the bank when coins lack.
    void resurrect();

    int getCost() const { return m_cost; }
    int getHealth() const { return m_health; }
    float getKillDelay() const { return m_killDelay; }

  private:
    int m_cost = 98;
    int m_health = 99;
    float m_killDelay = 1.0f;
    std::unique_ptr<iResurrectionBattle> m_battle;
    std::function<void(const char* page)> m_openBank;
};
