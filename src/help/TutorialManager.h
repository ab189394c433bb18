// Which of the game's 31 tutorials the player has completed, and the live
// tutorial objects of the running mission. The completed set is kept in the
// profile under "tutorial_complited" as one '0' or '1' per id, id 30 first and
// id 0 last. A tutorial is built the first time a part of the game asks for it
// while it is not complete, advanced every frame and dropped at its final step.
// Owned by the player state; everyone else reaches it through
// getTutorialManager, which is null without a player state.
#pragma once

#include "math/Vector2.h"

#include <array>
#include <bitset>
#include <memory>
#include <string>

class cTutorial;
class cTowerDeploymentTutorial;

class cTutorialManager
{
  public:
    static constexpr int tutorialCount = 31;

    cTutorialManager() = default;
    cTutorialManager(const cTutorialManager&) = delete;
    cTutorialManager& operator=(const cTutorialManager&) = delete;
    virtual ~cTutorialManager();

    // The live tutorial of the id, built on first request while the id is not
    // complete; empty for a complete id, an id the game has no tutorial for,
    // and an id outside 0-30 (logged).
    std::shared_ptr<cTutorial> getTutorial(int id);
    std::shared_ptr<cTutorial> findTutorial(int id) const;
    bool isTutorialLive(int id) const;
    bool isTutorialComplete(int id) const;
    // Sets the completion bit, saving the player state only the first time;
    // with finish, a live tutorial of the id moves to its final step.
    void completeTutorial(int id, bool finish);
    void releaseTutorial(int id);
    // Drops every live tutorial; the completed set stays.
    void releaseTutorials();
    // The first live tutorial among the tower deployments (ids 0 to 3).
    std::shared_ptr<cTowerDeploymentTutorial> getActiveDeploymentTutorial() const;

    static int getDeploymentTutorialId(int towerType);
    static int getEnemyTutorialId(int unitId);
    static int getUpgradeShopTutorialId(int towerType);
    // The guide's hint for the confirm button of a tower type; empty (logged)
    // for an unknown type.
    static std::string getConfirmStepName(int towerType);

    // A tower was bought in the tower selection menu: the controls come back;
    // a first purchase points the guide at the play button (the unpause
    // lesson), later ones make it glow; a deployment lesson at its buy step
    // moves on to waiting for the next wave.
    void onTowerPurchased();
    // The tower selection menu opened (or closed) on a place. Opening moves a
    // deployment lesson to its buy step, with the guide at the buy button of
    // its kind when the menu tells where that is, or finishes an archer
    // lesson that waits for a second tower; closing before a purchase goes
    // back to the place.
    void onSelectionMenuShown(bool shown, const Engine::cVector2* buyButton);
    // A kind was chosen in the open menu: a deployment lesson at its buy
    // step moves the guide to the check button that took the chosen button's
    // place, with the confirm hint of the lesson's kind.
    void onTowerChosen(const Engine::cVector2& checkButton);

    // Once a frame: advances every live tutorial and drops, completed, those
    // that reached their final step.
    void updateTutorials(float dt);
    void drawTutorials();

    // The completed set from the player state's profile text. Characters
    // other than '0' and '1' are read as '0' with one logged warning, so a
    // damaged text never stops a profile from loading.
    void load();
    void save() const;

    // The completed set as the profile stores it, and its reading.
    static std::string toText(const std::bitset<tutorialCount>& completed);
    static std::bitset<tutorialCount> fromText(const std::string& text, bool* damaged = nullptr);

  protected:
    // The factory behind getTutorial; protected so that tests can count builds.
    virtual std::shared_ptr<cTutorial> createTutorial(int id);

  private:
    static bool isValidId(int id);
    void releasePlayButtonHold();

    std::bitset<tutorialCount> m_completed;
    std::array<std::shared_ptr<cTutorial>, tutorialCount> m_tutorials;
};
