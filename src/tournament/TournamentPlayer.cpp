// The player and the network as the tournaments see them (see TournamentPlayer.h).
#include "tournament/TournamentPlayer.h"

#include "Platform.h"
#include "common/GameNames.h"
#include "friends/SocialComponent.h"
#include "interfaces/IEngine.h"

std::string tournamentPlayerUid()
{
    const std::string uid = tournamentSocialPlayerUid();
    return uid.empty() ? std::string(localPlayerId) : uid;
}

bool tournamentPlayerIsNetworkUser()
{
    return isPlayerLoggedIn() && !tournamentSocialPlayerUid().empty();
}

bool tournamentHasSocialComponent()
{
    return Social::getSocialComponent() != nullptr;
}

std::string tournamentSocialPlayerUid()
{
    Social::iSocialComponent* component = Social::getSocialComponent();
    return component != nullptr ? component->getPlayerUid() : std::string();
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
