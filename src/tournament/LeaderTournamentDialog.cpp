// The leader dialog (see LeaderTournamentDialog.h).
#include "tournament/LeaderTournamentDialog.h"

#include "Conversions.h"
#include "Platform.h"
#include "TextConversions.h"
#include "friends/SocialComponent.h"
#include "interfaces/IResourceManager.h"
#include "interfaces/IStringManager.h"
#include "system/GameState.h"
#include "tournament/TournamentDialogParts.h"
#include "ui/DialogsManager.h"
#include "ui/guiButtonEx.h"
#include "ui/guiImage.h"
#include "ui/guiMultiText.h"
#include "ui/guiText.h"
#include "xml/XML.h"

namespace
{

// The last place each kind of dialog was shown for, kept in the game state so that the same place
// does not open the dialog again.
constexpr const char* kGeneralPlaceKey = "prev_tournament_general_place_for_lead_dlg";
constexpr const char* kFriendsPlaceKey = "prev_tournament_friend_place_for_lead_dlg";
// The player's best score, filled into the share text.
constexpr const char* kBestScoreKey = "max_tournament_scores";

// The dialog constructed last. The tweet result arrives through a static callback, so this is how
// it finds its dialog.
cLeaderTournamentDialog* g_openLeaderDialog = nullptr;

std::u16string translatedText(const std::u16string& text)
{
    Engine::iStringManager* strings = Engine::iStringManager::instance();
    return strings != nullptr ? strings->translate(text) : text;
}

} // namespace

cLeaderTournamentDialog::cLeaderTournamentDialog(int32_t place, bool general)
    : m_place(place), m_general(general)
{
    // A newer dialog replaces an older one here.
    g_openLeaderDialog = this;
}

cLeaderTournamentDialog::~cLeaderTournamentDialog()
{
    // Cleared only if no newer dialog has taken the slot.
    if (g_openLeaderDialog == this)
        g_openLeaderDialog = nullptr;
}

void cLeaderTournamentDialog::loadLayout()
{
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    Engine::cXML* layout = resources != nullptr ? resources->getXML(kLayoutPath) : nullptr;
    if (layout == nullptr) {
        Engine::debugPrintString(std::string("(WW) ") + kLayoutPath +
                                 " not found: the leader has no dialog");
        return;
    }
    // load runs first because it reads m_coinsForPost, which the two buttons show below.
    load(layout);
    Engine::releaseXml(layout);
    if (auto* texts = dynamic_cast<guiMultiText*>(getChild("rating_texts"))) {
        texts->setCurrentText(m_general ? "general_rating" : "friends_rating");
        if (guiText* shown = texts->getCurrentText())
            shown->setText(replaceFirst(shown->getText(), u"%place", intToWide(m_place + 1)));
    }
    showNumber(*this, "face_book_btn", m_coinsForPost);
    showNumber(*this, "twitter_btn", m_coinsForPost);
    hideUnconfiguredShares(*this);
}

void cLeaderTournamentDialog::load(const Engine::cXML* node)
{
    cTemplateDialog::load(node);
    if (node == nullptr)
        return;
    const char* const medals[] = {"first_medal", "second_medal", "third_medal"};
    // A medal is added only for places 0 to 2, taken from the matching child of "medals".
    if (m_place >= 0 && m_place < 3)
        if (const Engine::cXML* medal = childOf(childOf(node, "medals"), medals[m_place]))
            addObject(new guiImage(getFreeId(), medal), "medal");
    const std::u16string& coins = node->getAttribute("count_coins_for_post");
    // Without the attribute, m_coinsForPost keeps its previous value.
    if (!coins.empty())
        fromWString(m_coinsForPost, coins);
}

void cLeaderTournamentDialog::reload()
{
    removeAll();
    loadLayout();
}

