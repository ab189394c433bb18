// The achievements list, its rows and the uncollected-rewards dialog; see
// Achievements.h.
#include "menu/Achievements.h"

#include "effects/FlyingEffect.h"
#include "events/AchievementEventInfo.h"
#include "events/AchievementSettings.h"
#include "menu/MenuLayout.h"
#include "shop/OwnShop.h"

#include "common/GameModes.h"
#include "common/GlobalAccessors.h"
#include "ui/RadialProgressBar.h"
#include "ui/guiImage.h"
#include "ui/guiList.h"
#include "ui/guiText.h"

#include "Platform.h"
#include "TextConversions.h"
#include "interfaces/IResourceManager.h"
#include "xml/XML.h"

#include <algorithm>

namespace
{

// The stars' flight to the total: read by the dialog itself.
constexpr const char* kStarEffectElement = "star_effect";

// The font draws these two characters as the coin and the star.
const char16_t* rewardPrefix(int rewardType)
{
    // Coin and star rewards get their prefix character and a space.
    switch (rewardType) {
    case kRewardCoins:
        return u"\u00AE ";
    case kRewardStars:
        return u"\u00A9 ";
    default:
        // Any other reward type shows its amount without a prefix.
        return u"";
    }
}

void setVisible(guiObject* widget, bool visible)
{
    // Missing children are common in layouts, so null is ignored.
    if (widget != nullptr)
        widget->setVisible(visible);
}

void setText(guiObject* widget, const std::u16string& text)
{
    // A null or non-text widget fails the cast and is skipped.
    if (auto* label = dynamic_cast<guiText*>(widget))
        label->setText(text);
}

cAchievementEventInfo* asAchievement(cEventInfo* event)
{
    // The type is checked before the static_cast, so other event kinds and null yield null.
    return event != nullptr && event->getEventType() == kEventAchievement
               ? static_cast<cAchievementEventInfo*>(event)
               : nullptr;
}

cAchievementEventInfo* findAchievementEvent(uint32_t id)
{
    // Null when there is no event storage or the id is no longer an achievement event.
    const cEventStorage* events = cEventStorage::instance();
    return events != nullptr ? asAchievement(events->findById(id)) : nullptr;
}

// A row laid out by the achievement's item for that view, with its handler
// installed; null when neither the item nor "default" lays out that view.
cConfigurableGuiUnion* createRow(int id, const cAchievementEventInfo& event, const char* view)
{
    // The layout chosen for the view. A null layout means no row, and callers skip adding one.
    const Engine::cXML* layout = event.getNotificationLayout(view);
    if (layout == nullptr)
        return nullptr;
    auto* row = new cConfigurableGuiUnion(id, nullptr);
    row->load(layout);
    // The handler fills the row's children as it is built, so the row shows its event from the
    // start.
    row->setCommandHandler(new cAchievementCommandHandler(row, event));
    return row;
}

const cAchievementCommandHandler* handlerOf(const guiObject* row)
{
    // Null for a row of another class or one whose handler is not an achievement handler.
    const auto* owner = dynamic_cast<const cConfigurableGuiUnion*>(row);
    return owner != nullptr
               ? dynamic_cast<const cAchievementCommandHandler*>(owner->getCommandHandler())
               : nullptr;
}

} // namespace

cAchievementCommandHandler::cAchievementCommandHandler(cConfigurableGuiUnion* row,
                                                       const cAchievementEventInfo& event)
{
    // The attach comes first, because setEvent fills the row's children only when there is an
    // owner.
    attach(row, true);
    setEvent(event);
}

void cAchievementCommandHandler::handleCommand(const std::string& command)
{
    // Only the "get" button collects; every other command is ignored.
    if (command != "get")
        return;
    if (cEventInfo* event = findEvent())
        event->complete(true);
}

