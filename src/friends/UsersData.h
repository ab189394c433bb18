// The records of any users by their ids (the general rating's names and
// pictures): one request, answered with the users it names. The answer is
// untrusted: only requested ids are kept, each once, so a reply can never
// add more records than were asked for.
#pragma once

#include "friends/Operations.h"
#include "friends/SocialUser.h"

#include <string>
#include <vector>

namespace Social::Facebook
{

class cGetAnyUsersDataOperation : public cOperation
{
  public:
    // At most kMaxRequestedUsers ids are asked; the rest are dropped.
    static constexpr size_t kMaxRequestedUsers = 500;

    explicit cGetAnyUsersDataOperation(const std::vector<std::string>& uids);
    int32_t update(float dt) override;
    void reset() override;
    void onUsersDataReply(bool ok, const std::vector<sSocialUser>& users) override;

    const std::vector<sSocialUser>& getUsers() const { return m_users; }
    const std::vector<std::string>& getUids() const { return m_uids; }

  private:
    bool m_requestSent = false;
    std::vector<sSocialUser> m_users;
    std::vector<std::string> m_uids;
};

} // namespace Social::Facebook

// Sends cUsersInfoByFuidsEvent with the users of a done request.
class cNotifierOfReceiveFBUsersList : public iDataProcessor
{
  public:
    void process(cOperation* operation) override;
};

// Queues a users-data request for the ids with its notifier.
void requestUsersInfo(const std::vector<std::string>& uids);