guiObject* cLeaderTournamentDialog::createObject(const Engine::cXML* node,
                                                 const std::string& elementName)
{
    // The share message is captured while the button is built, using the general or the friends'
    // text as the dialog's kind requires.
    if (elementName == "button_facebook" || elementName == "button_twitter") {
        if (const Engine::cXML* message = childOf(node, "message"))
            (elementName == "button_facebook" ? m_facebookText : m_twitterText) =
                translatedText(message->getAttribute(m_general ? "general_body" : "friend_body"));
        return new guiButtonEx(getFreeId(), node);
    }
    // Returns no object for "medals", so the generic builder skips it; load adds the one medal
    // itself.
    if (elementName == "medals")
        return nullptr;
    return cTemplateDialog::createObject(node, elementName);
}

void cLeaderTournamentDialog::setVisible(bool visible)
{
    cTemplateDialog::setVisible(visible);
    // Covers the main menu buttons while visible, and uncovers them when hidden.
    coverMainMenuButtons(visible);
}

int cLeaderTournamentDialog::update(float dt)
{
    const int clicked = cTemplateDialog::update(dt);
    const std::string name = clicked != 0 ? getChildName(clicked) : std::string();
    if (name == "close")
        close(true);
    else if (name == "twitter_btn")
        shareOnTwitter();
    else if (name == "face_book_btn")
        shareOnFacebook();
    // Reports the dialog's own id whenever any child was clicked.
    return clicked != 0 ? getId() : 0;
}

// The first "%number%" gets place + 1 and the second gets the best score. For example, place 1 and
// best 5000 turn "%number% ... %number%" into "2 ... 5000".
std::string cLeaderTournamentDialog::shareText(const std::u16string& text) const
{
    const int32_t best = g_gameState != nullptr ? g_gameState->getInt(kBestScoreKey, 0) : 0;
    std::u16string filled = replaceFirst(text, u"%number%", intToWide(m_place + 1));
    filled = replaceFirst(filled, u"%number%", intToWide(best));
    return wideToUtf8(filled);
}

void cLeaderTournamentDialog::shareOnFacebook()
{
    m_share.postToFeed(shareText(m_facebookText), "", g_gameState != nullptr);
}

void cLeaderTournamentDialog::shareOnTwitter()
{
    m_share.tweet(shareText(m_twitterText), &cLeaderTournamentDialog::onTweetResult,
                  g_gameState != nullptr);
}

void cLeaderTournamentDialog::onEvent(const Social::Facebook::cPostEvent&)
{
    // Pays only when the share reports the post as this dialog's own.
    if (m_share.takeFeedPost())
        payForShare();
}

void cLeaderTournamentDialog::onTweetResult(int result)
{
    cLeaderTournamentDialog* dialog = g_openLeaderDialog;
    // Nothing happens when no dialog is open.
    if (dialog != nullptr && dialog->m_share.takeTweetResult(result))
        dialog->payForShare();
}

void cLeaderTournamentDialog::payForShare()
{
    if (g_gameState == nullptr)
        return;
    // A share pays coins only, with no stars, and the game is saved at once.
    addTournamentAward(m_coinsForPost, 0);
    g_gameState->SaveGame();
}

bool showLeaderTournamentDialog(int32_t friendsPlace, int32_t generalPlace)
{
    if (g_gameState == nullptr || getDialogsManager() == nullptr)
        return false;
    // A general top-3 place wins over the friends' place: friendsPlace 0 with generalPlace 2 opens
    // the general dialog for place 2.
    const bool general = generalPlace >= 0 && generalPlace < 3;
    if (!general && !(friendsPlace >= 0 && friendsPlace < 3))
        return false;
    const int32_t place = general ? generalPlace : friendsPlace;
    const char* key = general ? kGeneralPlaceKey : kFriendsPlaceKey;
    // The same place as last time for this kind does not open the dialog again.
    if (place == g_gameState->getInt(key, -1))
        return false;
    // The friends' dialog is skipped when the social component is there but lists no friends.
    if (!general)
        if (FacebookComponent* component = getFacebookComponent();
            component != nullptr && component->getFriends().empty())
            return false;
    // The place is stored and saved before the dialog opens, so it is shown once for each place.
    g_gameState->setInt(key, place);
    g_gameState->SaveGame();
    auto* dialog = new cLeaderTournamentDialog(place, general);
    dialog->loadLayout();
    // The dialog deletes itself when closed.
    dialog->setDeleteOnClose(true);
    dialog->show();
    return true;
}
