// The briefing dialog; see Briefing.h.
#include "missionselector/Briefing.h"

#include "Conversions.h"
#include "Platform.h"
#include "TextConversions.h"
#include "Trace.h"
#include "common/GameModes.h"
#include "friends/FriendPlaces.h"
#include "friends/FriendRequests.h"
#include "friends/PlayerUser.h"
#include "friends/SocialComponent.h"
#include "friends/SocialLogin.h"
#include "interfaces/IResourceManager.h"
#include "interfaces/IStringManager.h"
#include "missionselector/MissionList.h"
#include "missionselector/MissionSelector.h"
#include "system/GameState.h"
#include "ui/PageSlider.h"
#include "ui/guiInput.h"
#include "ui/guiList.h"
#include "ui/guiMultiText.h"
#include "ui/guiProgressBar.h"
#include "ui/guiScissors.h"
#include "ui/guiText.h"
#include "xml/XML.h"

#include <sstream>

namespace
{

std::u16string translate(const std::u16string& id)
{
    Engine::iStringManager* strings = Engine::iStringManager::instance();
    // Without a string manager, the id itself is shown.
    return strings != nullptr ? strings->translate(id) : id;
}

constexpr float kEnemyItemDepth = 2.5f;
// Rows of the friends' places: the first three and the player's.
constexpr size_t kBriefingFriendSlots = 4;

// The progress bar's share for a state: a third per medal.
int progressOfState(int state)
{
    switch (state) {
    // States 4, 5 and 6 fill the bar to 33, 66 and 100. Any other state shows 0, including 1, the
    // default that showMission reads when no state is stored.
    case 4:
        return 33;
    case 5:
        return 66;
    case 6:
        return 100;
    default:
        return 0;
    }
}

// The unit an icon shows, named after its picture ("units/goblin.png" shows
// the goblin).
std::string unitOfIcon(const Engine::cXML& icon)
{
    for (const auto& [element, child] : icon.children())
        if (child->getAttribute("tag") == u"icon") {
            std::string path = wideToUtf8(child->getAttribute("texture"));
            // With no '/', find_last_of returns npos and npos + 1 wraps to 0, so the whole path is
            // kept. The name stops at the first '.'. An icon with no child tagged "icon" gives
            // "?".
            path = path.substr(path.find_last_of('/') + 1);
            return path.substr(0, path.find('.'));
        }
    return "?";
}

} // namespace

void cEnemiesSliderItem::setUnit(std::string unit, int count)
{
    m_unit = std::move(unit);
    // m_count is the count that describeEnemies reports; setCount only writes the shown text, so
    // fillSlider calls both.
    m_count = count;
}

void cEnemiesSliderItem::setCount(int count)
{
    if (auto* text = dynamic_cast<guiText*>(getChild("enem_count")))
        text->setText(utf8ToWide(std::to_string(count)));
}

cBriefing::cBriefing()
{
    m_traceName = "briefing";
    reload();
}

cBriefing::~cBriefing()
{
    // The slider only moves the items, which the dialog's children own.
    removeAll();
}

void cBriefing::removeAll()
{
    // The slider is dropped before the children, so it keeps no pointers to items that are being
    // destroyed.
    m_slider.reset();
    guiUnion::removeAll();
}

void cBriefing::reload()
{
    removeAll();
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    Engine::cXML* layout = resources != nullptr ? resources->getXML(kLayoutPath) : nullptr;
    if (layout == nullptr) {
        Engine::debugPrintString(std::string("(EE) Briefing: no layout ") + kLayoutPath);
        return;
    }
    // load reads the layout fully, so the layout is released right after the visibility defaults
    // are set.
    load(layout);
    showWidget(getChild("open_mission_btn"), false);
    showWidget(getChild("title"), true);
    showWidget(getChild("description"), true);
    showWidget(getChild("invite"), false);
    showWidget(getChild("login"), false);
    Engine::releaseXml(layout);
}

