// The social layer as the screens see it: the optional social component,
// reached through one instance pointer that nothing sets in this game, and the
// two Facebook events it announces. While the pointer is empty the player is
// never logged in and no event is ever sent, so every social feature rests.
#pragma once

#include "common/SocialListener.h"

#include <string>

namespace Social
{

class iSocialComponent
{
  public:
    virtual ~iSocialComponent() = default;
    virtual bool isLoggedIn() = 0;
    // The likes count of the game's page.
    virtual int getLikesCount() = 0;
    // The logged-in player's user id on the social network; empty without a login.
    virtual std::string getPlayerUid() { return {}; }
};

inline iSocialComponent*& socialComponentSlot()
{
    static iSocialComponent* component = nullptr;
    return component;
}

inline iSocialComponent* getSocialComponent()
{
    return socialComponentSlot();
}

// Not owned; null removes it.
inline void setSocialComponent(iSocialComponent* component)
{
    socialComponentSlot() = component;
}

namespace Facebook
{

// A login attempt ended; m_success tells how.
class cLoginEvent : public cEventTemplate<cLoginEvent>
{
  public:
    explicit cLoginEvent(bool success) : m_success(success) {}
    bool m_success;
};

// The page's likes count changed.
class cLikeEvent : public cEventTemplate<cLikeEvent>
{
};

} // namespace Facebook

} // namespace Social

// True only while a social component exists and reports a login.
inline bool isPlayerLoggedIn()
{
    Social::iSocialComponent* component = Social::getSocialComponent();
    return component != nullptr && component->isLoggedIn();
}
