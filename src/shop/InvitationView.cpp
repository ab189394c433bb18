// The invitation view; see InvitationView.h.
#include "shop/InvitationView.h"

#include "Platform.h"
#include "ReportSystem.h"
#include "TextConversions.h"
#include "common/GlobalAccessors.h"
#include "friends/FriendRequests.h"
#include "friends/SocialComponent.h"
#include "friends/SocialLogin.h"
#include "game/commanders/CommandersStorage.h"
#include "help/TutorialManager.h"
#include "interfaces/IResourceManager.h"
#include "shop/CommandersButton.h"
#include "shop/SpecialisationDialog.h"
#include "system/GameState.h"
#include "ui/ToolTip.h"
#include "ui/guiButton.h"
#include "ui/guiList.h"
#include "ui/guiText.h"
#include "xml/XML.h"

namespace Commanders
{

cCandidate::cCandidate(int id, const Engine::cXML* element, const sSocialUser& user)
    : guiUnion(id), m_user(user)
{
    // A null element gives an empty row that still carries its user, so sendInvites can still read
    // its uid.
    if (element == nullptr)
        return;
    load(element);
    if (auto* name = dynamic_cast<guiText*>(getChild("name")))
        name->setText(utf8ToWide(m_user.name));
    setAvatarPicture(getChild("avatar"), m_user);
}

cCandidate::~cCandidate() = default;

bool cCandidate::isTicked() const
{
    auto* box = dynamic_cast<guiButton*>(getChild("checkbox"));
    // Ticked means the checkbox button's state is 1; a row without a checkbox counts as unticked.
    return box != nullptr && box->getState() == 1;
}

void cCandidate::setTicked(bool ticked)
{
    if (auto* box = dynamic_cast<guiButton*>(getChild("checkbox")))
        box->setState(ticked ? 1 : 0);
}

cInviteView::cInviteView(cCommandersStorage* storage) : m_storage(storage)
{
    setTraceName("invite_commanders_view");
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    Engine::cXML* layout = resources != nullptr ? resources->getXML(kLayoutPath) : nullptr;
    // Without the layout the view stays empty and m_friends stays null, so no friends request is
    // ever made.
    if (layout == nullptr) {
        Engine::debugPrintString(std::string("(EE) No layout ") + kLayoutPath);
        return;
    }
    load(layout);
    Engine::releaseXml(layout);
    // The wait animation starts hidden; refresh shows it only while a logged-in player's friends
    // request has not completed.
    showWidget(getChild("wait_anim"), false);
    refresh();
}

cInviteView::~cInviteView() = default;

void cInviteView::show()
{
    cTemplateDialog::show();
    refresh();
    cTutorialManager* tutorials = getTutorialManager();
    guiObject* buy = getChild("buy_btn");
    // The hint appears only while tutorial kTutorial is active, the same condition under which
    // hireBot hires for free.
    if (tutorials != nullptr && tutorials->findTutorial(kTutorial) && buy != nullptr &&
        getToolTip() != nullptr)
        getToolTip()->showTip(kHireHint, buy->getScreenPosition(), false, true);
}

void cInviteView::refresh()
{
    // A negative price means no bot is left or there is no storage; the buy button and bot picture
    // are then hidden. A price of 150 becomes the caption "150".
    const int price = m_storage != nullptr ? m_storage->getNextBotPrice() : -1;
    const bool botLeft = price >= 0;
    if (botLeft) {
        if (auto* buy = dynamic_cast<guiButton*>(getChild("buy_btn")))
            buy->setCaption(intToWide(price), 0);
        setAvatarPicture(getChild("bot_avatar"), m_storage->getNextBot());
    }
    showWidget(getChild("buy_btn"), botLeft);
    showWidget(getChild("bot_avatar"), botLeft);
    const bool loggedIn = isPlayerLoggedIn();
    showWidget(getChild("login_btn"), !loggedIn);
    for (const char* name : {"invite_btn", "select_all", "friends", "list_tile"})
        showWidget(getChild(name), loggedIn);
    // Logged out, the list widgets stay hidden and no friends request is created.
    if (!loggedIn)
        return;
    // The first logged-in call creates the request; later calls only keep the animation until it
    // completes. A failed operation is not replaced here.
    if (!m_friends || m_friends->getStatus() != kOperationDone) {
        // A failed request is asked again by update, after its pause.
        showWidget(getChild("wait_anim"), true);
        if (!m_friends)
            m_friends = std::make_unique<cGetFriendsListOperation>();
        return;
    }
    // The request has completed: the retry pause is reset and m_listShown stops update from
    // polling or refreshing for it again.
    m_retry.onSuccess();
    m_listShown = true;
    showWidget(getChild("wait_anim"), false);
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    Engine::cXML* layout = resources != nullptr ? resources->getXML(kLayoutPath) : nullptr;
    const Engine::cXML* row = nullptr;
    // The row template is the layout's "invite_candidate" child; without it the list is left as it
    // was.
    if (layout == nullptr || !layout->getChild("invite_candidate", row)) {
        Engine::debugPrint("cant find invite_candidate xml");
        if (layout != nullptr)
            Engine::releaseXml(layout);
        return;
    }
    if (auto* friends = dynamic_cast<guiList*>(getChild("friends"))) {
        friends->clearItems();
        // Friends already stored as commanders are skipped; with a null storage every friend gets
        // a row. The list takes the new rows.
        for (const sSocialUser& user : m_friends->getFriends())
            if (m_storage == nullptr || !m_storage->findCommander(user))
                friends->addItem(new cCandidate(friends->getFreeId(), row, user));
    }
    Engine::releaseXml(layout);
}

int cInviteView::update(float dt)
{
    const int clicked = cTemplateDialog::update(dt);
    const std::string& name = clicked != 0 ? getChildName(clicked) : std::string();
    // Close and buy return at once, skipping this frame's polling below.
    if (name == "close_btn") {
        close(false);
        return getId();
    }
    if (name == "buy_btn") {
        hireBot();
        return getId();
    }
    if (name == "login_btn")
        startAuthorization();
    else if (name == "select_all")
        selectAll();
    else if (name == "invite_btn")
        sendInvites();
    // A login button still visible while the player is logged in means the login just finished;
    // refresh then hides it and starts the friends request.
    guiObject* login = getChild("login_btn");
    if (login != nullptr && login->isVisible() && isPlayerLoggedIn())
        refresh();
    // Until the list is shown, a running request is polled each frame; once done, refresh builds
    // the rows.
    if (m_friends && !m_listShown) {
        if (m_friends->getStatus() == kOperationRunning)
            m_friends->update(dt);
        else if (m_friends->getStatus() == kOperationDone)
            refresh();
    }
    // On the first frame a failure is seen the pause starts; later frames count it down, and when
    // it elapses a fresh request replaces the failed one and is polled as above. Nothing retries
    // while logged out.
    if (m_friends && m_friends->getStatus() == kOperationFailed && isPlayerLoggedIn()) {
        if (!m_retry.isWaiting())
            m_retry.onFailure();
        else if (m_retry.update(dt))
            m_friends = std::make_unique<cGetFriendsListOperation>();
    }
    // Any click reports the view's id; otherwise 0.
    return clicked != 0 ? getId() : 0;
}

void cInviteView::hireBot()
{
    if (m_storage == nullptr)
        return;
    const sSocialUser bot = m_storage->getNextBot();
    // Only a bot is hired; a next entry of another kind leaves everything unchanged.
    if (bot.kind != kSocialUserBot)
        return;
    cTutorialManager* tutorials = getTutorialManager();
    const bool free = tutorials != nullptr && tutorials->findTutorial(kTutorial) != nullptr;
    // Outside the tutorial the price is paid in coins: with 300 coins and a price of 150, 150
    // remain; with 100 coins the bank opener, if set, gets "buy_page" and nothing changes.
    if (!free) {
        const int price = m_storage->getNextBotPrice();
        if (g_gameState == nullptr || price < 0 || g_gameState->getCoins() < price) {
            if (m_openBank)
                m_openBank("buy_page");
            return;
        }
        g_gameState->setCoins(g_gameState->getCoins() - price);
    }
    // The coins are taken before the commander is added, so the single SaveGame below stores both.
    m_storage->addCommander(bot);
    m_storage->saveCommanders();
    if (g_gameState != nullptr)
        g_gameState->SaveGame();
    // Completing the tutorial ends the free hire for later calls.
    if (tutorials != nullptr)
        tutorials->completeTutorial(kTutorial, false);
    close(true);
    if (Engine::g_reportSystem != nullptr) {
        // The count is taken after the new bot was added.
        const std::string bots = std::to_string(m_storage->countBots());
        Engine::g_reportSystem->logEventWithParams("buy_bot", "bot_number", bots.c_str(), nullptr);
    }
    // The dialog gets the commander just stored, an empty callback, and deletes itself when
    // closed.
    auto* dialog = new cChooseSpecializationDialog(
        m_storage->findCommander(bot), [] {}, m_storage);
    dialog->setDeleteOnClose(true);
    dialog->show();
}

void cInviteView::sendInvites()
{
    // The uids of ticked rows are joined by commas, e.g. "a,b"; with none ticked an empty string
    // is still passed on.
    std::string uids;
    if (auto* friends = dynamic_cast<guiList*>(getChild("friends"))) {
        for (guiObject* item : friends->getItems()) {
            auto* row = dynamic_cast<cCandidate*>(item);
            if (row == nullptr || !row->isTicked())
                continue;
            if (!uids.empty())
                uids += ',';
            uids += row->getUser().uid;
        }
    }
    inviteFriends(uids);
}

void cInviteView::selectAll()
{
    auto* all = dynamic_cast<guiButton*>(getChild("select_all"));
    auto* friends = dynamic_cast<guiList*>(getChild("friends"));
    if (all == nullptr || friends == nullptr)
        return;
    // Every row takes the "select_all" button's state: 1 ticks all rows, any other state unticks
    // them.
    for (guiObject* item : friends->getItems())
        if (auto* row = dynamic_cast<cCandidate*>(item))
            row->setTicked(all->getState() == 1);
}

} // namespace Commanders
