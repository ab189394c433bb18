// What the spells' tests share: a player state of their own for the spells'
// levels and unlocks, and game/magic.xml texts with chosen tables.
#pragma once

#include "support/logic/ProfileTestSupport.h"

#include "Profile.h"
#include "common/AppSettings.h"
#include "game/magic/MagicDescriptionStorage.h"
#include "system/GameState.h"
#include "system/GameStateKeys.h"
#include "xml/XML.h"

#include <map>
#include <memory>
#include <string>

namespace magictest
{

// A fresh player state (spells at the levels given) for the test's lifetime;
// the catalogue is read again from the document when there is one.
class cSpellsState
{
  public:
    cSpellsState()
    {
        m_savedSettings = appSettingsMap;
        g_gameState = new cGameState();
        if (!g_gameState->checkProfileFile())
            g_gameState->loadProfile();
        g_gameState->ensureProfile();
        forgetMagicDescriptions();
    }
    ~cSpellsState()
    {
        forgetMagicDescriptions();
        delete g_gameState;
        g_gameState = nullptr;
        delete Engine::cProfile::instance();
        Engine::cProfile::clearValues();
        appSettingsMap = m_savedSettings;
    }
    cSpellsState(const cSpellsState&) = delete;
    cSpellsState& operator=(const cSpellsState&) = delete;

    void setLevel(int type, int level)
    {
        g_gameState->setInt(formatStateKeyInt(kMagicLevel, type).c_str(), level);
    }
    // Every spell's mission reached (or none).
    void unlockAll(bool unlocked)
    {
        for (const char* name : {"meteor", "resurrection", "freeze", "repair"})
            appSettingsMap[std::string("mission_to_open_") + name] = unlocked ? u"0" : u"99";
        g_gameState->setInt(getStateKey(kMainMissionOpened), 0);
    }
    void load(const std::string& text)
    {
        m_document = std::make_unique<Engine::cXML>(text.c_str(), text.size());
        loadMagicDescriptionsFrom(m_document.get());
    }
    const Engine::cXML* document() const { return m_document.get(); }

  private:
    // The profile the state saves into, on disk in a folder of its own.
    profileTest::cProfileWorld m_profiles;
    std::map<std::string, std::u16string> m_savedSettings;
    std::unique_ptr<Engine::cXML> m_document;
};

// One level entry: number, cooldown, price and the type's four table values
// (keys by type; an empty key is left out).
inline std::string levelText(int type, int number, float cooldown, float price, float a, float b,
                             float c, float d)
{
    std::string text = "<l number='" + std::to_string(number) + "' cooldown='" +
                       std::to_string(cooldown) + "' price='" + std::to_string(price) + "'";
    const float values[] = {a, b, c, d};
    for (int table = 0; table < 4; ++table) {
        if (const char* key = effectKey(type, table))
            text += std::string(" ") + key + "='" + std::to_string(values[table]) + "'";
    }
    return text + "/>";
}

// A spell's description with levels 1 to count: level L has cooldown 10 L,
// price L and the table values L, 10 L, 100 L, 1000 L.
inline std::string spellText(const std::string& id, int type, int count, int resetPrice = 5)
{
    std::string text =
        "<s id='" + id + "' cooldown_reset_price='" + std::to_string(resetPrice) + "'><levels>";
    for (int level = 1; level <= count; ++level) {
        const float l = float(level);
        text += levelText(type, level, 10 * l, l, l, 10 * l, 100 * l, 1000 * l);
    }
    return text + "</levels></s>";
}

// All four spells with `count` levels each.
inline std::string magicText(int count, const std::string& extra = std::string())
{
    return "<magic><description>" + spellText("meteor", 0, count) +
           spellText("resurrection", 1, count) + spellText("freeze", 2, count) +
           spellText("repair", 3, count) + "</description>" + extra + "</magic>";
}

} // namespace magictest
