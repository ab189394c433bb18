// The options screen's Facebook button: "Login" while the player is not
// logged in, the page's likes count once logged in, refreshed whenever the
// social layer announces a login or a like. The options screen makes it only
// while the social component exists, which it never does in this game; a
// button made without it shows its logged-out look and hears nothing.
#pragma once

#include "friends/SocialComponent.h"
#include "ui/guiButtonEx.h"

class cFacebookButton : public guiButtonEx,
                        public Social::iSocialListener<Social::Facebook::cLoginEvent>,
                        public Social::iSocialListener<Social::Facebook::cLikeEvent>
{
  public:
    cFacebookButton(int id, const Engine::cXML* node);

    // Refreshes the look only; the button part is not loaded again.
    void load(const Engine::cXML* node) override;
    // The button's press, answered true whatever it returned.
    bool handlePress(bool pressed) override;
    void onEvent(const Social::Facebook::cLoginEvent& event) override;
    void onEvent(const Social::Facebook::cLikeEvent& event) override;

  private:
    void refresh();
};
