// The player's record; see PlayerUser.h.
#include "friends/PlayerUser.h"

#include "friends/FacebookComponent.h"
#include "friends/SocialComponent.h"

const sSocialUser& getPlayerUser()
{
    static const sSocialUser localPlayerRecord(kSocialUserLocalPlayer);
    FacebookComponent* component = getFacebookComponent();
    if (component != nullptr && isPlayerLoggedIn())
        return component->getPlayer();
    return localPlayerRecord;
}
