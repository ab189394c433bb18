// Users' records by id; see UsersData.h.
#include "friends/UsersData.h"

#include "Platform.h"
#include "friends/SocialComponent.h"

#include <algorithm>

namespace Social::Facebook
{

// The ids are cut to the first kMaxRequestedUsers before they are stored: with 600 ids, m_uids
// holds 500, and only the warning reports the other 100.
cGetAnyUsersDataOperation::cGetAnyUsersDataOperation(const std::vector<std::string>& uids)
    : m_uids(uids.begin(), uids.begin() + std::min(uids.size(), kMaxRequestedUsers))
{
    if (uids.size() > kMaxRequestedUsers)
        Engine::debugPrint("(WW) users data: %zu ids asked, the first %zu are sent", uids.size(),
                           kMaxRequestedUsers);
}

int32_t cGetAnyUsersDataOperation::update(float /*dt*/)
{
    // The request goes out on the first update only. Later updates just report the status that
    // onUsersDataReply sets. Without a Facebook component the flag is still set, so nothing is
    // sent and the status stays running.
    if (!m_requestSent) {
        m_requestSent = true;
        if (FacebookComponent* component = getFacebookComponent())
            component->requestUsersData(m_uids, getId(), 0);
    }
    return m_status;
}

// After a reset, the next update sends the request again.
void cGetAnyUsersDataOperation::reset()
{
    m_status = kOperationRunning;
    m_requestSent = false;
}

void cGetAnyUsersDataOperation::onUsersDataReply(bool ok, const std::vector<sSocialUser>& users)
{
    // A reply that comes before the request, or after the operation has finished, is ignored, so a
    // late or second reply cannot change the kept users.
    if (!m_requestSent || m_status != kOperationRunning)
        return;
    if (!ok) {
        m_status = kOperationFailed;
        return;
    }
    m_users.clear();
    size_t dropped = 0;
    // A record is kept only if its uid was asked for and is not kept already. For example, with a
    // and b asked, a reply a, b, a, z keeps a and b and drops 2.
    for (const sSocialUser& user : users) {
        const bool asked = std::find(m_uids.begin(), m_uids.end(), user.uid) != m_uids.end();
        const bool seen =
            std::any_of(m_users.begin(), m_users.end(),
                        [&user](const sSocialUser& kept) { return kept.uid == user.uid; });
        if (asked && !seen)
            m_users.push_back(user);
        else
            ++dropped;
    }
    if (dropped > 0)
        Engine::debugPrint("(WW) users data: %zu records not asked for or repeated, dropped",
                           dropped);
    m_status = kOperationDone;
}

} // namespace Social::Facebook

void cNotifierOfReceiveFBUsersList::process(cOperation* operation)
{
    auto* request = dynamic_cast<Social::Facebook::cGetAnyUsersDataOperation*>(operation);
    // Failed or still-running requests send no event.
    if (request == nullptr || request->getStatus() != kOperationDone)
        return;
    Social::Facebook::cUsersInfoByFuidsEvent(request->getUsers()).send();
}

void requestUsersInfo(const std::vector<std::string>& uids)
{
    auto* request = new Social::Facebook::cGetAnyUsersDataOperation(uids);
    request->setDataProcessor(new cNotifierOfReceiveFBUsersList());
    enqueueOperation(request);
}
