// The base of every widget: an id, a tint, a depth, the offset its container
// gives it, and the visible and enabled flags. A guiManager owns widgets, draws
// them in depth order, updates them and routes the single pointer to them
// through hitTest, handlePress, setHover and onDrag.
//
// A widget never deletes itself and never deletes its siblings: removal goes
// through the manager that owns it, which postpones the deletion while it is
// walking its widgets.
#pragma once

#include "Math.h"

#include <cstdint>
#include <string>

namespace Engine
{
class cXML;
}

class guiObject;

// An action listener: a plain function that takes the widget that acted.
using tGuiCallback = void (*)(guiObject* sender);

class guiObject
{
  public:
    // Reads "deep", "visible" and "enable" from node, or from its child element
    // childName when that is given (a missing child leaves the defaults). An
    // absent or empty attribute leaves the field's default.
    guiObject(int id, const Engine::cXML* node, const char* childName);
    guiObject(const guiObject&) = delete;
    guiObject& operator=(const guiObject&) = delete;

    virtual ~guiObject();
    virtual void draw() = 0;
    // Returns m_id; widgets that advance over time do so here.
    virtual int update(float dt);
    // The owner became active, or was deactivated.
    virtual void onShow();
    virtual void onHide();
    // Drops content loaded from XML and returns to the constructed state.
    virtual void reset();
    // Widgets that animate report whether their animation has ended.
    virtual bool isFinished();
    virtual bool hitTest(const Engine::cVector2& point);
    // true on a press, false on a release while the pointer is over the widget;
    // returns whether the transition completed a click.
    virtual bool handlePress(bool pressed);
    virtual void setHover(bool over);
    // Every frame while the pressed pointer is over the widget.
    virtual void onDrag(const Engine::cVector2& point);
    virtual void setColor(uint32_t argb);
    virtual const Engine::cVector2& getOffset();
    virtual void setOffset(const Engine::cVector2& offset);
    // The widget's own position, before anchor and offset.
    virtual Engine::cVector2 getPosition() = 0;
    virtual void setPosition(const Engine::cVector2& position) = 0;
    virtual int getAnchor();
    virtual void setAnchor(int anchor);
    // Listener types are "release", "press" and "unhover"; only buttons keep them.
    virtual void addActionListener(const std::string& type, tGuiCallback callback, void* data);
    virtual void removeActionListener(const std::string& type, tGuiCallback callback);
    virtual void* getData(const std::string& type, tGuiCallback callback);
    virtual void setVisible(bool visible);
    virtual void setEnable(bool enabled);
    // Widgets that hold textures acquire them again.
    virtual void reloadResources();

    // getPosition resolved against the screen for getAnchor, plus getOffset.
    Engine::cVector2 getScreenPosition();

    int getId() const { return m_id; }
    uint32_t getColor() const { return m_color; }
    float getDepth() const { return m_depth; }
    void setDepth(float depth) { m_depth = depth; }
    bool isHover() const { return m_hover; }
    bool isVisible() const { return m_visible; }
    bool isEnabled() const { return m_enabled; }

  protected:
    int m_id;
    uint32_t m_color = 0xFFFFFFFFu;
    Engine::cVector2 m_offset;
    // A larger depth is drawn later (on top) and routed first; 0 asks the
    // manager for an automatic depth.
    float m_depth = 0.0f;
    bool m_hover = false;
    bool m_visible = true;
    bool m_enabled = true;
};

// Shows and enables a widget together, or hides and disables it; null is let be.
void showWidget(guiObject* widget, bool shown);
