// The commanders shop; see CommandersShop.h.
#include "shop/CommandersShop.h"

#include "Platform.h"
#include "ReportSystem.h"
#include "TextConversions.h"
#include "common/AppSettings.h"
#include "common/GlobalAccessors.h"
#include "events/Analytics.h"
#include "friends/FriendRequests.h"
#include "game/commanders/CommandersStorage.h"
#include "help/TutorialManager.h"
#include "interfaces/IResourceManager.h"
#include "interfaces/IStringManager.h"
#include "shop/CommandersButton.h"
#include "shop/CommandersSkillIcons.h"
#include "shop/InvitationView.h"
#include "shop/SpecialisationDialog.h"
#include "system/GameState.h"
#include "ui/CheatsPanel.h"
#include "ui/ToolTip.h"
#include "ui/guiInput.h"
#include "ui/guiList.h"
#include "ui/guiMultiText.h"
#include "ui/guiText.h"
#include "xml/XML.h"

#include <algorithm>
#include <climits>
#include <locale>
#include <sstream>

namespace Commanders
{

namespace
{

// Indices of the "buy" button's captions, in the order the layout lists them. m_buyCaptions keeps
// one unformatted template for each index.
enum eBuyCaption : int {
    kCaptionAsks = 0,
    kCaptionPoints = 1,
    kCaptionCoins = 2,
    kCaptionSpec = 3
};

// Writes only to text widgets. A null widget, or a widget of another kind, is left as it is, so a
// layout without the named child is simply not updated.
void setWidgetText(guiObject* widget, const std::u16string& text)
{
    if (auto* shown = dynamic_cast<guiText*>(widget))
        shown->setText(text);
}

// Without a string manager the text comes back untranslated.
std::u16string translate(const std::u16string& text)
{
    Engine::iStringManager* strings = Engine::iStringManager::instance();
    return strings != nullptr ? strings->translate(text) : text;
}

// The classic locale keeps '.' as the decimal point whatever the user's locale, so 2.5 prints as
// "2.5", never "2,5".
std::u16string numberText(float value)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return utf8ToWide(out.str());
}

// The sort key of a list item. Items that are not commander buttons, such as the invite button,
// and buttons without a commander count as level 0.
int commanderLevel(guiObject* item)
{
    auto* button = dynamic_cast<cCommanderButton*>(item);
    return button != nullptr && button->getCommander() ? button->getCommander()->getLevel() : 0;
}

} // namespace

cCommandersShop::cCommandersShop() : cCommandersShop(returnNull()) {}

// The cheat lambda captures the raw shop pointer. Its weak copy of m_alive expires when the shop
// and its shared flag are destroyed, so a cheat that runs later does nothing. Each run adds one
// level to the selected commander, using the storage's experience table.
cCommandersShop::cCommandersShop(cCommandersStorage* storage) : m_storage(storage)
{
    setTraceName("commanders_shop");
    if (g_cheatsPanel != nullptr) {
        std::weak_ptr<bool> alive = m_alive;
        g_cheatsPanel->addCheat(kLevelUpCheat, [this, alive] {
            if (!alive.expired() && m_selected && m_storage != nullptr)
                m_selected->addLevels(1, m_storage->getExperienceTable());
        });
    }
}

cCommandersShop::~cCommandersShop()
{
    // The buttons hold the commanders' taken flags: they go before the shop.
    removeAll();
    if (g_cheatsPanel != nullptr)
        g_cheatsPanel->removeCheat(kLevelUpCheat);
}

// Opening from the hidden state rebuilds everything through reload(), which also drops the
// selection and the shown skill. Showing a shop that is already visible only shows it again. In
// both cases the tutorial tip can appear.
void cCommandersShop::show()
{
    if (!isVisible()) {
        reload();
        if (Engine::g_reportSystem != nullptr)
            Engine::g_reportSystem->logEventWithParams("show_commanders_shop", nullptr);
    }
    cTemplateDialog::show();
    cTutorialManager* tutorials = getTutorialManager();
    // The list hint is shown only while tutorial kTutorial is active, and it points at the invite
    // item's position on screen.
    if (tutorials == nullptr || !tutorials->getTutorial(kTutorial))
        return;
    auto* list = dynamic_cast<guiList*>(getChild("commanders_list"));
    guiObject* invite = list != nullptr ? list->findItem(kInviteItemId) : nullptr;
    if (invite != nullptr && getToolTip() != nullptr)
        getToolTip()->showTip(kListHint, invite->getScreenPosition(), false, true);
}

