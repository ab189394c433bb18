// The social component and the delegate's instance pointer (see FacebookComponent.h).
#include "friends/FacebookComponent.h"

#include "Platform.h"
#include "friends/FacebookDelegate.h"
#include "friends/SocialComponent.h"
#include "friends/SocialShare.h"

namespace
{

// Holds the installed component and delegate pointers and implements the component: a friends list
// stamped with its update time, a user lookup that adds placeholder records for unknown uids up to
// a limit, and the forwarding of each request to a delegate chosen at every call. isPlayerLoggedIn
// needs three things together: an installed component, a delegate whose session is kSessionOpen,
// and a player record of the social-login kind. Each destructor clears its pointer only while it
// is still the installed one.
FacebookComponent* g_facebookComponent = nullptr;
FacebookDelegate* g_facebookDelegate = nullptr;

} // namespace

FacebookDelegate::~FacebookDelegate()
{
    // A delegate that was already replaced leaves the newer one installed when it is destroyed.
    if (g_facebookDelegate == this)
        g_facebookDelegate = nullptr;
}

FacebookDelegate* getFacebookDelegate()
{
    return g_facebookDelegate;
}

void setFacebookDelegate(FacebookDelegate* delegate)
{
    g_facebookDelegate = delegate;
}

FacebookComponent* getFacebookComponent()
{
    return g_facebookComponent;
}

void setFacebookComponent(FacebookComponent* component)
{
    g_facebookComponent = component;
}

bool isPlayerLoggedIn()
{
    const FacebookComponent* component = getFacebookComponent();
    // The session state comes through delegate(), so a component with no delegate of its own and
    // none installed reads 0 and counts as logged out.
    return component != nullptr && component->getSessionState() == FacebookDelegate::kSessionOpen &&
           component->isLoggedIn();
}

FacebookComponent::FacebookComponent(FacebookDelegate* delegate) : m_delegate(delegate) {}

FacebookComponent::~FacebookComponent()
{
    if (g_facebookComponent == this)
        g_facebookComponent = nullptr;
}

FacebookDelegate* FacebookComponent::delegate() const
{
    // The delegate given at construction wins. Otherwise the installed one is read again at each
    // call, so a delegate installed after the component was made is still used.
    return m_delegate != nullptr ? m_delegate : getFacebookDelegate();
}

void FacebookComponent::setFriends(const std::vector<sSocialUser>& friends)
{
    // The stamp is taken before the list is copied in.
    m_friendsUpdateTime = static_cast<uint32_t>(Engine::getTimeMs());
    // A clock reading whose low bits are 0 must not look like "never set".
    if (m_friendsUpdateTime == 0)
        m_friendsUpdateTime = 1;
    m_friends = friends;
    // Placeholders appended by findUser go away with the replaced list, so the limit starts
    // counting from zero again.
    m_unknownUsers = 0;
}

const sSocialUser& FacebookComponent::findUser(const std::string& uid)
{
    // The player is checked first, so a friend with the player's uid can never be returned.
    if (uid == m_player.uid)
        return m_player;
    for (const sSocialUser& user : m_friends) {
        if (user.uid == uid)
            return user;
    }
    // This line is logged on every miss, including the ones past the limit.
    Engine::debugPrint("wrong user");
    if (m_unknownUsers >= kMaxUnknownUsers) {
        // The single overflow record is overwritten on each call past the limit, so a reference
        // taken from an earlier such call now shows the newest uid.
        m_overflowUser = sSocialUser(kSocialUserUnknown, uid, {}, {}, {});
        return m_overflowUser;
    }
    ++m_unknownUsers;
    // emplace_back may reallocate the vector, which is why earlier references into the friends
    // list do not survive.
    m_friends.emplace_back(kSocialUserUnknown, uid, std::string(), std::string(), std::string());
    return m_friends.back();
}

int32_t FacebookComponent::getSessionState() const
{
    const FacebookDelegate* target = delegate();
    // 0 is kSessionClosed.
    return target != nullptr ? target->getSessionState() : 0;
}

void FacebookComponent::update()
{
    if (FacebookDelegate* target = delegate())
        target->update();
}

void FacebookComponent::login(int32_t operationId, int32_t flags)
{
    if (FacebookDelegate* target = delegate())
        target->login(operationId, flags);
}

void FacebookComponent::requestUserData(const std::string& uid, int32_t operationId, int32_t flags)
{
    if (FacebookDelegate* target = delegate())
        target->requestUserData(uid, operationId, flags);
}

void FacebookComponent::requestFriends(const std::string& uid, int32_t operationId, int32_t flags)
{
    if (FacebookDelegate* target = delegate())
        target->requestFriends(uid, operationId, flags);
}

void FacebookComponent::requestGameFriends(const std::string& uid, int32_t operationId,
                                           int32_t flags)
{
    if (FacebookDelegate* target = delegate())
        target->requestGameFriends(uid, operationId, flags);
}

void FacebookComponent::checkLike(const std::string& uid, const std::string& pageId, int32_t first,
                                  int32_t second)
{
    if (FacebookDelegate* target = delegate())
        target->checkLike(uid, pageId, first, second);
}

// Both integers are ignored, and the delegate gets an empty data text.
void FacebookComponent::sendAppRequest(const std::string& recipients, const std::string& message,
                                       int32_t, int32_t)
{
    if (FacebookDelegate* target = delegate())
        target->sendAppRequest(recipients, message, std::string());
}

void FacebookComponent::requestUsersData(const std::vector<std::string>& uids, int32_t operationId,
                                         int32_t flags)
{
    if (FacebookDelegate* target = delegate())
        target->requestUsersData(uids, operationId, flags);
}

// The three integers are ignored. The data text goes to the same delegate call that sendAppRequest
// uses.
void FacebookComponent::sendRequest(const std::string& recipients, const std::string& message,
                                    const std::string& data, int32_t, int32_t, int32_t)
{
    if (FacebookDelegate* target = delegate())
        target->sendAppRequest(recipients, message, data);
}

// No delegate or session is checked: the dialog opens whatever the login state, and the callback
// goes straight to it.
void FacebookComponent::postToFeed(const std::string&, const std::string&, const std::string&,
                                   void (*callback)(int))
{
    openFacebookFeedDialog(callback);
}
