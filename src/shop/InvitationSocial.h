// What the commander screens ask of the social network: logging in, the
// player's friends, invitations and requests for training points. The
// requests go to one installed service; nothing installs one in this game
// (there is no social network on this platform), so logging in and inviting
// do nothing and a friends request never completes.
#pragma once

#include "game/commanders/Commander.h"

#include <string>
#include <vector>

namespace Commanders
{

class iCommandersSocial
{
  public:
    enum eStatus : int { kPending = 0, kDone = 1, kFailed = 2 };

    virtual ~iCommandersSocial() = default;
    virtual void startAuthorization() = 0;
    // uids joined by ",".
    virtual void inviteFriends(const std::string& uids) = 0;
    virtual void askFriendsForTrainingPoints() = 0;
    // A new friends request; its number for pollFriends.
    virtual int requestFriends() = 0;
    // The status of a request; when done, its friends in out.
    virtual int pollFriends(int request, std::vector<sCommanderUser>& out) = 0;
};

// Not owned; null removes it.
void setCommandersSocial(iCommandersSocial* social);
iCommandersSocial* getCommandersSocial();

// The entry points of the screens; each does nothing without a service.
void startAuthorization();
void inviteFriends(const std::string& uids);
void askFriendsForTrainingPoints();

// One request for the player's friends, polled by its owner every frame.
class cGetFriendsListOperation
{
  public:
    cGetFriendsListOperation();
    void update(float dt);
    // iCommandersSocial::eStatus.
    int getStatus() const { return m_status; }
    const std::vector<sCommanderUser>& getUsers() const { return m_users; }

  private:
    int m_request = -1;
    int m_status = iCommandersSocial::kPending;
    std::vector<sCommanderUser> m_users;
};

} // namespace Commanders