// Removing the children on hide frees the commanders their buttons took. The next show can then
// find them free again and build one button for each.
void cCommandersShop::hide()
{
    cTemplateDialog::hide();
    removeAll();
}

void cCommandersShop::setVisible(bool visible)
{
    m_visible = visible;
}

// The layout uses the element name "icons" for a specialisation's skills. The new union gets the
// shop as its owner, so that its clicks reach showSkill.
guiObject* cCommandersShop::createObject(const Engine::cXML* node, const std::string& elementName)
{
    if (elementName == "icons")
        return new cSkillIconsUnion(getFreeId(), node, this);
    return cTemplateDialog::createObject(node, elementName);
}

// Everything tied to the previous layout is dropped first. If the layout file is missing, the
// result is an empty dialog with no selection and no pointers into the old copy.
void cCommandersShop::reload()
{
    removeAll();
    m_selected.reset();
    m_shownSkill = -1;
    m_buyCaptions.clear();
    m_layout.reset();
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    Engine::cXML* document = resources != nullptr ? resources->getXML(kLayoutPath) : nullptr;
    if (document == nullptr) {
        Engine::debugPrintString(std::string("(EE) No layout ") + kLayoutPath);
        return;
    }
    // The buttons of commanders that arrive later are made from the layout
    // too: the shop keeps a copy of its own, which outlives any cache.
    m_layout = std::make_unique<Engine::cXML>();
    m_layout->copyFrom(*document);
    // The resource manager's document is released right after it is copied. From here on only
    // m_layout is used, including by the buttons that fillCommandersList makes later.
    Engine::releaseXml(document);
    load(m_layout.get());
    // The invite button goes into the list before any commander, and the sort in
    // fillCommandersList keeps it last.
    if (auto* list = dynamic_cast<guiList*>(getChild("commanders_list")))
        list->addItem(new guiButtonEx(kInviteItemId, m_layout.get(), "invite_btn"));
    else
        Engine::debugPrintString(std::string("(EE) No commanders_list in ") + kLayoutPath);
    // The captions are recorded as loaded, with their "%d" marks, before showSkill overwrites them
    // with numbers. Every later caption is formatted from these copies.
    if (auto* buy = dynamic_cast<guiButton*>(getChild("buy")))
        for (size_t i = 0; i < buy->getCaptionCount(); ++i)
            m_buyCaptions.push_back(buy->getCaption(i)->getText());
    // Every skills union starts hidden. selectCommander shows the one that matches the chosen
    // commander's specialisation.
    for (int specialization = 0; specialization < kSpecializationCount; ++specialization)
        showWidget(getSkillsUnion(specialization), false);
    fillCommandersList();
}

cSkillIconsUnion* cCommandersShop::getSkillsUnion(int specialization) const
{
    // A commander whose specialisation falls outside this range gets null here. selectCommander
    // then takes its branch that shows the specialisation caption on "buy".
    if (specialization < 0 || specialization >= kSpecializationCount)
        return nullptr;
    return dynamic_cast<cSkillIconsUnion*>(getChild(specializationToString(specialization)));
}

