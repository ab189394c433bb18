// Which of the game's tutorials the player has completed, kept in the profile
// under "tutorial_complited" as one '0' or '1' per tutorial id. Owned by the
// player state. The tutorials themselves (their steps and drawing) come with
// the battle interface; this part keeps and answers the completed set.
#pragma once

#include <bitset>

class cTutorialManager
{
  public:
    static constexpr int tutorialCount = 31;

    cTutorialManager() = default;
    virtual ~cTutorialManager() = default;

    // Reads the completed set from the player state's profile values.
    void load();
    void save() const;
    // Marks a tutorial complete; saves the game when it was not complete
    // before and save is asked. Ids outside 0-30 are ignored.
    void completeTutorial(int id, bool save);
    bool isTutorialComplete(int id) const;

    // The live tutorials (the battle's first-tower lessons) come with the
    // battle interface; until then there is none to move, draw or release.
    virtual void update(float /*dt*/) {}
    virtual void drawTutorials() {}
    virtual void releaseAllTutorials() {}

  private:
    std::bitset<tutorialCount> m_completed;
};
