// The container widget: every screen, panel and dialog. It owns a guiManager
// full of children built from a screen layout (one child element per widget,
// the element name choosing the class), places them inside its own box, and
// finds them again by name (the element's "tag", else its element name).
//
// Layout keys of a container element: "position", "all_children_relative",
// "with_optimization", "anchor", "size", "hotspot", "visible", "enable",
// "deep" and "tag". With all_children_relative (the default) a child's
// position is resolved for its anchor inside the box and then measured from
// the box's top-left corner, which the container hands down as the child's
// offset; a child container relays its own children when that offset is set.
#pragma once

#include "ui/guiObject.h"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

class guiManager;

class guiUnion : public guiObject
{
  public:
    // Where container boxes go: (channel, x, y, width, height, ARGB colour,
    // angle, centred). The renderer's developer overlay unless another is set;
    // null sets the overlay back.
    using tFrameDrawer = void (*)(int channel, float x, float y, float width, float height,
                                  uint32_t argb, float angle, bool centred);
    static void setFrameDrawer(tFrameDrawer drawer);
    // Hands one box to the current drawer (lists mark their window with it).
    static void drawFrame(int channel, float x, float y, float width, float height, uint32_t argb);

    explicit guiUnion(int id);
    ~guiUnion() override;

    void draw() override;
    // Routes the direct children; returns the id of a clicked direct child.
    int update(float dt) override;
    void setOffset(const Engine::cVector2& offset) override;
    Engine::cVector2 getPosition() override;
    void setPosition(const Engine::cVector2& position) override;
    int getAnchor() override;
    void setAnchor(int anchor) override;
    void reloadResources() override;
    // A container shown or hidden inside its owner passes the news on, so that
    // nested children (an edit box on a page of a dialog) start and stop
    // listening with the whole screen.
    void onShow() override;
    void onHide() override;

    // Builds the container from a layout element; may be called again, which
    // rebuilds the children from scratch with ids from 1.
    virtual void load(const Engine::cXML* node);
    virtual Engine::cPoint getSize();
    virtual Engine::cVector2 getHotspot();
    virtual void updateLayout();
    // The screen position of the box's top-left corner.
    virtual Engine::cVector2 getOrigin();
    // Shows or hides the container and tells the children.
    virtual void setActive(bool active);
    // The third argument has no effect. No relayout: the new hotspot takes
    // effect at the next updateLayout.
    virtual void setSize(float width, float height, float unused);
    // Takes ownership, registers the widget under name and places it.
    virtual void addObject(guiObject* widget, const std::string& name);
    // Called at the end of load, before updateLayout.
    virtual void onLoaded();
    virtual void placeChild(guiObject* widget, const Engine::cVector2& centre,
                            const Engine::cPoint& size);
    // Whether load leaves a child element alone because the container reads
    // it itself (settings, not a widget); such a child is no unknown element.
    virtual bool readsOwnElement(const std::string& elementName) const;
    // The widget factory used by load, with the id getFreeId hands out.
    virtual guiObject* createObject(const Engine::cXML* node, const std::string& elementName);
    // Unregisters the child and hands it to the caller; null for an unknown id.
    virtual guiObject* removeObject(const int& id);
    virtual void removeAll();

    guiObject* getChild(const std::string& name) const;
    int getChildId(const std::string& name) const;
    const std::string& getChildName(int id) const;
    bool hasChild(const std::string& name) const;
    int getFreeId() const;

    guiManager* getManager() const { return m_manager; }
    bool areAllChildrenRelative() const { return m_allChildrenRelative; }
    bool isOptimized() const { return m_withOptimization; }

    // Every element name of the layout format that a plain container knows:
    // "union" and "configurable_union" itself, the rest through the widget
    // factory. Null for unknown names and null nodes.
    static guiObject* createStandardObject(int id, const Engine::cXML* node,
                                           const std::string& elementName);

  protected:
    std::unordered_map<std::string, guiObject*> m_children;
    std::map<int, std::string> m_childNames;
    guiManager* m_manager;
    Engine::cVector2 m_screenSize;
    Engine::cVector2 m_position;
    Engine::cPoint m_size;
    Engine::cVector2 m_hotspot;
    int m_anchor = 0;
    bool m_allChildrenRelative = true;
    bool m_withOptimization = false;

  private:
    void replaceManager();
};