void cAchievementCommandHandler::setEvent(const cAchievementEventInfo& event)
{
    // Both ids are stored before the settings check, so row lookups work even for an achievement
    // without settings.
    m_achievementId = event.getAchievementId();
    m_eventId = event.getId();
    const Engine::cXML* settings = getAchievementSettings(m_achievementId);
    if (settings == nullptr || m_owner == nullptr)
        return;
    const uint32_t progress = event.getProgress();
    // Progress is a percentage: 100 or more counts as completed.
    const bool completed = progress >= 100;
    // The amount is capped at kMaxRewardAmount before it is shown or counted.
    const auto amount =
        static_cast<int32_t>(std::min<uint32_t>(event.getAmount(), kMaxRewardAmount));
    guiObject* amountText = m_owner->getChild("amount");
    if (amountText != nullptr)
        setText(amountText, rewardPrefix(event.getRewardType()) + intToWide(amount));
    if (guiObject* get = m_owner->getChild("get")) {
        // The button is enabled only when the achievement is completed. An uncompleted one with an
        // amount text still shows it, disabled.
        const bool collectable = amount != 0 && !event.isDone();
        get->setEnable(completed && collectable);
        get->setVisible(collectable && (completed || amountText != nullptr));
    }
    bool showProgress = event.getShowProgress();
    // A non-empty "show_progress" in the settings overrides the event. Any value other than "1" or
    // "true", such as "0", turns progress off.
    const std::u16string& own = settings->getAttribute("show_progress");
    if (!own.empty())
        showProgress = own == u"1" || own == u"true";
    // For example, progress 40 sets the radial to 0.4. The radial is touched only when progress is
    // shown, and it hides once completed.
    if (auto* radial = dynamic_cast<cRadialProgressBar*>(m_owner->getChild("radial_progress"));
        radial != nullptr && showProgress) {
        radial->setProgress(static_cast<float>(progress) / 100.0f);
        radial->setVisible(!completed);
    }
    if (auto* icon = dynamic_cast<guiImage*>(m_owner->getChild("complited_icon"))) {
        // The icon is rebuilt from the sprite the layout already gave it.
        icon->setSprite(createAchievementIcon(m_achievementId, icon->getSprite()));
        icon->setVisible(completed);
    }
    setText(m_owner->getChild("title"), getAchievementTitle(m_achievementId));
    setText(m_owner->getChild("description"), getAchievementDescription(m_achievementId));
    setVisible(m_owner->getChild("not_complited_with_progress"), !completed && showProgress);
    setVisible(m_owner->getChild("not_complited"), !completed && !showProgress);
    if (guiObject* percent = m_owner->getChild("percent_text")) {
        // The percent text never shows more than 100.
        setText(percent, intToWide(static_cast<int32_t>(std::min<uint32_t>(progress, 100))));
        percent->setVisible(!completed && showProgress);
    }
    setText(m_owner->getChild("score"), intToWide(amount));
}

cAchievements::cAchievements()
{
    // Without the layout the dialog stays empty and never registers as a listener.
    Engine::cXML* layout = getMenuLayout(kLayoutPath);
    if (layout == nullptr)
        return;
    load(layout);
    Engine::cXML* listElement = nullptr;
    // The list is built from its element before the layout is released below.
    if (layout->getChild("list", listElement) && listElement != nullptr) {
        m_list = new guiList(0, listElement);
        addObject(m_list);
    }
    if (cEventStorage* events = cEventStorage::instance())
        events->addListener(this);
    Engine::releaseXml(layout);
    // Tells the screen underneath that it is covered. The destructor uncovers it again only in the
    // main menu.
    notifyScreenUncovered(false);
}

cAchievements::~cAchievements()
{
    if (g_gameMode == kGameModeMainMenu)
        notifyScreenUncovered(true);
    if (cEventStorage* events = cEventStorage::instance())
        events->removeListener(this);
    m_rows.clear();
}

bool cAchievements::update(float dt)
{
    return cDialog::update(dt);
}

cConfigurableGuiUnion* cAchievements::findRow(int achievementId) const
{
    // A linear search that returns the first row showing this achievement.
    for (cConfigurableGuiUnion* row : m_rows) {
        const cAchievementCommandHandler* handler = handlerOf(row);
        if (handler != nullptr && handler->getAchievementId() == achievementId)
            return row;
    }
    return nullptr;
}

void cAchievements::onEventChanged(cEventInfo* event, int kind)
{
    cAchievementEventInfo* achievement = asAchievement(event);
    if (achievement == nullptr || m_list == nullptr)
        return;
    cConfigurableGuiUnion* row = findRow(achievement->getAchievementId());
    // New rows take the list's next free id and are tracked in both m_rows and the list.
    if (kind == kEventAdded) {
        cConfigurableGuiUnion* added =
            createRow(m_list->getFreeId(), *achievement, "menu_notifications");
        if (added != nullptr) {
            m_rows.push_back(added);
            m_list->addItem(added);
        }
    } else if (kind == kEventRemoved) {
        if (row != nullptr) {
            // The row came from findRow over m_rows, so find always locates it.
            m_rows.erase(std::find(m_rows.begin(), m_rows.end(), row));
            m_list->deleteItem(row);
        }
    } else if (row != nullptr) {
        if (auto* handler = dynamic_cast<cAchievementCommandHandler*>(row->getCommandHandler()))
            handler->setEvent(*achievement);
    }
}

