// The Facebook button (see FacebookButton.h).
#include "ui/FacebookButton.h"

#include "Conversions.h"

cFacebookButton::cFacebookButton(int id, const Engine::cXML* node) : guiButtonEx(id, node)
{
    cFacebookButton::load(node);
}

void cFacebookButton::load(const Engine::cXML*)
{
    refresh();
}

// Logged out: state 0, caption 0 reads "Login" and caption 1 is cleared. Logged in: state 2,
// caption 0 is cleared and caption 1 shows the likes count.
void cFacebookButton::refresh()
{
    if (!isPlayerLoggedIn()) {
        setState(0);
        setCaption(u"Login", 0);
        setCaption(u"", 1);
        return;
    }
    setCaption(u"", 0);
    setState(2);
    setCaption(toWString(getFacebookComponent()->getLikesCount()), 1);
}

bool cFacebookButton::handlePress(bool pressed)
{
    // The base press result is ignored; the button always reports the press as handled.
    guiButtonEx::handlePress(pressed);
    return true;
}

void cFacebookButton::onEvent(const Social::Facebook::cLoginEvent& event)
{
    // A failed login leaves the look unchanged.
    if (event.m_success)
        refresh();
}

void cFacebookButton::onEvent(const Social::Facebook::cLikeEvent&)
{
    refresh();
}
