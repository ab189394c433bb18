// The info panel's login button (see FacebookLoginButton.h).
#include "game/infobar/FacebookLoginButton.h"

#include "Conversions.h"
#include "Trace.h"
#include "common/AppSettings.h"
#include "friends/Avatars.h"
#include "friends/PlayerUser.h"
#include "friends/SocialLogin.h"
#include "ui/guiButton.h"
#include "ui/guiImage.h"

namespace
{

// Hiding and disabling go together, so a hidden widget cannot take a click; a null widget is
// skipped.
void setShown(guiObject* widget, bool shown)
{
    if (widget != nullptr) {
        widget->setVisible(shown);
        widget->setEnable(shown);
    }
}

} // namespace

cFacebookLoginButton::cFacebookLoginButton(int id, const Engine::cXML* node) : guiUnion(id)
{
    // The avatar and its frame are hidden once the layout is loaded, so only "login" shows until a
    // login succeeds. A player already logged in gets the avatar at once.
    load(node);
    if (guiObject* avatar = getChild("avatar"))
        avatar->setVisible(false);
    if (guiObject* frame = getChild("frame_avatar"))
        frame->setVisible(false);
    if (auto* login = dynamic_cast<guiButton*>(getChild("login")))
        login->setCaption(toWString(getAppSettingInt("coins_for_login")), 0);
    if (isPlayerLoggedIn())
        showAvatar();
}

void cFacebookLoginButton::showAvatar()
{
    // The sprite is replaced only when createAvatarSprite gives one.
    if (auto* avatar = dynamic_cast<guiImage*>(getChild("avatar"))) {
        // Without the avatars' file the layout's picture stays.
        if (gfxSprite* picture = createAvatarSprite(getPlayerUser(), avatar->getSprite(), true))
            avatar->setSprite(picture);
    }
    setShown(getChild("avatar"), true);
    setShown(getChild("frame_avatar"), true);
    setShown(getChild("login"), false);
    // Whose picture the button shows, for the tests of the program.
    Engine::traceEvent("login_button", "avatar " + getPlayerUser().uid);
}

int cFacebookLoginButton::update(float dt)
{
    const int clicked = guiUnion::update(dt);
    // 0 means nothing was clicked; clicks on the union's other children are also answered as 0.
    if (clicked == 0 || getChildName(clicked) != "login")
        return 0;
    startAuthorization();
    return getId();
}

void cFacebookLoginButton::onEvent(const Social::Facebook::cLoginEvent& event)
{
    // A failed login leaves the login button as it was.
    if (event.m_success)
        showAvatar();
}