cUncollectedAchievements::cUncollectedAchievements()
{
    setTraceName(kLayoutPath);
    // Builds the layout, list, star flight and totals once. Rows come later through
    // onEventChanged.
    reload();
    if (cEventStorage* events = cEventStorage::instance())
        events->addListener(this);
}

cUncollectedAchievements::~cUncollectedAchievements()
{
    if (cEventStorage* events = cEventStorage::instance())
        events->removeListener(this);
    m_achievements.reset();
    if (m_layout != nullptr)
        Engine::releaseXml(m_layout);
}

void cUncollectedAchievements::reload()
{
    // Loads only once; later calls return at once.
    if (m_layout != nullptr)
        return;
    Engine::cXML* layout = getMenuLayout(kLayoutPath);
    if (layout == nullptr)
        return;
    m_layout = layout;
    load(layout);
    // May be null if the layout has no list child of that class. Every user checks it.
    m_list = dynamic_cast<guiList*>(getChild("list"));
    // The flight reads the "star_effect" element of this same layout, which readsOwnElement claims
    // for the dialog.
    m_starFlight = std::make_unique<cFlyingEffect>(layout, kStarEffectElement);
    setTotalText();
}

cAchievementEventInfo* cUncollectedAchievements::rowEvent(guiObject* row) const
{
    const cAchievementCommandHandler* handler = handlerOf(row);
    return handler != nullptr ? findAchievementEvent(handler->getEventId()) : nullptr;
}

bool cUncollectedAchievements::readsOwnElement(const std::string& elementName) const
{
    return elementName == kStarEffectElement;
}

void cUncollectedAchievements::onEventChanged(cEventInfo* event, int kind)
{
    cAchievementEventInfo* achievement = asAchievement(event);
    // Only completed achievements (progress of 100 or more) concern this dialog. Still, each
    // change that passes refreshes the totals.
    if (achievement == nullptr || achievement->getProgress() <= 99)
        return;
    // Unlike the full list, the row id here is the event's id.
    if (kind == kEventAdded && !achievement->isDone() && achievement->getAmount() != 0 &&
        m_list != nullptr) {
        cConfigurableGuiUnion* row = createRow(static_cast<int>(achievement->getId()), *achievement,
                                               "uncollected_achievements");
        if (row != nullptr) {
            m_list->addItem(row);
            // m_total sums capped amounts of every reward type, and update closes the dialog once
            // it drops to zero or below.
            m_total +=
                static_cast<int>(std::min<uint32_t>(achievement->getAmount(), kMaxRewardAmount));
        }
    }
    setTotalText();
}

void cUncollectedAchievements::setTotalText()
{
    // The stars and the coins still waiting, each beside its own icon; a
    // currency with nothing waiting hides, unless neither has anything.
    int stars = 0;
    int coins = 0;
    if (m_list != nullptr)
        for (guiObject* row : m_list->getItems()) {
            const cAchievementEventInfo* event = rowEvent(row);
            if (event == nullptr || event->isDone())
                continue;
            const int amount =
                static_cast<int>(std::min<uint32_t>(event->getAmount(), kMaxRewardAmount));
            if (event->getRewardType() == kRewardCoins)
                coins = std::min(coins + amount, kMaxRewardAmount * 64);
            else if (event->getRewardType() == kRewardStars)
                stars = std::min(stars + amount, kMaxRewardAmount * 64);
        }
    // Stars show if any are waiting or if no coins are. With 0 stars and 0 coins the star total
    // reads 0; with 0 stars and 30 coins only the coins show.
    const bool showStars = stars != 0 || coins == 0;
    // A text is rewritten only when its sum changed, or on the first call.
    if (stars != m_starsTotal || !m_totalsShown)
        setText(getChild("total_text"), intToWide(stars));
    if (coins != m_coinsTotal || !m_totalsShown)
        setText(getChild("coins_total_text"), intToWide(coins));
    m_starsTotal = stars;
    m_coinsTotal = coins;
    m_totalsShown = true;
    for (const char* name : {"total_text", "total_icon"})
        ::setVisible(getChild(name), showStars);
    for (const char* name : {"coins_total_text", "coins_total_icon"})
        ::setVisible(getChild(name), coins != 0);
}

