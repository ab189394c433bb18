// The tutorials that need more than a step counter. The tower deployment
// tutorial holds the battle until a first tower of its type stands on its
// place: only that place takes taps, the battle's controls are off and the
// guide's arrow follows the place. The enemy, magic and next-wave tutorials
// carry an indicator button read from game/tutorial.xml; the magic and shop
// tutorials start only once their feature is open.
#pragma once

#include "help/Tutorial.h"

#include <memory>
#include <string>
#include <vector>

class guiButtonEx;
class guiManager;

namespace Engine
{
class cXML;
}

// The tutorial configuration file; every kind reads its own element.
constexpr const char* kTutorialDescriptionPath = "game/tutorial.xml";

class cTowerDeploymentTutorial : public cTutorial, public iArrowPosition
{
  public:
    cTowerDeploymentTutorial(int towerType, int id, int completeStep, int finalStep,
                             std::string name, std::vector<std::string> steps);
    // Closes the guide when it still points at the place.
    ~cTowerDeploymentTutorial() override;

    void update(float dt) override;
    // True without a player state; otherwise only in the tutorial's mission.
    bool canStart() override;
    void setStep(int step) override;
    // The place's screen position in a battle, else (0, 0).
    Engine::cVector2 getArrowPosition() override;

    // At step 0 in a battle: only the place takes taps, the controls are off
    // and the guide points at the place.
    void showDeployArrow();

    int getTowerType() const { return m_towerType; }
    int getCell() const { return m_cell; }
    const std::string& getMission() const { return m_mission; }

  private:
    int m_towerType;
    int m_cell = 0;
    std::string m_mission;
    std::string m_nextMission;
};

// What the enemy, magic and next-wave tutorials share: a widget list with the
// indicator button of their element, if any. Nothing draws or updates it yet.
class cIndicatorTutorial : public cTutorial
{
  public:
    ~cIndicatorTutorial() override;

  protected:
    // With always, the button is built even when the element has no
    // "indicator_btn" child (the next-wave tutorial's way).
    cIndicatorTutorial(int id, int completeStep, int finalStep, std::string name,
                       std::vector<std::string> steps, bool always);

  private:
    std::unique_ptr<guiManager, void (*)(guiManager*)> m_widgets;
    guiButtonEx* m_indicator = nullptr;
};

class cEnemyTutorial : public cIndicatorTutorial
{
  public:
    // Ids 10 to 20.
    explicit cEnemyTutorial(int id);
    // "tutorial_" and the enemy's or feature's word; empty (logged) outside 10-20.
    static std::string nameFor(int id);
};

class cMagicTutorial : public cIndicatorTutorial
{
  public:
    // Ids 26 to 29, one per spell.
    explicit cMagicTutorial(int id);
    static std::string nameFor(int id);
    // Only in a battle, before the final step, and once the spell is open.
    bool canStart() override;

    // The magic catalogue answers whether spell 0-3 is open; until it is
    // there no spell counts as open.
    using tSpellUnlocked = bool (*)(int spell);
    static void setSpellUnlockedQuery(tSpellUnlocked query);

  private:
    static tSpellUnlocked s_spellUnlocked;
};

class cNextWaveTutorial : public cIndicatorTutorial
{
  public:
    cNextWaveTutorial();
};

class cUpgradeTowerShopTutorial : public cTutorial
{
  public:
    // Ids 22 to 25, tower types 0 to 3.
    explicit cUpgradeTowerShopTutorial(int id);
    static std::string nameFor(int id);
    // The app setting that opens the tower type's shop page; empty outside 22-25.
    static const char* unlockSettingFor(int id);
    // With a player state, before the final step, and once the page is open.
    bool canStart() override;
};
