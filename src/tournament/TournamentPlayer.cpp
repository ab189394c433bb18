// The player and the network as the tournaments see them (see TournamentPlayer.h).
#include "tournament/TournamentPlayer.h"

#include "Platform.h"
#include "common/GameNames.h"
#include "friends/SocialComponent.h"
#include "interfaces/IEngine.h"

std::string tournamentPlayerUid()
{
    const FacebookComponent* component = getFacebookComponent();
    return component != nullptr && isPlayerLoggedIn() ? component->getPlayer().uid
                                                      : std::string(localPlayerId);
}

bool tournamentPlayerIsNetworkUser()
{
    const FacebookComponent* component = getFacebookComponent();
    return isPlayerLoggedIn() && component->getPlayer().kind == kSocialUserNetwork &&
           !component->getPlayer().uid.empty();
}

bool tournamentHasSocialComponent()
{
    return getFacebookComponent() != nullptr;
}

std::string tournamentSocialPlayerUid()
{
    const FacebookComponent* component = getFacebookComponent();
    return component != nullptr ? component->getPlayer().uid : std::string();
}

bool tournamentPlayerLoggedIn()
{
    return isPlayerLoggedIn();
}

bool tournamentNetworkAvailable()
{
    Engine::iEngine* engine = Engine::iEngine::instance();
    return engine != nullptr ? engine->isNetworkAvailable() : Engine::platform::networkAvailable();
}
