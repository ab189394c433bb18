// The friends refresh of the tournaments (see ReceiverGameFriendsScores.h) and
// the manager's start of it.
#include "tournament/ReceiverGameFriendsScores.h"

#include "friends/FriendsOperations.h"
#include "friends/SocialComponent.h"
#include "tournament/TournamentManager.h"

std::string buildFriendsScoresUids(const cOperation* operation)
{
    std::string uids;
    // Other operation types skip the friend list, leaving only the player's id, or an empty
    // string. For example, friends "a" and "b" with player "p" give "a b p".
    if (const auto* friends = dynamic_cast<const cGetGameFriendsListOperation*>(operation)) {
        for (const sSocialUser& user : friends->getFriends())
            uids += user.uid + ' ';
    }
    if (const FacebookComponent* component = getFacebookComponent())
        uids += component->getPlayer().uid;
    return uids;
}

void cReceiverGameFriendsScores::process(cOperation* operation)
{
    // Only a finished friends-list operation leads to a scores request.
    if (dynamic_cast<cGetGameFriendsListOperation*>(operation) == nullptr)
        return;
    const std::string uids = buildFriendsScoresUids(operation);
    if (cTournamentManager* manager = getTournamentManager())
        manager->sendFriendsScoresRequest(uids, m_value);
}

void cTournamentManager::requestFriendsScores(int32_t value)
{
    // The receiver holds value until the list arrives, then process passes it to
    // sendFriendsScoresRequest.
    auto* operation = new cGetGameFriendsListOperation(0);
    operation->setDataProcessor(new cReceiverGameFriendsScores(value));
    enqueueOperation(operation);
}
