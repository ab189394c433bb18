// The commander screens' social requests; see InvitationSocial.h.
#include "shop/InvitationSocial.h"

namespace Commanders
{

namespace
{

// A function-local static holds the installed service, and returning a reference to it lets
// setCommandersSocial write the same slot every getter reads. It starts null, so until a service
// is installed each entry point below does nothing.
iCommandersSocial*& socialSlot()
{
    static iCommandersSocial* social = nullptr;
    return social;
}

} // namespace

void setCommandersSocial(iCommandersSocial* social)
{
    socialSlot() = social;
}

iCommandersSocial* getCommandersSocial()
{
    return socialSlot();
}

void startAuthorization()
{
    if (iCommandersSocial* social = getCommandersSocial())
        social->startAuthorization();
}

void inviteFriends(const std::string& uids)
{
    if (iCommandersSocial* social = getCommandersSocial())
        social->inviteFriends(uids);
}

void askFriendsForTrainingPoints()
{
    if (iCommandersSocial* social = getCommandersSocial())
        social->askFriendsForTrainingPoints();
}

// Without a service m_request stays -1, so update never polls and the status stays pending for
// good.
cGetFriendsListOperation::cGetFriendsListOperation()
{
    if (iCommandersSocial* social = getCommandersSocial())
        m_request = social->requestFriends();
}

void cGetFriendsListOperation::update(float /*dt*/)
{
    iCommandersSocial* social = getCommandersSocial();
    // Polling happens only while pending with a valid request number; once done or failed, the
    // status is final and later calls return at once.
    if (m_status != iCommandersSocial::kPending || social == nullptr || m_request < 0)
        return;
    std::vector<sCommanderUser> users;
    const int status = social->pollFriends(m_request, users);
    // Friends are taken only on success, so a failure leaves m_users empty; any other polled
    // status keeps the operation pending.
    if (status == iCommandersSocial::kDone)
        m_users = std::move(users);
    if (status == iCommandersSocial::kDone || status == iCommandersSocial::kFailed)
        m_status = status;
}

} // namespace Commanders
