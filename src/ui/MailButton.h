// The options screen's and the main menu's mail buttons ("subscribe",
// "tellafriend", "support"). A click while the network is up opens the
// button's mail page in the browser; offline it shows the no-Internet dialog
// instead. The button never reports a mail as sent and pays no reward: it
// cannot know whether the player sent anything.
//
// Layout: every extended-button key, and the child "message" with
// "message_file" (the kind of mail) and "url" (the page opened, http or
// https only).
#pragma once

#include "ui/guiButtonEx.h"

#include <string>

class cMailButton : public guiButtonEx
{
  public:
    cMailButton(int id, const Engine::cXML* node);
    // From the parent's child of that name.
    cMailButton(int id, const Engine::cXML* parent, const char* childName);

    // Reads only the "message" child; the button part stays as it is.
    void load(const Engine::cXML* node) override;
    bool handlePress(bool pressed) override;

    const std::string& getMessageFile() const { return m_messageFile; }
    const std::string& getUrl() const { return m_url; }

    // What opens the page; the platform's browser unless replaced (tests),
    // null restores it.
    using tUrlOpener = bool (*)(const std::string& url);
    static void setUrlOpener(tUrlOpener opener);

  private:
    std::string m_messageFile;
    std::string m_url;
};
