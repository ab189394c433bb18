// The clip rectangle of the layout format (element "scissors"): when its turn
// comes in the draw order it restricts all further drawing to a screen
// rectangle, or with a size of (0, 0) lifts the restriction again. Layouts
// bracket the clipped widgets with a pair: one with a size below them (lower
// depth) and one of size (0, 0) above them. It clips drawing only; pointer
// routing has its own clip in the widget manager.
//
// Keys: "deep", "visible", "enable", "position", "scissors_size", "anchor".
#pragma once

#include "ui/guiObject.h"

class cGuiScissors : public guiObject
{
  public:
    cGuiScissors(int id, const Engine::cXML* element);

    void draw() override;
    Engine::cVector2 getPosition() override { return m_position; }
    void setPosition(const Engine::cVector2& position) override { m_position = position; }
    int getAnchor() override { return m_anchor; }
    void setAnchor(int anchor) override { m_anchor = anchor; }
    void reloadResources() override {}

    // The screen rectangle it clips to; false when it lifts the clip.
    bool getClipRect(Engine::cRect& out);

    static void registerElements();

  private:
    Engine::cVector2 m_position;
    Engine::cVector2 m_scissorsSize;
    int m_anchor = 0;
};