// Called on every update, so commanders that become free after the shop opened get their buttons
// without a reload.
void cCommandersShop::fillCommandersList()
{
    auto* list = dynamic_cast<guiList*>(getChild("commanders_list"));
    if (m_storage == nullptr || list == nullptr || m_layout == nullptr)
        return;
    tCommanderPtr last;
    // Each button takes its commander, so the walk ends with the free ones.
    while (tCommanderPtr commander = m_storage->findFreeCommander(kNoSpecialization)) {
        list->addItem(
            new cCommanderButton(list->getFreeId(), m_layout.get(), "commanderd_btn", commander));
        last = commander;
    }
    // When no new commander was found, the list is not sorted again and the selection is
    // unchanged.
    if (!last)
        return;
    // The invite item goes after everything else, and commanders are ordered by level, highest
    // first. For example, levels 2, 5 and 3 become 5, 3, 2, then the invite item.
    list->sortItems([](guiObject* a, guiObject* b) {
        if (a->getId() == kInviteItemId)
            return false;
        if (b->getId() == kInviteItemId)
            return true;
        return commanderLevel(a) > commanderLevel(b);
    });
    // Only a shop without a selection picks one: the last commander found. After sorting, that
    // commander is not necessarily at the top.
    if (!m_selected)
        selectCommander(last);
}

// Runs the dialog's children, then acts on the name of the clicked child and on the item the list
// activated. It returns the shop's id when either happened, and 0 otherwise.
int cCommandersShop::update(float dt)
{
    fillCommandersList();
    const int clicked = cTemplateDialog::update(dt);
    const std::string& name = clicked != 0 ? getChildName(clicked) : std::string();
    // "close" and "continue" both close the shop and end this update before the list is read.
    if (name == "close" || name == "continue") {
        close(false);
        return getId();
    }
    if (name == "buy")
        buySkill();
    auto* list = dynamic_cast<guiList*>(getChild("commanders_list"));
    // The list refreshes its clicked item only while the pointer is up or
    // inside it: a press held elsewhere must not repeat an old click.
    const bool fresh = list != nullptr && !isInputPressed(0, nullptr);
    const int item = fresh ? list->getLastActivatedId() : 0;
    if (item == kInviteItemId) {
        // The invite view gets the same bank opener as the shop and deletes itself when closed, so
        // the shop keeps no pointer to it.
        auto* view = new cInviteView(m_storage);
        view->setBankOpener(m_openBank);
        view->setDeleteOnClose(true);
        view->show();
    } else if (item != 0) {
        if (auto* button = dynamic_cast<cCommanderButton*>(list->findItem(item)))
            selectCommander(button->getCommander());
    }
    return clicked != 0 || item != 0 ? getId() : 0;
}

void cCommandersShop::selectCommander(const tCommanderPtr& commander)
{
    // The previous commander's union and its selection frame are hidden before the switch, so only
    // one union shows. A null commander clears the selection and stops after that hiding.
    if (m_selected) {
        if (cSkillIconsUnion* skills = getSkillsUnion(m_selected->getSpecialization())) {
            showWidget(skills, false);
            showWidget(skills->getChild("selection"), false);
        }
    }
    m_selected = commander;
    m_shownSkill = -1;
    if (!commander)
        return;
    // Selecting a commander clears its "new" mark, which is why refreshSelectedButton runs at the
    // end.
    commander->setNew(false);
    const int specialization = commander->getSpecialization();
    auto* buy = dynamic_cast<guiButton*>(getChild("buy"));
    std::string key = "no_spec";
    // A commander with a skills union gets that union shown, and "buy" stays hidden until a skill
    // is clicked. Any other commander gets "buy" with the specialisation caption, which leads to
    // cChooseSpecializationDialog in buySkill.
    if (cSkillIconsUnion* skills = getSkillsUnion(specialization)) {
        showWidget(skills, true);
        skills->refresh(*commander);
        showWidget(buy, false);
        key = specializationToString(specialization);
    } else {
        showWidget(buy, true);
        if (buy != nullptr && buy->getCaptionCount() > kCaptionSpec)
            buy->showCaption(kCaptionSpec);
    }
    // Both multi-texts switch to the same key: "no_spec" or the specialisation's name.
    for (const char* name : {"specialization", "specialization_description"}) {
        guiObject* texts = getChild(name);
        showWidget(texts, true);
        if (auto* multi = dynamic_cast<guiMultiText*>(texts))
            multi->setCurrentText(key);
    }
    for (const char* name : {"level", "expa"})
        showWidget(getChild(name), true);
    for (const char* name : {"next_skill", "current_skill"})
        showWidget(getChild(name), false);
    // "zaglushka" shows only for a commander with kNoSpecialization.
    showWidget(getChild("zaglushka"), specialization == kNoSpecialization);

    int needed = 0;
    if (m_storage != nullptr && !m_storage->getExperienceTable().empty()) {
        const std::vector<int>& table = m_storage->getExperienceTable();
        // The threshold of level n is entry n - 1; past the table, its last.
        const size_t next = std::min(size_t(std::max(commander->getLevel(), 0)), table.size() - 1);
        needed = table[next];
    }
    setWidgetText(getChild("expa"),
                  intToWide(int(commander->getExperience())) + u"/" + intToWide(needed));
    setWidgetText(getChild("name"), utf8ToWide(commander->getUser().name));
    setWidgetText(getChild("level"), intToWide(commander->getLevel()));
    refreshSelectedButton();
}

