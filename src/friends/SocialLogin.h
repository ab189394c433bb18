// The social login: the authorisation that opens a session and fetches the
// player's own record, and what follows a login.
//
// An authorisation holds two inner operations, registered under ids of their
// own but never queued: the login, then (once the login is done) the request
// for the "me" record. When both are done the record becomes the component's
// player record, the achievement "AmongFriends" completes and the like of the
// game's page is checked. Its processor, cSaveUserdDataProcessor, sends
// cLoginEvent: false for a failed authorisation; on success it first pays the
// login reward (once per profile: bit 0 of "rewarded_for_login", saved at
// once), starts a refresh of the friends who play, puts the player's record
// into the friends' score tables, and saves the game after the event.
#pragma once

#include "friends/Operations.h"
#include "friends/SocialUser.h"

namespace Social::Facebook
{

class cLoginOperation : public cOperation
{
  public:
    // Sends the login at the first update; the status stays as the answer set it.
    int32_t update(float dt) override;
    void onLoginReply(bool ok, const sSocialUser& player) override;

  private:
    bool m_requestSent = false;
};

// The record of the logged-in player ("me").
class cGetUserDataOperation : public cOperation
{
  public:
    int32_t update(float dt) override;
    // Running again; the next update asks again.
    void reset() override;
    // Done with a social record that has a uid; anything else fails.
    void onUserDataReply(bool ok, const sSocialUser& user) override;
    const sSocialUser& getUser() const { return m_user; }

  private:
    bool m_requestSent = false;
    sSocialUser m_user{kSocialUserUnknown};
};

class cAuthorizeOperation : public cOperation
{
  public:
    // Failed without a social component; done when the player is already
    // logged in; running otherwise.
    cAuthorizeOperation();
    int32_t update(float dt) override;

  private:
    cLoginOperation m_login;
    cGetUserDataOperation m_userData;
};

} // namespace Social::Facebook

// The processor of every authorisation.
class cSaveUserdDataProcessor : public iDataProcessor
{
  public:
    void process(cOperation* operation) override;
};

// The login button's command: the no-Internet dialog when offline, else an
// authorisation is queued.
void startAuthorization();
// A silent login when the social service already holds an open session for a
// player who is not logged in here.
void startAuthorizationIfSessionOpen();
// Pays coins_for_login unless this profile was paid before; marks the profile
// paid and saves at once. The coins paid (0 when none).
int payLoginReward();
