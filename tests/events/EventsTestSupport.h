// A small world for the events and achievements tests: data files (a few
// achievements with targets and rewards, default events, offers, the pop-up
// layout), real file and resource managers with fonts, a profile in a
// temporary per-user folder with the player state on it, the achievements
// system and the event store. Tests add or replace data files before start().
#pragma once

#include "support/logic/ProfileTestSupport.h"
#include "support/ui/guiWidgetsTestSupport.h"

#include "AchievementsSystem.h"
#include "Platform.h"
#include "events/EventStorage.h"

#include <map>
#include <memory>
#include <string>

namespace eventsTest
{

// The default data of the world, by file name.
std::map<std::string, std::string> defaultData();

class cEventsWorld
{
  public:
    cEventsWorld();
    ~cEventsWorld();
    cEventsWorld(const cEventsWorld&) = delete;
    cEventsWorld& operator=(const cEventsWorld&) = delete;

    // Replaces (or adds) a data file; only before start().
    void setData(const std::string& name, const std::string& text) { m_data[name] = text; }
    // Writes the data, starts the managers, the profile, the player state,
    // the achievements system and the store, and loads the profile.
    void start();
    // As a program restart: the store and the player state go, and come back
    // from the files on disk.
    void restart();

    // The store's file as it lies on disk, deciphered; "<none>" when missing.
    std::string storeFile() const;
    // The per-user path of the store's file.
    std::string storePath() const;
    // The current profile's value file as it lies on disk, deciphered.
    std::string profileFile() const;
    // Runs store updates (one frame each).
    void frames(int count, float dt = 0.016f);

    Engine::platform::cManualClock clock{1700000000000};
    widgetTest::cWidgetWorld widgets;
    profileTest::cConstantsStub constants;
    std::unique_ptr<Engine::cAchievementsSystem> achievements;
    std::unique_ptr<cEventStorage> store;

  private:
    void startState();
    void stopState();

    std::map<std::string, std::string> m_data;
};

} // namespace eventsTest
