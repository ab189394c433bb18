// The commanders shop: the player's commanders in a list (with the button
// that opens the invitation view as its last item), the selected commander's
// level, experience and specialisation, the skills of that specialisation as
// a union of icons, and the "buy" button that sells the selected skill's next
// level for the commander's skill points (points it lacks are bought with
// coins, which raise its level) or for asks. A commander without a
// specialisation gets the specialisation dialog from "buy" instead.
//
// The shop works on a commanders storage; the game's accessor yields none, so
// the world map never offers the shop. Every purchase changes the commander,
// the coins or the asks first and then writes the commanders into the player
// state and saves it once; a purchase that cannot be completed changes
// nothing.
//
// Layout "shop/commanders_shop.xml": "commanders_list" (list), "invite_btn"
// and "commanderd_btn" (item templates; the latter's child "union" holds the
// texts of a commander button), "icons" elements (a skills union each, named
// by their "tag" after a specialisation), "buy" (captions 0 asks, 1 skill
// points, 2 coins for missing points, 3 choose a specialisation), the texts
// "name", "level", "expa", "current_skill", "next_skill", the multi-texts
// "specialization" and "specialization_description", the placeholder
// "zaglushka" and the buttons "close" and "continue".
#pragma once

#include "game/commanders/Commander.h"
#include "ui/TemplateDialog.h"
#include "xml/XML.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Commanders
{

class cCommandersStorage;
class cCommanderButton;
class cSkillIconsUnion;

// The three texts of a skill: name, description of the current level and of
// the next one (templates with the skill's values in place of "%d" marks).
struct sSkillTexts {
    std::u16string name;
    std::u16string description;
    std::u16string nextLevelDescription;
};

class cCommandersShop : public cTemplateDialog
{
  public:
    static constexpr const char* kLayoutPath = "shop/commanders_shop.xml";
    static constexpr const char* kLevelUpCheat = "level_up_commander";
    static constexpr int kInviteItemId = 1;
    static constexpr int kTutorial = 30;
    static constexpr int kListHint = 13;

    // The storage the game's accessor gives.
    cCommandersShop();
    // A shop over the given storage (not owned; null: the shop stays empty).
    explicit cCommandersShop(cCommandersStorage* storage);
    ~cCommandersShop() override;

    // Rebuilt from the layout when it opens from the hidden state.
    void show() override;
    void hide() override;
    void setVisible(bool visible) override;
    void reload() override;
    int update(float dt) override;
    // "icons" elements become skills unions; the rest as a container makes them.
    guiObject* createObject(const Engine::cXML* node, const std::string& elementName) override;

    void selectCommander(const tCommanderPtr& commander);
    void showSkill(int skill, const sSkillTexts& texts);
    void buySkill();
    // A button for every commander that has none yet.
    void fillCommandersList();
    // Where coins run short: the bank on a page (nothing on this platform).
    void setBankOpener(std::function<void(const char* page)> opener)
    {
        m_openBank = std::move(opener);
    }

    const tCommanderPtr& getSelectedCommander() const { return m_selected; }
    // The skills union of a specialisation 0-3; null otherwise or when the
    // layout has none.
    cSkillIconsUnion* getSkillsUnion(int specialization) const;
    cCommandersStorage* getStorage() const { return m_storage; }
    // The skill whose texts show, -1 for none.
    int getShownSkill() const { return m_shownSkill; }
    // A skill template with the commander's values of its current level, or
    // of the next one.
    std::u16string formatSkillText(const std::u16string& format, int skill, bool nextLevel) const;

    // The coins the selected commander's missing skill points cost at a
    // price of amount points.
    int coinsForMissingPoints(int amount) const;

  private:
    void refreshSkillsUnion();
    void refreshSelectedButton();
    // A purchase of the selected skill's next level; false when the player
    // was sent elsewhere (the bank, the friends) and nothing is to be saved.
    bool buyWithSkillPoints(int skill, int amount);
    bool buyWithAsks(int skill, int amount);
    // The commanders into the player state, then one save.
    void saveCommanders();

    cCommandersStorage* m_storage = nullptr;
    std::unique_ptr<Engine::cXML> m_layout;
    tCommanderPtr m_selected;
    sSkillTexts m_skillTexts;
    int m_shownSkill = -1;
    std::vector<std::u16string> m_buyCaptions;
    std::function<void(const char* page)> m_openBank;
    // Lets callbacks that may outlive the shop (the cheat, the specialisation
    // dialog) know it is gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace Commanders
