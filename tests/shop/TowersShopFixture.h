// A small world for the towers shop's tests: widgets with a font and a
// picture, a player profile that saves, the named sounds of the page, an
// analytics report system whose events reach the trace, and a tower
// hierarchy of four shop kinds (root "0 5 10", branches "15 20 25" stars)
// plus the castle tower. The page layout has one page per kind with every
// node's button.
#pragma once

#include "support/logic/ProfileTestSupport.h"
#include "support/ui/guiWidgetsTestSupport.h"

#include "Profile.h"
#include "ReportSystem.h"
#include "common/GameObjects.h"
#include "common/GlobalAccessors.h"
#include "game/towers/TowersHierarchy.h"
#include "system/GameState.h"
#include "ui/guiButton.h"
#include "ui/guiImage.h"
#include "ui/guiText.h"

#include <map>
#include <memory>
#include <string>

namespace towershoptest
{

// The kind index is the position in this array, 0 for archer through 3 for mage. The hierarchy and
// the page layout both loop over it, so page i and root i are the same kind.
inline const char* const kKinds[] = {"archer", "flame", "balista", "mage"};

// price_shop of the named nodes replaced (node name -> attribute text).
inline std::string hierarchyText(const std::map<std::string, std::string>& prices = {})
{
    // Uses the override for the node if there is one, otherwise the standard list. An override
    // that is an empty string is kept, so it produces `price_shop=''`.
    const auto priceOf = [&](const std::string& name, const char* standard) {
        const auto it = prices.find(name);
        return it != prices.end() ? it->second : std::string(standard);
    };
    // Every shop node has three sub levels and identical combat values; only the name, the icon
    // and price_shop differ. Children go in `inner`, so the first nested node becomes child 0.
    const auto node = [&](const std::string& name, const char* price, const std::string& inner) {
        return "<node tower_name='" + name + "' icon_name='perk_" + name +
               "' sub_levels='3' price_shop='" + priceOf(name, price) +
               "' price='10 20 30' health='100 200 300' attack_speed='1 1 1'"
               " attack_radius='100 110 120' experience='10 20 30'>" +
               inner + "</node>";
    };
    std::string text = "<h><towers sell_coefficient='0.6' repair_coefficient='0.5'>";
    for (const char* kind : kKinds) {
        const std::string name = kind;
        // Each kind's root costs "0 5 10". Its `_a` branch (child 0) and `_b` branch (child 1)
        // each cost "15 20 25".
        text += node(name, "0 5 10",
                     node(name + "_a", "15 20 25", "") + node(name + "_b", "15 20 25", ""));
    }
    // The castle tower follows the four kinds with one sub level and no price_shop. It is not in
    // kKinds, so no page shows it.
    text += "<node tower_name='castle_tower' sub_levels='1' price='0 0 0' health='1 1 1'"
            " attack_speed='1 1 1' attack_radius='100 100 100' experience='1 1 1'/>";
    return text + "</towers></h>";
}

// A 40×40 rectangle from the 8×8 test picture placed at (x, y).
inline std::string spriteKeys(int x, int y)
{
    return "texture='ui/a.png' rect='0 0 40 40' position='" + std::to_string(x) + " " +
           std::to_string(y) + "'";
}

inline std::string fontKeys()
{
    return "font='fonts/block.fnt' texture='fonts/block.png' localized='0'";
}

// Text values are "T name" and "D0 name" through "D3 name", so tests can check which node the info
// panel shows, for example "T archer_b".
inline std::string nodeElement(const std::string& name, int x, int y)
{
    return "<" + name + " title='T " + name + "' description='D0 " + name + "' description_1='D1 " +
           name + "' description_2='D2 " + name + "' description_final='D3 " + name +
           "'><button><out " + spriteKeys(x, y) + "/><grayed " + spriteKeys(x, y) +
           "/></button><caption " + fontKeys() + "/></" + name + ">";
}

// One page child per kind; `extra` goes into every page.
inline std::string pageText(const std::string& extra = "")
{
    // The buy button sits at (400, 500) with hotspot (20, 20). The blocker test expects its
    // allowed rectangle to span 380–420 by 480–520.
    std::string text =
        "<page_towers><info_title " + fontKeys() + "/><info_description " + fontKeys() +
        "/><info_unavailable " + fontKeys() + "/><btn_buy_tower><button><out " +
        spriteKeys(400, 500) + " hotspot='20 20'/><disabled " + spriteKeys(400, 500) +
        " hotspot='20 20'/></button><price " + fontKeys() + "/></btn_buy_tower><pages>";
    for (const char* kind : kKinds) {
        const std::string name = kind;
        // Every page puts its root at (100, 100) and its branches at (50, 200) and (150, 200).
        // Because all four pages overlap, only the shown page may be visible or enabled.
        text += "<page><background " + spriteKeys(0, 0) + "/><lock " + spriteKeys(300, 300) +
                "/><glow_image " + spriteKeys(0, 0) + "/><selection " + spriteKeys(0, 0) +
                "/><max_level_tick " + spriteKeys(0, 0) +
                "/><particles stars='level_up' icons='unlock'/>" + extra + "<towers>" +
                nodeElement(name, 100, 100) + nodeElement(name + "_a", 50, 200) +
                nodeElement(name + "_b", 150, 200) + "</towers></page>";
    }
    return text + "</pages></page_towers>";
}

inline std::string shopText(const std::string& page = pageText())
{
    std::string text = "<tower_shop>";
    // Tab i starts at x = 10 + 50*i. The tests press (115, 15) to reach tab 2, which starts at
    // 110.
    const char* const tabs[] = {"btntower_a", "btntower_b", "btntower_c", "btntower_d"};
    for (int i = 0; i < 4; ++i)
        text += std::string("<button tag='") + tabs[i] + "'><button><out " +
                spriteKeys(10 + 50 * i, 10) + "/></button></button>";
    return text + page + "</tower_shop>";
}

class cShopWorld
{
  public:
    // The hierarchy file and the test picture are registered before the widget world starts. The
    // game state and its profile exist before loadTowersHierarchy runs.
    explicit cShopWorld(const std::string& hierarchy = hierarchyText())
    {
        m_constants.strings["game/profiles"] = "profiles";
        widgets.addFile("ui/a.png", widgetTest::pngBytes(8, 8, 200, 200, 200, 255));
        widgets.addFile(cTowersHierarchy::kPath, hierarchy);
        widgets.start();
        guiButton::registerElements();
        guiImage::registerElements();
        guiText::registerElements();
        // After the resources: the named sounds bring their own sound library.
        m_sounds = std::make_unique<widgetTest::cSounds>(std::vector<std::string>{
            "money_din", "level_up", "unlock", "shop_level_up", "shop_unlock", "ui_button_click"});
        // Installs a report system only when none exists. In that case the destructor is the only
        // place that clears the global.
        if (Engine::g_reportSystem == nullptr) {
            m_reports = std::make_unique<Engine::cReportSystem>();
            Engine::g_reportSystem = m_reports.get();
        }
        g_gameState = new cGameState();
        g_gameState->ensureProfile();
        loadTowersHierarchy();
    }
    // Tears down the constructor's globals: the sounds first, then the hierarchy before the game
    // state it was loaded for, then the profile singleton.
    ~cShopWorld()
    {
        m_sounds.reset();
        releaseTowersHierarchy();
        delete g_gameState;
        g_gameState = nullptr;
        delete Engine::cProfile::instance();
        if (m_reports) {
            Engine::g_reportSystem = nullptr;
            m_reports.reset();
        }
    }
    cShopWorld(const cShopWorld&) = delete;
    cShopWorld& operator=(const cShopWorld&) = delete;

    // A branch of -1 gives the kind's root; 0 and 1 give its `_a` and `_b` children.
    cNode* node(int kind, int branch = -1) const
    {
        cNode* root = getTowersHierarchy()->getRootNode(kind);
        return branch < 0 ? root : root->getChild(branch);
    }
    // Saves and sounds are counted from the trace, so tests compare counts before and after an
    // action.
    size_t saves() const { return trace.count("debug", "--- SaveGame ---"); }
    size_t sounds(const std::string& name) const { return trace.count("sound", name); }

    // Members are constructed in declaration order, so the trace exists before the widget world
    // and is destroyed after it.
    widgetTest::cTrace trace;
    widgetTest::cWidgetWorld widgets;

  private:
    // Supplies the "game/profiles" string that the profile code looks up.
    profileTest::cConstantsStub m_constants;
    std::unique_ptr<Engine::cReportSystem> m_reports;
    std::unique_ptr<widgetTest::cSounds> m_sounds;
};

} // namespace towershoptest