void cBriefing::load(const Engine::cXML* node)
{
    // m_enemySlots is reset first and the slider is made before the base load. The base load calls
    // createObject, which sets the slot count and fills this slider through fillSlider.
    m_enemySlots = 0;
    Engine::cXML* sliderElement = nullptr;
    if (node != nullptr && node->getChild("enemies_slider", sliderElement)) {
        m_slider = std::make_unique<cSlider>(sliderElement, nullptr);
        std::u16string rect = sliderElement->getAttribute("update_rect");
        std::istringstream in(wideToUtf8(rect));
        float x = 0.0f;
        float y = 0.0f;
        float w = 0.0f;
        float h = 0.0f;
        if (in >> x >> y >> w >> h)
            m_updateRect = Engine::cRect(x, y, x + w, y + h);
    }
    cTemplateDialog::load(node);
    // The dialog is shown by showMission; the title names it in traces.
    m_traceName = "briefing";
    if (m_slider) {
        const int items = static_cast<int>(m_slider->getItems().size());
        const int slots = m_enemySlots > 0 ? m_enemySlots : 1;
        // Pages are items divided by slots, rounded up: 7 items in 3 slots make 3 pages. No items
        // still makes one page, and a slot count of 0 counts as 1.
        m_slider->setPageCount(items > 0 ? (items + slots - 1) / slots : 1);
        m_slider->layout();
    }
    refreshArrows();
    showWidget(getChild("unlock_btn"), false);
}

guiObject* cBriefing::createObject(const Engine::cXML* node, const std::string& elementName)
{
    // The slider's section is read by load; it makes no widget.
    if (elementName == "enemies_slider" || elementName == "friend")
        return nullptr;
    if (elementName == "enemies_types") {
        // This sets the slot count that load uses, once the base load returns, to split the slider
        // into pages.
        fromWString(m_enemySlots, node->getAttribute("count_ememies_slots"));
        Engine::cXML* icons = nullptr;
        if (node->getChild("enemies_icons", icons))
            fillSlider(icons, "enemies_count");
        if (node->getChild("bosses_icons", icons))
            fillSlider(icons, "bosses_count");
        return nullptr;
    }
    if (elementName == "scissors")
        return new cGuiScissors(getFreeId(), node);
    return cTemplateDialog::createObject(node, elementName);
}

std::vector<int> cBriefing::readEnemyCounts(const std::string& mission, const char* attribute)
{
    std::vector<int> counts;
    // The name builds a file path: only plain, known names pass.
    if (!isKnownMission(mission)) {
        Engine::debugPrintString("(WW) Briefing: mission refused: '" + mission + "'");
        return counts;
    }
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    Engine::cXML* level =
        resources != nullptr ? resources->getXML("game/worlds/" + mission + ".xml") : nullptr;
    if (level == nullptr)
        return counts;
    std::istringstream in(wideToUtf8(level->getAttribute(attribute)));
    // "3 0 2" gives {3, 0, 2}. Reading stops at the first token that is not an integer, or after
    // 64 values.
    for (int count = 0; counts.size() < 64 && in >> count;)
        counts.push_back(count);
    Engine::releaseXml(level);
    return counts;
}

void cBriefing::fillSlider(const Engine::cXML* icons, const char* attribute)
{
    if (!m_slider || g_gameState == nullptr)
        return;
    // The counts come from the game state's mission name, not from m_mission.
    const std::vector<int> counts = readEnemyCounts(g_gameState->getMissionName(), attribute);
    // Icons and counts must match one for one; any mismatch leaves the slider without this group.
    if (icons->getChildCount() != counts.size())
        return;
    // Children come in the order of their names: each icon says by its
    // "index" which count it shows.
    std::vector<const Engine::cXML*> byIndex(counts.size(), nullptr);
    std::string name;
    Engine::cXML* icon = nullptr;
    for (unsigned i = 0; icons->getChildAt(i, icon, &name); ++i) {
        int index = -1;
        fromWString(index, icon->getAttribute("index"));
        // An index out of range, or one already taken, is skipped with a warning; its count then
        // has no icon and gets no item.
        if (index < 0 || index >= static_cast<int>(counts.size()) ||
            byIndex[size_t(index)] != nullptr) {
            Engine::debugPrintString("(WW) Briefing: icon '" + name + "' of " + kLayoutPath +
                                     " has no free index below " + std::to_string(counts.size()));
            continue;
        }
        byIndex[size_t(index)] = icon;
    }
    for (size_t i = 0; i < counts.size(); ++i) {
        // Zero counts and counts with no icon make no item: counts {3, 0, 2} make the items
        // "enemy0" and "enemy2".
        if (counts[i] == 0 || byIndex[i] == nullptr)
            continue;
        auto* item = new cEnemiesSliderItem(getFreeId());
        item->load(byIndex[i]);
        item->setCount(counts[i]);
        item->setUnit(unitOfIcon(*byIndex[i]), counts[i]);
        // Above the dialog's panel and texts, between the layout's two
        // scissors, which keep a sliding page inside the parchment.
        item->setDepth(kEnemyItemDepth);
        m_slider->addItem(item);
        addObject(item, "enemy" + std::to_string(i));
    }
}

