// The mail button (see MailButton.h).
#include "ui/MailButton.h"

#include "Platform.h"
#include "TextConversions.h"
#include "Trace.h"
#include "ui/NetworkDialogs.h"
#include "xml/XML.h"

namespace
{

// Shared by every mail button; setUrlOpener replaces it.
cMailButton::tUrlOpener g_urlOpener = Engine::openUrl;

} // namespace

void cMailButton::setUrlOpener(tUrlOpener opener)
{
    // A null opener falls back to the platform's opener.
    g_urlOpener = opener != nullptr ? opener : Engine::openUrl;
}

cMailButton::cMailButton(int id, const Engine::cXML* node) : guiButtonEx(id, node)
{
    cMailButton::load(node);
}

cMailButton::cMailButton(int id, const Engine::cXML* parent, const char* childName)
    : guiButtonEx(id, parent, childName)
{
    const Engine::cXML* child = nullptr;
    // If the parent lacks the child, nothing is read. The url stays empty, so a click only logs a
    // warning.
    if (parent != nullptr && childName != nullptr && parent->getChild(childName, child))
        cMailButton::load(child);
}

void cMailButton::load(const Engine::cXML* node)
{
    const Engine::cXML* message = nullptr;
    // Without a "message" child, the earlier values stay as they were, which is empty for a new
    // button. Both attributes are converted from wide text to UTF-8.
    if (node != nullptr && node->getChild("message", message)) {
        m_messageFile = wideToUtf8(message->getAttribute("message_file"));
        m_url = wideToUtf8(message->getAttribute("url"));
    }
}

bool cMailButton::handlePress(bool pressed)
{
    // A release listener may delete the button; keep what the click needs.
    const std::string kind = m_messageFile;
    const std::string url = m_url;
    const bool clicked = guiButtonEx::handlePress(pressed);
    // The offline check runs only after a real click, so a press or a release without a click
    // never shows the no-Internet dialog. The click result is returned either way.
    if (!clicked || showNoInternetDialogIfOffline())
        return clicked;
    if (url.empty()) {
        Engine::debugPrint("(WW) Mail button '%s' has no page to open.", kind.c_str());
        return clicked;
    }
    // Both outcomes are traced as "opened" or "refused", using the kind kept before the press.
    const bool opened = g_urlOpener(url);
    if (!opened)
        Engine::debugPrint("(WW) Mail button '%s' could not open its page.", kind.c_str());
    if (Engine::traceEnabled())
        Engine::traceEvent("mail", kind + (opened ? " opened" : " refused"));
    return clicked;
}