// The template is translated first, then its marks are filled with values of the skill's current
// level, or of the level above when nextLevel is set. Without a selection, or with a skill out of
// range, only the translated template is returned.
std::u16string cCommandersShop::formatSkillText(const std::u16string& format, int skill,
                                                bool nextLevel) const
{
    std::u16string text = translate(format);
    if (!m_selected || skill < 0 || skill >= kSkillCount)
        return text;
    const int level = m_selected->getSkillLevels()[size_t(skill)] + (nextLevel ? 1 : 0);
    const sSkillLevel values = getSkillLevel(skill, m_selected->getSpecialization(), level);
    // Pair skills fill "%d1" and "%d2". List skills put the list's first entry, or 0 when it is
    // empty, into "%d". All other skills put value1 into "%d".
    if (isPairSkill(skill)) {
        text = replaceFirst(text, u"%d1", numberText(values.value1));
        text = replaceFirst(text, u"%d2", numberText(values.value2));
    } else if (isListSkill(skill)) {
        text = replaceFirst(text, u"%d", numberText(values.list.empty() ? 0.0f : values.list[0]));
    } else {
        text = replaceFirst(text, u"%d", numberText(values.value1));
    }
    return text;
}

// Switches the panel from the commander's details to the skill's details. The texts are kept so
// that buySkill can redraw the same skill after a purchase.
void cCommandersShop::showSkill(int skill, const sSkillTexts& texts)
{
    if (!m_selected)
        return;
    if (skill < 0 || skill >= kSkillCount) {
        Engine::debugPrint("(WW) Commanders shop: no skill %d", skill);
        return;
    }
    for (const char* name : {"expa", "level", "specialization", "specialization_description"})
        showWidget(getChild(name), false);
    showWidget(getChild("current_skill"), true);
    m_skillTexts = texts;
    m_shownSkill = skill;
    const int specialization = m_selected->getSpecialization();
    const int level = m_selected->getSkillLevels()[size_t(skill)];
    const std::pair<int, int> cost = m_selected->getSkillCost(skill);
    auto* buy = dynamic_cast<guiButton*>(getChild("buy"));
    // A skill at its last level, or one whose price is negative, cannot be bought, so both "buy"
    // and the next-level text are hidden.
    if (level >= getSkillLevelCount(specialization, skill) || cost.first < 0) {
        showWidget(buy, false);
        showWidget(getChild("next_skill"), false);
    } else {
        showWidget(getChild("next_skill"), true);
        setWidgetText(getChild("next_skill"),
                      formatSkillText(texts.nextLevelDescription, skill, true));
        showWidget(buy, true);
        // Currency 0 with enough points shows the points caption. Short of points, it shows the
        // coins caption with the price of the gap; for example, cost {5, 0} with 3 points at a
        // rate of 10 shows 20. Any other currency keeps the asks caption and the raw amount.
        int caption = kCaptionAsks;
        int shownAmount = cost.first;
        if (cost.second == 0 && m_selected->getSkillPoints() >= cost.first) {
            caption = kCaptionPoints;
        } else if (cost.second == 0) {
            caption = kCaptionCoins;
            shownAmount = coinsForMissingPoints(cost.first);
        }
        // m_buyCaptions was read from the same "buy" button at reload, so it holds at least as
        // many entries as the index checked here.
        if (buy != nullptr && size_t(caption) < buy->getCaptionCount()) {
            buy->setCaption(
                replaceFirst(m_buyCaptions[size_t(caption)], u"%d", intToWide(shownAmount)),
                unsigned(caption));
            buy->showCaption(caption);
        }
    }
    setWidgetText(getChild("current_skill"), formatSkillText(texts.description, skill, false));
    setWidgetText(getChild("name"), translate(texts.name));
}