std::string cBriefing::describeEnemies() const
{
    std::string text;
    if (!m_slider)
        return text;
    for (guiObject* object : m_slider->getItems())
        if (const auto* item = dynamic_cast<const cEnemiesSliderItem*>(object)) {
            if (!text.empty())
                text += ' ';
            // The text reads like "goblin:3 orc:2" and is empty when there are no items.
            text += item->getUnit() + ':' + std::to_string(item->getCount());
        }
    return text;
}

void cBriefing::refreshArrows()
{
    const bool hasSlider = m_slider != nullptr;
    const int page = hasSlider ? m_slider->getCurrentPage() : 0;
    const int pages = hasSlider ? m_slider->getPageCount() : 1;
    // Next shows only if a later page exists, and previous only after the first page. Without a
    // slider it is page 0 of 1, so both stay hidden.
    showWidget(getChild("next_enemy"), page + 1 < pages);
    showWidget(getChild("prev_enemy"), page > 0);
}

void cBriefing::showMission(const std::string& mission)
{
    m_mission = mission;
    // reload rebuilds the whole layout, so every widget below is set on fresh children.
    reload();
    showFriendPlaces(true);
    // show runs only when the dialog is hidden or disabled, so an open briefing is not shown
    // again.
    if (!isVisible() || !isEnabled())
        show();
    // What the enemy row shows, unit:count, for the tests of the program.
    Engine::traceEvent("briefing", "enemies " + mission + " " + describeEnemies());
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    Engine::cXML* descriptions =
        resources != nullptr ? resources->getXML(cMissionSelector::kDescriptionsPath) : nullptr;
    Engine::cXML* missions = nullptr;
    Engine::cXML* element = nullptr;
    // Without a description for the mission, the method returns here, leaving the name, score bar
    // and social widgets as reload left them.
    if (descriptions == nullptr || !descriptions->getChild("missions", missions) ||
        !missions->getChild(mission, element)) {
        Engine::debugPrintString("can't find briefing for level " + mission);
        if (descriptions != nullptr)
            Engine::releaseXml(descriptions);
        return;
    }
    if (auto* name = dynamic_cast<guiText*>(getChild("mission_name")))
        name->setText(translate(element->getAttribute("name")) + u" " +
                      element->getAttribute("number"));
    Engine::releaseXml(descriptions);
    const int state =
        g_gameState != nullptr ? g_gameState->getInt(missionStateKey(mission).c_str(), 1) : 1;
    if (auto* score = dynamic_cast<guiProgressBar*>(getChild("mission_score")))
        score->setProgress(progressOfState(state));
    refreshSocialWidgets();
    fillFriendsScores();
}

void cBriefing::fillFriendsScores()
{
    auto* list = dynamic_cast<guiList*>(getChild("friend_list"));
    // Rows fill only while friend places are meant to be shown, a social component exists, and the
    // list widget is present.
    if (!m_friendsShown || getFacebookComponent() == nullptr || list == nullptr)
        return;
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    Engine::cXML* layout = resources != nullptr ? resources->getXML(kLayoutPath) : nullptr;
    Engine::cXML* row = nullptr;
    if (layout != nullptr && layout->getChild("friend", row)) {
        // The layout's "friend" element is the row template, the same element createObject skips;
        // at most four rows are filled.
        fillFriendRows(*list, *row, getMissionScores(m_mission), kBriefingFriendSlots, kLayoutPath);
        Engine::traceEvent("briefing", "friends " + m_mission + " " + describeFriendRows(*list));
        // The places are shown again, so the slot markers match the new row count.
        showFriendPlaces(true);
    }
    if (layout != nullptr)
        Engine::releaseXml(layout);
}

void cBriefing::showFriendPlaces(bool show)
{
    m_friendsShown = show;
    auto* list = dynamic_cast<guiList*>(getChild("friend_list"));
    auto* places = dynamic_cast<guiUnion*>(getChild("friend_places"));
    if (list == nullptr || places == nullptr)
        return;
    const size_t rows = list->getItems().size();
    // The list and places show only when asked to, with at least one row, and while the player is
    // logged in. Two rows show "first" and "second" and hide the other two.
    const bool shown = show && rows > 0 && isPlayerLoggedIn();
    showWidget(list, shown);
    showWidget(places, shown);
    const char* const slots[kBriefingFriendSlots] = {"first", "second", "third", "fourth"};
    for (size_t i = 0; i < kBriefingFriendSlots; ++i)
        showWidget(places->getChild(slots[i]), i < rows);
}

