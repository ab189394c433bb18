// A world for the promotions' tests: a player state on a real profile in a
// temporary folder, castle and spell tables, a manual wall clock set to a
// real date, a seeded generator, an analytics report system and the debug
// lines of the run; actions and a purchase catalogue made from texts.
#pragma once

#include "support/logic/ConstantsStub.h"
#include "support/resource/ResourceTestSupport.h"
#include "support/xml/XMLTestSupport.h"

#include "Platform.h"
#include "Profile.h"
#include "ReportSystem.h"
#include "Trace.h"
#include "common/AppSettings.h"
#include "common/GameObjects.h"
#include "game/castle/CastleUpgradeLevels.h"
#include "game/magic/MagicDescriptionStorage.h"
#include "math/Random.h"
#include "missionselector/MissionList.h"
#include "shop/ActionsManager.h"
#include "shop/BonusActions.h"
#include "shop/HappyHoursAction.h"
#include "shop/PurchaseCatalog.h"
#include "system/GameState.h"
#include "xml/XML.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace actionsTest
{

// Stockade (2 levels) then the castle tower after it (1 level); meteor with 2 levels.
inline const char* const castleFile =
    "<castle><description>"
    "<a upgrade_type='stockade' previous_upgrade=''><levels>"
    "<l number='1' price='3' skill_property='20'/><l number='2' price='6' skill_property='40'/>"
    "</levels></a>"
    "<b upgrade_type='tower_on_base_bonus' previous_upgrade='stockade'><levels>"
    "<l number='1' price='4' skill_property='0.1'/></levels></b>"
    "</description></castle>";
inline const char* const magicFile =
    "<magic><description><spell id='meteor'><levels>"
    "<level number='1' cooldown='40' price='4'/><level number='2' cooldown='36' price='0'/>"
    "</levels></spell></description></magic>";

// 13 November 2023, 22:13:53.25 UTC: finish times on it are no round numbers.
constexpr int64_t startWallMs = 1'700'000'033'250;
constexpr int64_t dayMs = 86'400'000;

// Each test gets fresh globals: clock, trace listener, random seed, report system, game state with
// profile, mission list and tables. TearDown removes them so the next test starts clean.
class cActionsWorld : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The clock is installed first, so every later reading of time, by the profile or the
        // actions, starts at startWallMs.
        m_clock = std::make_unique<Engine::platform::cManualClock>(startWallMs);
        Engine::platform::setClock(m_clock.get());
        // Every trace line of the run is kept as kind, a tab, then text; count, countStarting and
        // saves search these lines.
        Engine::traceSetListener(&cActionsWorld::hear, this);
        // A fixed seed makes random choices repeat from run to run.
        Engine::randSeed(5);
        m_reports = std::make_unique<Engine::cReportSystem>();
        Engine::g_reportSystem = m_reports.get();
        constants.strings["game/profiles"] = "profiles";
        files.writeData("game/castle.xml", castleFile);
        files.writeData("game/magic.xml", magicFile);
        files.writeData("common/app_settings.xml", "<s mission_to_open_meteor='0'/>");
        // The files are written above first, because the file manager indexes its folders once,
        // when it starts.
        files.start();
        appSettingsMap.clear();
        const char* const missions =
            "<d><missions><m1 level_type='forest'/><m2 level_type='forest'/></missions></d>";
        Engine::cXML descriptions(missions, std::strlen(missions));
        loadMissionList(&descriptions);
        // startState comes last, since it loads the castle and magic tables whose files were
        // written above.
        startState();
    }
    void TearDown() override
    {
        // Undoes SetUp in about reverse order: the actions managers and catalogue, then the game
        // state and profile, then the missions, files, settings and tables, and finally the report
        // system, listener and clock.
        deleteActionsManager();
        m_manager.reset();
        delete g_purchaseCatalog;
        g_purchaseCatalog = nullptr;
        stopState();
        loadMissionList(nullptr);
        files.stop();
        appSettingsMap.clear();
        forgetMagicDescriptions();
        loadCastleUpgrades(Engine::cXML());
        Engine::g_reportSystem = nullptr;
        Engine::traceSetListener(nullptr, nullptr);
        Engine::platform::setClock(nullptr);
    }

    void startState()
    {
        g_gameState = new cGameState();
        if (!g_gameState->checkProfileFile())
            g_gameState->loadProfile();
        g_gameState->ensureProfile();
        loadCastleUpgrades();
        loadMagicDescriptions();
    }
    void stopState()
    {
        delete g_gameState;
        g_gameState = nullptr;
        // The profile is reached through its instance and deleted here, so a restart gets a new
        // profile object, not the old one.
        delete Engine::cProfile::instance();
    }
    // The program ends (the manager first, the profile saved) and starts
    // again after that many milliseconds, reading the same actions file.
    void restartAfter(int64_t ms, const std::string& actions)
    {
        // The manager goes before SaveGame and stopState, so the saved profile holds what the
        // manager left in the state.
        m_manager.reset();
        g_gameState->SaveGame();
        stopState();
        // Time moves only while nothing is running, so the new state and manager first read the
        // later time, as after a real pause.
        m_clock->advanceMs(ms);
        startState();
        makeManager(actions);
    }

    // A manager from the inside of an <actions> element; the document stays
    // alive with the fixture.
    cActionsManager& makeManager(const std::string& actions)
    {
        m_manager.reset();
        // Documents pile up until the fixture ends instead of being replaced, so whatever an
        // earlier manager or catalogue read from stays valid.
        m_documents.push_back(xmltest::parseText("<actions>" + actions + "</actions>"));
        m_manager = std::make_unique<cActionsManager>();
        m_manager->loadSettings(m_documents.back().get());
        return *m_manager;
    }
    void makeCatalog(const std::string& payments)
    {
        // Only one catalogue lives at a time: the old one is deleted before its replacement is
        // made.
        delete g_purchaseCatalog;
        m_documents.push_back(
            xmltest::parseText("<purchases><payments>" + payments + "</payments></purchases>"));
        g_purchaseCatalog = new cPurchaseCatalog(m_documents.back().get());
    }

    void advanceMs(int64_t ms) { m_clock->advanceMs(ms); }
    void setInt(const char* key, int value) { g_gameState->setInt(key, value); }
    int getInt(const char* key, int absent = 0) const { return g_gameState->getInt(key, absent); }

    size_t count(const std::string& kind, const std::string& text) const
    {
        // Matches whole lines only: count("debug", "--- SaveGame ---") counts lines equal to
        // "debug", a tab, and that text.
        return static_cast<size_t>(std::count(m_lines.begin(), m_lines.end(), kind + "\t" + text));
    }
    size_t countStarting(const std::string& kind, const std::string& start) const
    {
        return static_cast<size_t>(
            std::count_if(m_lines.begin(), m_lines.end(), [&](const std::string& line) {
                // rfind at position 0 is a prefix test: it is true only when the line begins with
                // kind, a tab, and start.
                return line.rfind(kind + "\t" + start, 0) == 0;
            }));
    }
    // Counts saves by their debug trace line, so forgetLines sets it back to zero.
    int saves() const { return static_cast<int>(count("debug", "--- SaveGame ---")); }
    void forgetLines() { m_lines.clear(); }
    const std::vector<std::string>& lines() const { return m_lines; }

    resTest::cResourceWorld files;
    profileTest::cConstantsStub constants;
    std::unique_ptr<cActionsManager> m_manager;

  private:
    // The numeric argument is ignored; only kind and text are kept, in arrival order.
    static void hear(void* context, uint64_t, std::string_view kind, std::string_view text)
    {
        static_cast<cActionsWorld*>(context)->m_lines.push_back(std::string(kind) + "\t" +
                                                                std::string(text));
    }

    std::unique_ptr<Engine::platform::cManualClock> m_clock;
    std::unique_ptr<Engine::cReportSystem> m_reports;
    std::vector<std::unique_ptr<Engine::cXML>> m_documents;
    std::vector<std::string> m_lines;
};

} // namespace actionsTest
