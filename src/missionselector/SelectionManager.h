// The scene of mode 2, the world map: it owns the mission selector and adds
// the screen's own buttons (back, shop; commanders and tournament only while
// those services exist, which they do not on this platform), the ambient
// emitter and the analytics of its buttons. Each entry into mode 2 prepares
// it; leaving the mode unloads it and saves the player state.
#pragma once

#include "common/ResourceLoader.h"

#include <memory>

class cMissionSelector;
class guiManager;

class cSelectionManager : public cResourceLoader
{
  public:
    static constexpr const char* kLayoutPath = "missionselector/selectionmanager.xml";

    enum eButtonId : int {
        kBack = 1,
        kShop = 2,
        kCastle = 3,
        kCommanders = 4,
        kTournament = 5,
    };

    cSelectionManager();
    ~cSelectionManager() override;

    // One loading step per call, then the screen; false until it is built.
    virtual bool prepare();
    virtual void update(float dt);
    virtual void draw();
    void unloadResources() override;

    // The analytics name of a button id; empty outside 1 to 5.
    static const char* getButtonName(int id);
    // The next update re-evaluates which buttons are enabled.
    void invalidateButtons() { m_buttonsValid = false; }
    // With a tournament manager: the running tournament's battle (see
    // openTournamentFromWorldMap); nothing without one.
    void openTournament();
    bool isTournamentDialogVisible() const { return false; }

    cMissionSelector* getMissionSelector() const { return m_missionSelector.get(); }
    guiManager* getButtons() const { return m_buttons; }

  private:
    void refreshButtons();

    bool m_buttonsValid = false;
    guiManager* m_buttons = nullptr;
    std::unique_ptr<cMissionSelector> m_missionSelector;
};
