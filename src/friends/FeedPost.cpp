// The feed share's result; see FeedPost.h.
#include "friends/FeedPost.h"

#include "common/GameObjects.h"
#include "events/AchievementRules.h"
#include "events/EventInfo.h"
#include "events/EventStorage.h"
#include "friends/SocialComponent.h"
#include "friends/SocialLogin.h"

// Runs when the feed page closes. The login attempt comes before the result check, so it happens
// even when nothing was posted; getStatus always returns 1, so only a missing component skips it.
void onFeedPostResult(int posted)
{
    if (FacebookComponent* component = getFacebookComponent();
        component != nullptr && component->getStatus() != 0)
        startAuthorizationIfSessionOpen();
    if (posted == 0)
        return;
    countFacebookPost();
    // Without event storage only the event step is skipped; the post still counts and cPostEvent
    // is still sent.
    if (g_eventStorage != nullptr)
        if (cEventInfo* event = g_eventStorage->findByUniqueName("facebookpost"))
            event->complete(true);
    Social::Facebook::cPostEvent().send();
}