// Example: a price of 5 with 2 points at a rate of 10 leaves 3 missing, which costs 30 coins. With
// enough points nothing is missing and the price is 0. Using long long keeps missing times rate
// from overflowing int before the result is capped at INT_MAX.
int cCommandersShop::coinsForMissingPoints(int amount) const
{
    if (!m_selected)
        return 0;
    const long long missing = std::max(amount - m_selected->getSkillPoints(), 0);
    // A negative rate in the settings must not pay the player for buying.
    const long long rate = std::max(getAppSettingInt("skill_points_to_coins", 0), 0);
    return int(std::min<long long>(missing * rate, INT_MAX));
}

// A commander without a specialisation is sent to the specialisation dialog. When that dialog
// finishes, the commander is selected again so its new union shows, provided the shop still
// exists. Otherwise the skill selected in the union is bought with the currency its cost names: 1
// means asks, 0 means skill points.
void cCommandersShop::buySkill()
{
    if (!m_selected) {
        Engine::debugPrint("commander not selected");
        return;
    }
    const int specialization = m_selected->getSpecialization();
    if (specialization == kNoSpecialization) {
        std::weak_ptr<bool> alive = m_alive;
        auto* dialog = new cChooseSpecializationDialog(
            m_selected,
            [this, alive] {
                if (!alive.expired())
                    selectCommander(m_selected);
            },
            m_storage);
        dialog->setDeleteOnClose(true);
        dialog->show();
        return;
    }
    cSkillIconsUnion* skills = getSkillsUnion(specialization);
    const int skill = skills != nullptr ? skills->getSelectedSkill() : -1;
    if (skill < 0 || skill >= kSkillCount) {
        Engine::debugPrint("(WW) Commanders shop: no skill selected to buy");
        return;
    }
    // When nothing can be sold (the last level, no price, or an unknown currency), the save and
    // redraw below still run. Only a purchase that sent the player elsewhere returns before them.
    if (m_selected->getSkillLevels()[size_t(skill)] >= getSkillLevelCount(specialization, skill)) {
        Engine::debugPrint("can't upgrade max level skill");
    } else {
        const std::pair<int, int> cost = m_selected->getSkillCost(skill);
        if (cost.first < 0)
            Engine::debugPrint("(WW) Commanders shop: the next level is not for sale");
        else if (cost.second == 1 && !buyWithAsks(skill, cost.first))
            return;
        else if (cost.second == 0 && !buyWithSkillPoints(skill, cost.first))
            return;
        else if (cost.second != 0 && cost.second != 1)
            Engine::debugPrint("wrong upgrade currency");
    }
    // Saves first, then redraws the button, the skill texts with the price of the next level, and
    // the union's icons.
    saveCommanders();
    refreshSelectedButton();
    showSkill(skill, m_skillTexts);
    refreshSkillsUnion();
}

bool cCommandersShop::buyWithAsks(int skill, int amount)
{
    // With too few asks, or no game state, the player is sent to ask friends and false is
    // returned, so the caller saves nothing.
    if (g_gameState == nullptr || g_gameState->getAsks() < amount) {
        askFriendsForTrainingPoints();
        return false;
    }
    // A failed buySkillLevel still returns true, so the caller saves and redraws as after a
    // purchase.
    if (!m_selected->buySkillLevel(skill)) {
        Engine::debugPrint("(WW) Commanders shop: the skill level could not be bought");
        return true;
    }
    reportSkillPurchase(skillTypeToString(skill).c_str(),
                        specializationToString(m_selected->getSpecialization()).c_str(), "friend",
                        m_selected->getSkillLevels()[size_t(skill)]);
    return true;
}

