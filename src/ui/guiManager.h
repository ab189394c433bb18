// The owning, depth-ordered widget list that every container, dialog and list
// holds. Once per frame its update walks the widgets from the top down,
// updates them and routes the single pointer: the topmost widget under the
// pressed pointer takes it and keeps it until the button is released (or
// until the pointer is found pressed anew: a release the list never saw). The
// result of a frame is the id of the widget clicked in it, 0 for none.
//
// Widgets run code during the walk (listeners of a click) that may remove,
// clear or reload the very list being walked. While a walk is in progress the
// manager therefore only unhooks widgets; it deletes them, drops the gaps and
// restores the depth order once the outermost walk has ended. A manager that
// its owner deletes in the middle of its own walk is retired the same way.
#pragma once

#include "Math.h"

#include <cstddef>
#include <vector>

class guiObject;

class guiManager
{
  public:
    guiManager() = default;
    guiManager(const guiManager&) = delete;
    guiManager& operator=(const guiManager&) = delete;
    virtual ~guiManager();

    // Deletes the manager, or, when called from inside its own update, empties
    // it and deletes it as that update returns. Owners use this instead of delete.
    static void destroy(guiManager* manager);

    // Takes ownership. A depth of exactly 0 becomes the next automatic depth,
    // 0.00001 above the previous one; widgets of equal depth keep the order in
    // which they were added.
    void add(guiObject* widget);
    // The first widget in list order with that id, else null.
    guiObject* find(int id) const;
    // Takes the widget out without deleting it; null when no widget has the id.
    guiObject* detach(int id);
    void remove(int id);
    // Deletes every widget, the last in the list first. The automatic depth
    // counter is kept.
    void clear();
    // Visible widgets, lowest depth first.
    void draw();
    // The per-frame update and pointer routing; returns the id of the widget
    // clicked in this update, else 0. holdsPointer, when given, receives whether
    // a widget held the pointer during the pass.
    int update(float dt, bool* holdsPointer);
    void showAll();
    void hideAll();
    void reloadAll();
    void setOffsetAll(const Engine::cVector2& offset);
    void setVisible(int id, bool visible);
    // Routing happens only while the pointer lies inside the rectangle; null
    // lifts the limit.
    void setClipRect(const Engine::cRect* rect);

    // The widgets in depth order (no gaps outside an update).
    const std::vector<guiObject*>& getObjects() const
    {
        ensureSorted();
        return m_objects;
    }
    std::size_t getCount() const;
    guiObject* getCaptured() const { return m_captured; }
    // Lets go of the held widget, without a click, and takes the pointer as up:
    // for an owner that stops updating the list while the pointer may be down.
    void releasePointer();

  private:
    // Removes the slot of a widget; during a walk the slot becomes a gap.
    void unlink(std::size_t index);
    // The work postponed by a walk: deletions, gaps, order.
    void settle();
    void ensureSorted() const;

    bool m_pointerDown = false;
    // The pointer's press count at the last update.
    unsigned m_pressCount = 0;
    guiObject* m_captured = nullptr;
    Engine::cVector2 m_pointer;
    Engine::cRect m_clipRect;
    bool m_clipOn = false;
    int m_depthCounter = 0;
    // Sorted by depth whenever it is read outside a walk.
    mutable std::vector<guiObject*> m_objects;

    int m_passDepth = 0;
    bool m_hasGaps = false;
    mutable bool m_needsSort = false;
    bool m_destroyAfterPass = false;
    std::vector<guiObject*> m_doomed;
};
