// The player and the network as the tournaments see them (see TournamentPlayer.h).
#include "tournament/TournamentPlayer.h"

#include "Platform.h"
#include "friends/PlayerUser.h"
#include "friends/SocialComponent.h"
#include "interfaces/IEngine.h"

std::string tournamentPlayerUid()
{
    // The player user's uid, whatever the user's kind; it may be empty.
    return getPlayerUser().uid;
}

bool tournamentPlayerIsNetworkUser()
{
    const sSocialUser& player = getPlayerUser();
    // Both conditions are needed: a network kind and a nonempty uid.
    return player.kind == kSocialUserNetwork && !player.uid.empty();
}

bool tournamentHasSocialComponent()
{
    return getFacebookComponent() != nullptr;
}

std::string tournamentSocialPlayerUid()
{
    const FacebookComponent* component = getFacebookComponent();
    // Without a social component the uid is empty.
    return component != nullptr ? component->getPlayer().uid : std::string();
}

bool tournamentPlayerLoggedIn()
{
    return isPlayerLoggedIn();
}

bool tournamentNetworkAvailable()
{
    Engine::iEngine* engine = Engine::iEngine::instance();
    // The engine's answer is preferred; the platform is asked only when there is no engine.
    return engine != nullptr ? engine->isNetworkAvailable() : Engine::platform::networkAvailable();
}