void cUncollectedAchievements::collectNextReward()
{
    if (m_list == nullptr)
        return;
    // Collects the first undone reward only. The next is collected when this flight finishes, so
    // rewards fly one at a time.
    for (guiObject* row : m_list->getItems()) {
        cAchievementEventInfo* event = rowEvent(row);
        if (event == nullptr || event->isDone())
            continue;
        const int amount =
            static_cast<int>(std::min<uint32_t>(event->getAmount(), kMaxRewardAmount));
        // The event stays in the list, now done, and later passes skip it.
        event->complete(false);
        m_starFlight->launch();
        m_total -= amount;
        return;
    }
    // Every row is collected (or its event is gone): nothing is left to fly for.
    m_total = 0;
}

void cUncollectedAchievements::dropFirstDoneRow()
{
    if (m_list == nullptr)
        return;
    // Deletes the first row whose event is done or gone, one row per call.
    for (guiObject* row : m_list->getItems()) {
        cAchievementEventInfo* event = rowEvent(row);
        if (event != nullptr && !event->isDone())
            continue;
        // A row whose event is gone removes nothing from the total.
        if (event != nullptr)
            m_total -= static_cast<int>(std::min<uint32_t>(event->getAmount(), kMaxRewardAmount));
        m_list->deleteItem(row);
        return;
    }
}

void cUncollectedAchievements::onChildClicked(const std::string& name)
{
    // Clicks are ignored while taking all, or while the full achievements list is open on top.
    if (m_takingAll || m_achievements)
        return;
    if (name == "close") {
        close(false);
    } else if (name == "continue") {
        continueToShop();
    } else if (name == "take_all_btn") {
        // Starts the first flight. update collects a reward each time a flight finishes.
        m_takingAll = true;
        m_starFlight->launch();
    } else if (name == "achievements") {
        // The full list replaces this dialog in update and draw until its own update returns true.
        m_achievements = std::make_unique<cAchievements>();
        m_achievements->show(true);
    }
}

int cUncollectedAchievements::update(float dt)
{
    // The clicked child's id is returned to the caller, whatever is handled here.
    const int clicked = cTemplateDialog::update(dt);
    if (clicked != 0) {
        onChildClicked(getChildName(clicked));
        // A click that closed the dialog ends the frame here.
        if (!isEnabled())
            return clicked;
    }
    // With nothing left to collect the dialog moves on to the shop, including when it was opened
    // with no rows.
    if (m_total <= 0) {
        continueToShop();
        return clicked;
    }
    if (m_takingAll) {
        m_starFlight->update(dt);
        // collectNextReward launches the next flight, or sets the total to zero once every row is
        // collected.
        if (m_starFlight->isFinished())
            collectNextReward();
    }
    // When the full list ends, one done row is dropped: the one whose reward was collected there.
    if (m_achievements && m_achievements->update(dt)) {
        m_achievements.reset();
        dropFirstDoneRow();
    }
    setTotalText();
    return clicked;
}

void cUncollectedAchievements::continueToShop()
{
    // Closes this dialog before opening the shop.
    close(true);
    openOwnShop();
}

void cUncollectedAchievements::draw()
{
    // While the full list is open, only it is drawn.
    if (m_achievements) {
        m_achievements->draw();
        return;
    }
    cTemplateDialog::draw();
    // The star flight is drawn over the dialog only while taking all.
    if (m_takingAll)
        m_starFlight->draw();
}

void openShopOrUncollectedAchievements(bool openShopOtherwise)
{
    // The first completed, uncollected achievement with a non-zero reward opens the dialog, which
    // deletes itself on close.
    if (const cEventStorage* events = cEventStorage::instance()) {
        for (const auto& [id, event] : events->getEvents()) {
            const cAchievementEventInfo* achievement = asAchievement(event);
            if (achievement != nullptr && achievement->getProgress() >= 100 &&
                !achievement->isDone() && achievement->getAmount() != 0) {
                auto* dialog = new cUncollectedAchievements();
                dialog->setDeleteOnClose(true);
                dialog->show();
                return;
            }
        }
    }
    // Without any uncollected reward, the shop opens only when asked.
    if (openShopOtherwise)
        openOwnShop();
}
