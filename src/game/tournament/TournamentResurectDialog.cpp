// The tournament resurrection offer; see TournamentResurectDialog.h.
#include "game/tournament/TournamentResurectDialog.h"

#include "Conversions.h"
#include "common/GameModes.h"
#include "game/Game.h"
#include "game/castle/Castle.h"
#include "game/level/World.h"
#include "game/units/EnemiesManager.h"
#include "system/GameState.h"
#include "ui/guiButton.h"
#include "xml/XML.h"

namespace
{

// The battle scene that is running, found when the dialog acts.
class cSceneBattle : public iResurrectionBattle
{
  public:
    // The castle is looked up on every call rather than kept, so each call sees the castle of the
    // world that is running at that moment.
    bool hasCastle() override { return castle() != nullptr; }
    void fallCastle() override
    {
        if (cCastle* c = castle())
            c->surrender();
    }
    // Up with the bought health, protected for a while, and the meteors
    // rain on the field.
    void restoreCastle(int health) override
    {
        cCastle* c = castle();
        if (c == nullptr)
            return;
        // The bought health is passed on as a float.
        c->standAgain(static_cast<float>(health));
        c->startProtection();
        c->playMeteorRain();
    }
    void killAllEnemiesAfter(float seconds) override
    {
        cGame* game = cGame::get();
        if (game != nullptr && game->getEnemiesManager() != nullptr)
            game->getEnemiesManager()->killAllAfter(seconds);
    }

  private:
    // Null when there is no game or no world.
    static cCastle* castle()
    {
        cGame* game = cGame::get();
        return game != nullptr && game->getWorld() != nullptr ? game->getWorld()->getCastle()
                                                              : nullptr;
    }
};

} // namespace

cTournamentResurectDialog::cTournamentResurectDialog() : m_battle(std::make_unique<cSceneBattle>())
{
}

cTournamentResurectDialog::cTournamentResurectDialog(std::unique_ptr<iResurrectionBattle> battle)
    : m_battle(std::move(battle))
{
}

cTournamentResurectDialog::~cTournamentResurectDialog() = default;

void cTournamentResurectDialog::setBankOpener(std::function<void(const char* page)> opener)
{
    // May be empty; resurrect tests it before calling.
    m_openBank = std::move(opener);
}

void cTournamentResurectDialog::load(const Engine::cXML* node)
{
    cTemplateDialog::load(node);
    // With a null node the base class still loads, and health, cost and delay keep their earlier
    // values.
    if (node == nullptr)
        return;
    fromWString(m_health, node->getAttribute("resurect_healt"));
    fromWString(m_cost, node->getAttribute("resurect_cost"));
    fromWString(m_killDelay, node->getAttribute("time_for_kill_enemies"));
    // The ok button shows the price; a missing child, or one that is not a button, gets no
    // caption.
    if (auto* ok = dynamic_cast<guiButton*>(getChild("ok")))
        ok->setCaption(toWString(m_cost), 0);
}

void cTournamentResurectDialog::setActive(bool active)
{
    cTemplateDialog::setActive(active);
    // The info panel is hidden while the dialog is active and shown again when it is deactivated.
    setInfoPanelVisible(!active);
}

int cTournamentResurectDialog::update(float dt)
{
    const int clicked = cTemplateDialog::update(dt);
    // 0 means that nothing was clicked this frame.
    if (clicked == 0)
        return 0;
    const std::string& name = getChildName(clicked);
    // Closing and cancelling both give up: the castle surrenders before the dialog closes.
    if (name == "close" || name == "cancel") {
        if (m_battle != nullptr)
            m_battle->fallCastle();
        close(false);
    } else if (name == "ok") {
        resurrect();
    }
    // Every click is passed back to the caller, including those on children not handled here.
    return clicked;
}

void cTournamentResurectDialog::resurrect()
{
    // Without a battle, a castle or a game state nothing happens, and the dialog stays open.
    if (m_battle == nullptr || !m_battle->hasCastle() || g_gameState == nullptr)
        return;
    // A cost of 50 with 30 coins opens the bank's buy page; nothing is charged and the dialog
    // stays open.
    if (g_gameState->getCoins() < m_cost) {
        if (m_openBank)
            m_openBank("buy_page");
        return;
    }
    // A cost of zero or less neither charges nor restores the castle, and the dialog stays open.
    if (m_cost <= 0)
        return;
    g_gameState->addCoins(-m_cost);
    // Saved now: a program ended before the next save must not give the
    // coins back with the castle kept.
    g_gameState->SaveGame();
    // The castle is restored only after the coins have been taken and saved.
    m_battle->restoreCastle(m_health);
    m_battle->killAllEnemiesAfter(m_killDelay);
    // The dialog closes itself only after a resurrection that has gone through.
    close(false);
}
