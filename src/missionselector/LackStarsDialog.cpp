// The lack-of-stars dialog; see LackStarsDialog.h.
#include "missionselector/LackStarsDialog.h"

#include "Platform.h"
#include "TextConversions.h"
#include "common/AppSettings.h"
#include "common/GlobalAccessors.h"
#include "interfaces/IResourceManager.h"
#include "missionselector/MissionSelector.h"
#include "system/GameState.h"
#include "ui/guiButton.h"
#include "ui/guiText.h"
#include "xml/XML.h"

// The mission is set in the member initializer, before the body runs, because the load() called
// below reads m_mission to work out both prices.
cLackStarsToNewLevelDlg::cLackStarsToNewLevelDlg(const std::string& mission, int starsEarned,
                                                 int starsNeeded)
    : m_mission(mission)
{
    m_traceName = "lack_stars_to_new_level";
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    // Without a resource manager or the layout, the error is logged and the dialog stays empty,
    // with both prices left at 0.
    Engine::cXML* layout = resources != nullptr ? resources->getXML(kLayoutPath) : nullptr;
    if (layout == nullptr) {
        Engine::debugPrintString(std::string("(EE) No layout ") + kLayoutPath);
        return;
    }
    // Called from the constructor, this runs this class's own load(), so the prices and the "miss"
    // caption are already filled when the description is edited.
    load(layout);
    Engine::releaseXml(layout);
    if (auto* description = dynamic_cast<guiText*>(getChild("description"))) {
        std::u16string text = description->getText();
        text = replaceFirst(text, u"%d", intToWide(starsNeeded));
        text = replaceFirst(text, u"%s", intToWide(starsEarned));
        text = replaceFirst(text, u"%d", intToWide(starsNeeded));
        description->setText(text);
    }
}

cLackStarsToNewLevelDlg::~cLackStarsToNewLevelDlg() = default;

void cLackStarsToNewLevelDlg::load(const Engine::cXML* node)
{
    cTemplateDialog::load(node);
    cMissionSelector* selector = getMissionSelector();
    if (selector == nullptr)
        return;
    // The gate costs the "coins_for_open_gate" setting once per incomplete pack before the
    // mission. For example, 50 coins and 2 such packs give 100; without the setting the gate costs
    // 0.
    m_gatePrice = getAppSettingInt("coins_for_open_gate", 0) *
                  selector->countIncompletePacksBefore(m_mission);
    m_missionsPrice = selector->getUnlockPrice(m_mission);
    auto* miss = dynamic_cast<guiButton*>(getChild("miss"));
    // Each replaceFirst takes the first placeholder still left, so the first "%d" gets the gate
    // price and the second gets the missions' price.
    if (miss != nullptr && miss->getCaptionCount() > 0) {
        std::u16string caption = miss->getCaption(0)->getText();
        caption = replaceFirst(caption, u"%d", intToWide(m_gatePrice));
        caption = replaceFirst(caption, u"%d", intToWide(m_missionsPrice));
        miss->setCaption(caption, 0);
    }
}

int cLackStarsToNewLevelDlg::update(float dt)
{
    const int clicked = cTemplateDialog::update(dt);
    const std::string name = clicked != 0 ? getChildName(clicked) : std::string();
    if (name == "try_again")
        tryAgain();
    else if (name == "miss")
        payAndOpen();
    else if (name == "close")
        close(false);
    // Any click reports the dialog's own id to the caller, whichever child was hit; no click
    // reports 0.
    return clicked != 0 ? getId() : 0;
}

void cLackStarsToNewLevelDlg::payAndOpen()
{
    cMissionSelector* selector = getMissionSelector();
    if (selector == nullptr || g_gameState == nullptr)
        return;
    // Without a bank on this platform a short purse leaves the dialog open.
    if (g_gameState->getCoins() < m_gatePrice + m_missionsPrice)
        return;
    close(true);
    // buyMission takes the missions' price itself. With a gate of 100 and missions of 90, a purse
    // of 190 drops to 100 there and to 0 below. When buyMission buys nothing, the gate is not
    // charged.
    if (!selector->buyMission(m_mission))
        return;
    // The purchase changed the coins: the gate is paid from what is left.
    g_gameState->setCoins(g_gameState->getCoins() - m_gatePrice);
    g_gameState->SaveGame();
}

void cLackStarsToNewLevelDlg::tryAgain()
{
    close(true);
    cMissionSelector* selector = getMissionSelector();
    if (selector == nullptr)
        return;
    std::string choice = selector->getMission(m_mission).previous;
    std::string walk = choice;
    // A chain is finite; a loop in the data ends the walk.
    for (size_t steps = 0;
         !walk.empty() && selector->hasMission(walk) && steps <= selector->getMissions().size();
         ++steps) {
        const int state = selector->getMissionState(walk);
        // States 2 to 5 qualify, which the button's look table shows as opened, bronze or silver.
        // Because the walk goes backwards, the last match is the earliest one: with predecessors B
        // (state 6) and then A (state 3), the choice is A.
        if (state >= 2 && state <= 5)
            choice = walk;
        walk = selector->getMission(walk).previous;
    }
    selector->selectMission(choice);
}
