// The social login; see SocialLogin.h.
#include "friends/SocialLogin.h"

#include "Platform.h"
#include "common/AppSettings.h"
#include "events/AchievementRules.h"
#include "friends/FriendsOperations.h"
#include "friends/MissionScores.h"
#include "friends/SocialComponent.h"
#include "friends/SocialShare.h"
#include "system/GameState.h"
#include "ui/NetworkDialogs.h"

namespace
{

constexpr const char* kRewardedForLoginKey = "rewarded_for_login";
constexpr const char* kCoinsForLoginKey = "coins_for_login";
constexpr int kAmongFriendsAchievement = 4;

} // namespace

namespace Social::Facebook
{

int32_t cLoginOperation::update(float /*dt*/)
{
    // The flag is set even without a component, so the login is asked at most once; with no
    // component nothing is sent, and the status stays running until onLoginReply changes it.
    if (!m_requestSent) {
        m_requestSent = true;
        if (FacebookComponent* component = getFacebookComponent())
            component->login(getId(), 0);
    }
    return m_status;
}

void cLoginOperation::onLoginReply(bool ok, const sSocialUser& /*player*/)
{
    // Answers before the request was sent, or after the status settled, are ignored, so a second
    // answer cannot turn a done login into a failed one.
    if (m_requestSent && m_status == kOperationRunning)
        m_status = ok ? kOperationDone : kOperationFailed;
}

int32_t cGetUserDataOperation::update(float /*dt*/)
{
    if (!m_requestSent) {
        m_requestSent = true;
        if (FacebookComponent* component = getFacebookComponent())
            component->requestUserData("me", getId(), 0);
    }
    return m_status;
}

void cGetUserDataOperation::reset()
{
    // Clearing the flag makes the next update send the "me" request again.
    m_status = kOperationRunning;
    m_requestSent = false;
}

void cGetUserDataOperation::onUserDataReply(bool ok, const sSocialUser& user)
{
    if (!m_requestSent || m_status != kOperationRunning)
        return;
    // Only a social record with an id can stand for the logged-in player.
    if (!ok || user.kind != kSocialUserNetwork || user.uid.empty()) {
        // A successful reply whose record is of the wrong kind or has no uid is logged as a
        // warning; a failed reply fails without a log line.
        if (ok)
            Engine::debugPrint("(WW) social login: the player's record has no social id");
        m_status = kOperationFailed;
        return;
    }
    m_user = user;
    m_status = kOperationDone;
}

cAuthorizeOperation::cAuthorizeOperation()
{
    FacebookComponent* component = getFacebookComponent();
    if (component == nullptr)
        m_status = kOperationFailed;
    else if (component->isLoggedIn())
        m_status = kOperationDone;
}

int32_t cAuthorizeOperation::update(float dt)
{
    // The login is polled first, and the "me" request is only polled once the login is done.
    // Example: login running keeps this running; login done with user data running is still
    // running; both done sets the player and finishes.
    int32_t last = m_login.update(dt);
    if (last == kOperationDone) {
        last = m_userData.update(dt);
        if (last == kOperationDone) {
            FacebookComponent* component = getFacebookComponent();
            // The status is left as it is, and since both inner operations stay done, the next
            // update tries again.
            if (component == nullptr)
                return m_status;
            component->setPlayer(m_userData.getUser());
            m_status = kOperationDone;
            completeAchievementById(kAmongFriendsAchievement);
            // Asked after every login, with the page of the setting (empty
            // while it is unset).
            component->checkLike(component->getPlayer().uid, shareSetting("share_page_id"), 0, 0);
            return m_status;
        }
    }
    // Either inner failure fails the whole authorisation; last holds whichever inner status was
    // checked last.
    if (last == kOperationFailed)
        m_status = kOperationFailed;
    return m_status;
}

} // namespace Social::Facebook

int payLoginReward()
{
    // Without a game state nothing is paid, marked or saved.
    if (g_gameState == nullptr)
        return 0;
    const int rewarded = g_gameState->getInt(kRewardedForLoginKey, 0);
    // Bit 0 marks the profile paid, and the or keeps the other bits. Example: stored 6 has bit 0
    // clear, so 7 is written and coins are paid; stored 7 returns 0 at once.
    if ((rewarded & 1) != 0)
        return 0;
    g_gameState->setInt(kRewardedForLoginKey, rewarded | 1);
    // A missing, unreadable or negative amount pays nothing; the profile still
    // counts as paid.
    const int coins = hasAppSetting(kCoinsForLoginKey) ? getAppSettingInt(kCoinsForLoginKey) : 0;
    // Example: coins_for_login of 50 adds and returns 50; -5 or a missing key returns 0, and the
    // game is still saved.
    const int paid = coins > 0 ? coins : 0;
    if (paid > 0)
        g_gameState->addCoins(paid);
    g_gameState->SaveGame();
    return paid;
}

void cSaveUserdDataProcessor::process(cOperation* operation)
{
    // A missing operation, or one that is not done, only sends a failed login event: no reward, no
    // friends refresh and no save.
    if (operation == nullptr || operation->getStatus() != kOperationDone) {
        Social::Facebook::cLoginEvent(false).send();
        return;
    }
    payLoginReward();
    // The friends who play, asked at once (a fresh list is not enough here).
    enqueueOperation(new cGetGameFriendsListOperation(0));
    replaceUnloggedPlayer();
    // The event goes out after the reward, the friends request and the record replacement, and the
    // game is saved once more after it.
    Social::Facebook::cLoginEvent(true).send();
    if (g_gameState != nullptr)
        g_gameState->SaveGame();
}

namespace
{

void queueAuthorization()
{
    auto* authorization = new Social::Facebook::cAuthorizeOperation();
    authorization->setDataProcessor(new cSaveUserdDataProcessor());
    enqueueOperation(authorization);
}

} // namespace

void startAuthorization()
{
    // Queues only when the offline check returns false, that is when no dialog was shown.
    if (!showNoInternetDialogIfOffline())
        queueAuthorization();
}

void startAuthorizationIfSessionOpen()
{
    FacebookComponent* component = getFacebookComponent();
    // Nothing is queued without a component, without an open session, or when the player is
    // already logged in, so calls after a login add no authorisation.
    if (component == nullptr || component->getSessionState() != FacebookDelegate::kSessionOpen ||
        component->isLoggedIn())
        return;
    queueAuthorization();
}