bool cCommandersShop::buyWithSkillPoints(int skill, int amount)
{
    // The commander and the coin balance are copied before anything changes, so the rollback below
    // can restore both exactly.
    const cCommander before = *m_selected;
    const int coinsBefore = g_gameState != nullptr ? g_gameState->getCoins() : 0;
    const std::vector<int> chain = m_selected->getMissingPrerequisites(skill);
    // Prerequisites still at level 0 are recorded before buying, because afterwards their levels
    // no longer show which ones were locked.
    std::vector<int> locked;
    for (const int each : chain)
        if (m_selected->getSkillLevels()[size_t(each)] == 0)
            locked.push_back(each);
    // For example, a price of 5 with 2 points leaves 3 missing. Zero or less means the commander's
    // own points are enough and no coins are taken.
    const int missing = amount - m_selected->getSkillPoints();
    if (missing > 0 && getAppSettingInt("skill_points_to_coins", 0) <= 0) {
        // Without a price for them, missing points are not sold: never free.
        Engine::debugPrint("(WW) Commanders shop: skill_points_to_coins is not a price");
        return false;
    }
    if (missing > 0) {
        const int cost = coinsForMissingPoints(amount);
        // With too few coins, the bank opens on "buy_page" if an opener is set. Nothing has
        // changed yet, so returning false is enough.
        if (g_gameState == nullptr || g_gameState->getCoins() < cost) {
            if (m_openBank)
                m_openBank("buy_page");
            return false;
        }
        g_gameState->addCoins(-cost);
        // The commander is raised by as many levels as points are missing, 3 in the example above,
        // using the storage's experience table, or an empty table without a storage.
        m_selected->addLevels(missing, m_storage != nullptr ? m_storage->getExperienceTable()
                                                            : std::vector<int>());
    }
    if (!m_selected->buySkillLevel(skill)) {
        // Nothing of a purchase that cannot complete stays: not the coins,
        // not the levels.
        *m_selected = before;
        if (g_gameState != nullptr)
            g_gameState->setCoins(coinsBefore);
        Engine::debugPrint("(WW) Commanders shop: the skill level could not be bought");
        return true;
    }
    // An ability is unlocked when a purchase takes it from level 0: the skill
    // and each prerequisite bought with it, once the purchase went through.
    if (Engine::g_reportSystem != nullptr)
        for (const int each : locked)
            Engine::g_reportSystem->logEventWithParams("unlock_ability", "ability",
                                                       skillTypeToString(each).c_str(), nullptr);
    reportSkillPurchase(skillTypeToString(skill).c_str(),
                        specializationToString(m_selected->getSpecialization()).c_str(),
                        "skill_points", m_selected->getSkillLevels()[size_t(skill)]);
    return true;
}

// The storage writes the commanders first, so the single game save that follows includes them.
void cCommandersShop::saveCommanders()
{
    if (m_storage != nullptr)
        m_storage->saveCommanders();
    if (g_gameState != nullptr)
        g_gameState->SaveGame();
}

void cCommandersShop::refreshSelectedButton()
{
    // Only the selected commander's button is redrawn. Buttons are matched by their shared
    // commander pointer, not by the commander's values.
    auto* list = dynamic_cast<guiList*>(getChild("commanders_list"));
    if (list == nullptr || !m_selected)
        return;
    for (guiObject* item : list->getItems()) {
        auto* button = dynamic_cast<cCommanderButton*>(item);
        if (button != nullptr && button->getCommander() == m_selected)
            button->refresh();
    }
}

void cCommandersShop::refreshSkillsUnion()
{
    if (!m_selected)
        return;
    if (cSkillIconsUnion* skills = getSkillsUnion(m_selected->getSpecialization()))
        skills->refresh(*m_selected);
}

} // namespace Commanders
