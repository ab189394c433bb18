// The info panel's login button ("login_button" in game/info_panel.xml): a
// small union whose button "login" offers the social login, captioned with
// the coins the login pays (the app setting "coins_for_login"), and which,
// once the player is logged in, shows the player's round picture ("avatar")
// in its "frame_avatar" instead. The shipped layout has none; a layout that
// gives one gets it from the panel's factory.
#pragma once

#include "friends/SocialComponent.h"
#include "ui/guiUnion.h"

class cFacebookLoginButton : public guiUnion,
                             public Social::iSocialListener<Social::Facebook::cLoginEvent>
{
  public:
    cFacebookLoginButton(int id, const Engine::cXML* node);

    // The union's update; a press of "login" starts the social login and
    // answers the button's own id, anything else 0.
    int update(float dt) override;
    void onEvent(const Social::Facebook::cLoginEvent& event) override;

    // The player's round picture over "avatar", shown with its frame; "login"
    // hidden and disabled.
    void showAvatar();
};