void cBriefing::onEvent(const Social::Scores::cMissionScoresEvent& event)
{
    // Scores for another mission, or arriving while no mission is set, change nothing.
    if (event.m_mission == m_mission && !m_mission.empty())
        fillFriendsScores();
}

void cBriefing::refreshSocialWidgets()
{
    const bool social = getFacebookComponent() != nullptr;
    const bool loggedIn = social && isPlayerLoggedIn();
    showWidget(getChild("login"), social && !loggedIn);
    showWidget(getChild("invite"), loggedIn);
    Engine::traceEvent("briefing", describeSocialWidgets(*this, {"login", "invite"}));
    // Without a social component, the login and invite buttons stay hidden and the texts keep
    // their layout defaults.
    if (!social)
        return;
    for (const char* name : {"title", "description"})
        if (auto* text = dynamic_cast<guiMultiText*>(getChild(name)))
            text->setCurrentText(loggedIn ? "lider" : "not_logged");
    showWidget(getChild("empty_friends_help"), loggedIn);
    showWidget(getChild("bottom_horizontal_line"), !loggedIn);
}

void cBriefing::onEvent(const Social::Facebook::cLoginEvent& event)
{
    // A failed login changes nothing.
    if (event.m_success && getFacebookComponent() != nullptr) {
        refreshSocialWidgets();
        fillFriendsScores();
    }
}

void cBriefing::start()
{
    close(false);
    setGameMode(kGameModeBattle, true);
    // The flag is written only while it is still 0, so a stored 1 is left as it is.
    if (g_gameState != nullptr && g_gameState->getInt("start_game_from_briefing", 0) == 0)
        g_gameState->setInt("start_game_from_briefing", 1);
}

void cBriefing::show()
{
    cTemplateDialog::show();
    setInfoPanelVisible(false);
}

void cBriefing::hide()
{
    cTemplateDialog::hide();
    setInfoPanelVisible(true);
}

void cBriefing::draw()
{
    cTemplateDialog::draw();
    // Page markers are drawn only when there is more than one page.
    if (m_slider && m_slider->getPageCount() > 1)
        m_slider->drawMarkers();
}

bool cBriefing::onChildClicked(const std::string& name)
{
    if (name == "close") {
        close(false);
    } else if (name == "start") {
        start();
        // Only "start" returns true, so that update reports the click even after the dialog has
        // closed; the other buttons return false.
        return true;
    } else if (name == "login") {
        startAuthorization();
    } else if (name == "invite") {
        inviteFriends("");
    } else if (name == "next_enemy" && m_slider &&
               m_slider->getCurrentPage() + 1 < m_slider->getPageCount()) {
        m_slider->setCurrentPage(m_slider->getCurrentPage() + 1);
    } else if (name == "prev_enemy" && m_slider && m_slider->getCurrentPage() > 0) {
        m_slider->setCurrentPage(m_slider->getCurrentPage() - 1);
    }
    return false;
}

int cBriefing::update(float dt)
{
    const int clicked = cTemplateDialog::update(dt);
    // A click on "start" returns the dialog's id at once and skips the slider update for that
    // frame.
    if (clicked != 0 && onChildClicked(getChildName(clicked)))
        return getId();
    if (m_slider) {
        Engine::cVector2 pointer;
        const Engine::cVector2 origin = getOrigin();
        // A press outside the update rect, which is taken relative to the dialog's origin, skips
        // the slider update for this frame. Origin (100,50) with rect (10,20)-(110,70) accepts x
        // from 110 to 210 and y from 70 to 120. With no press, the slider updates.
        const bool outside =
            isInputDownUnconsumed(0, &pointer) &&
            (pointer.x < origin.x + m_updateRect.minX || pointer.x > origin.x + m_updateRect.maxX ||
             pointer.y < origin.y + m_updateRect.minY || pointer.y > origin.y + m_updateRect.maxY);
        if (!outside)
            m_slider->update(dt);
    }
    refreshArrows();
    // Any click reports the dialog's id, and no click reports 0.
    return clicked != 0 ? getId() : 0;
}
