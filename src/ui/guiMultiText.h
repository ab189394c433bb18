// A set of named texts of which one at a time is shown, at the set's own
// position: a label that switches between prepared wordings.
//
// Layout (element "multi_text"): "deep", "visible", "enable", "position",
// "anchor"; each child element is a text named by its element name (a later
// child of the same name replaces the earlier one).
#pragma once

#include "ui/guiObject.h"

#include <map>
#include <memory>
#include <string>

class guiText;

class guiMultiText : public guiObject
{
  public:
    guiMultiText(int id, const Engine::cXML* element);
    ~guiMultiText() override;

    // The current text, at the set's position resolved against the screen for
    // its anchor; nothing before the first setCurrentText.
    void draw() override;
    Engine::cVector2 getPosition() override;
    void setPosition(const Engine::cVector2& position) override;
    int getAnchor() override;
    void setAnchor(int anchor) override;

    // Hides the current text and shows the named one; an unknown name is
    // logged and changes nothing.
    void setCurrentText(const std::string& name);
    // The named text; null (logged) for an unknown name.
    guiText* getText(const std::string& name);
    guiText* getCurrentText() const { return m_current; }
    size_t getTextCount() const { return m_texts.size(); }

    // Element name "multi_text".
    static void registerElements();

  private:
    Engine::cVector2 m_position;
    int m_anchor = 0;
    std::map<std::string, std::unique_ptr<guiText>> m_texts;
    guiText* m_current = nullptr;
};
