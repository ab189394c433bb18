// The tournament dialogs' share buttons (see TournamentShare.h).
#include "tournament/TournamentShare.h"

#include "events/AchievementRules.h"
#include "friends/FacebookComponent.h"
#include "friends/FeedPost.h"
#include "friends/SocialComponent.h"
#include "friends/SocialShare.h"
#include "tournament/TournamentDialogParts.h"
#include "ui/NetworkDialogs.h"
#include "ui/guiUnion.h"

cTournamentShare::cTournamentShare(guiUnion& dialog, const sShareNames& names)
    : m_dialog(dialog), m_names(names)
{
}

bool cTournamentShare::postToFeed(const std::string& text, const std::string& link, bool ready)
{
    if (showNoInternetDialogIfOffline() || !isPlayerLoggedIn() || !ready)
        return false;
    FacebookComponent* component = getFacebookComponent();
    if (component == nullptr)
        return false;
    // Set before the post goes out, so a result that comes back pays this dialog only while this
    // flag is up.
    m_feedPostPending = true;
    component->postToFeed(kTournamentPostTitle, text, link, onFeedPostResult);
    return true;
}

bool cTournamentShare::tweet(const std::string& text, void (*callback)(int), bool ready)
{
    if (showNoInternetDialogIfOffline())
        return false;
    if (!isTwitterLoggedIn() || !ready) {
        // Starts the Twitter login with no callback and reports false; the tweet is not sent by
        // this call.
        twitterLogin(nullptr);
        return false;
    }
    postTweet(text.c_str(), callback);
    return true;
}

bool cTournamentShare::takeFeedPost()
{
    if (!m_feedPostPending)
        return false;
    // Cleared first, so a second result for the same post neither reports nor pays again.
    m_feedPostPending = false;
    reportTournamentShare("tap_post_facebook_result_mission", m_names.feedWhere);
    return claim(kFeedButton, m_feedPaid);
}

bool cTournamentShare::takeTweetResult(int result)
{
    // A result of 0 is not counted, reported or paid.
    if (result == 0)
        return false;
    countTwitterPost(true);
    reportTournamentShare("tap_post_twitter_result_mission", m_names.tweetWhere);
    return claim(kTweetButton, m_tweetPaid);
}

bool cTournamentShare::claim(const char* buttonName, bool& paid)
{
    if (paid)
        return false;
    // When disableChild returns false the share pays only if payNeedsButton is false, e.g. under
    // kLeaderShareNames a missing button pays nothing and paid stays false.
    if (!disableChild(m_dialog, buttonName) && m_names.payNeedsButton)
        return false;
    paid = true;
    return true;
}
