// A row or column of item widgets inside a clipped window, scrolled by whole
// item steps and fractions of them: by dragging or flicking inside the
// window, by dragging its slider's thumb, or with two scroll buttons that
// step once when pressed and repeat while held. It remembers a selected item,
// drawn with a selection image, and hides its slider and buttons when all
// items fit. Element "list".
//
// Layout: "slider" (required, with its "button" track child; its "bg" child
// is an image under it), "front_image", "back_image", "mask" (an image whose
// opaque pixels shape the window), "left_btn" and "right_btn" (scroll
// buttons with "shift", "time", "time2"), "selected_item",
// "selection_image_before", "vertical", "extents", "item_offset" (pixels
// from one item to the next; 0 counts as absent and is logged),
// "top_scissors_offset", "bottom_scissors_offset", "anchor", "position".
// The items are drawn inside a round avatars' batch, closed before the
// window's mask ends: the round pictures of all the rows go out together.
#pragma once

#include "ui/guiButtonEx.h"

#include <functional>
#include <memory>
#include <vector>

class cCircledAvatarBatch;
class guiImage;
class guiManager;
class guiSlider;
class guiList;

// The backward and forward buttons of a list.
class guiScrollButton : public guiButtonEx
{
  public:
    guiScrollButton(int id, const Engine::cXML* element, guiList* list, float direction);

    int update(float dt) override;
    bool handlePress(bool pressed) override;
    void setHover(bool over) override;

  private:
    guiList* m_owner;
    float m_direction;
    guiList* m_list = nullptr;
    guiSlider* m_slider = nullptr;
    float m_shift = 0.0f;
    float m_time = 0.0f;
    float m_time2 = 0.0f;
    float m_held = 0.0f;
};

class guiList : public guiObject
{
  public:
    guiList(int id, const Engine::cXML* element);
    ~guiList() override;

    void draw() override;
    int update(float dt) override;
    bool hitTest(const Engine::cVector2&) override { return false; }
    void setOffset(const Engine::cVector2& offset) override;
    Engine::cVector2 getPosition() override { return m_position; }
    void setPosition(const Engine::cVector2& position) override;
    int getAnchor() override { return m_anchor; }
    void setAnchor(int anchor) override;
    void reloadResources() override {}

    // Takes ownership.
    void addItem(guiObject* item);
    // Takes ownership of all, in order, and lays the list out once (a long
    // list filled item by item is laid out after every item).
    void addItems(const std::vector<guiObject*>& items);
    void clearItems();
    // Detaches without deleting; a widget that is not an item is ignored.
    void removeItem(guiObject* item);
    // Detaches and deletes.
    void deleteItem(guiObject* item);
    guiObject* findItem(int id) const;
    int getFreeId() const;
    void sortItems(const std::function<bool(guiObject*, guiObject*)>& less);

    // One step backward (-1) or forward (+1), as the scroll buttons do.
    void step(float direction);
    void layout();

    bool isValid() const { return m_slider != nullptr; }
    guiSlider* getSlider() const { return m_slider; }
    float getValue() const { return m_value; }
    int getSelected() const { return m_selected; }
    void setSelected(int index) { m_selected = index; }
    int getLastActivatedId() const { return m_lastActivated; }
    const std::vector<guiObject*>& getItems() const { return m_items; }
    const Engine::cRect& getClipRect() const { return m_clipRect; }
    bool controlsVisible() const;

    // Element name "list": a list without its slider is not created.
    static void registerElements();

  private:
    Engine::cVector2 axisOffset(float index) const;
    // The position resolved for the anchor, plus the offset.
    Engine::cVector2 origin() const;
    void updateRange();
    // Takes the item without laying the list out.
    void appendItem(guiObject* item);
    void detachAt(std::size_t index);
    void drawSelection();
    void markScreenOnOverlay();

    guiManager* m_back;
    guiManager* m_front;
    guiManager* m_itemWidgets;
    std::vector<guiObject*> m_items;
    std::vector<Engine::cVector2> m_basePositions;
    std::unique_ptr<guiImage> m_selection;
    std::unique_ptr<cCircledAvatarBatch> m_avatars;
    guiImage* m_mask = nullptr;
    Engine::cVector2 m_topMargin;
    Engine::cVector2 m_bottomMargin;
    unsigned m_itemOffset = 0;
    Engine::cVector2 m_extents;
    Engine::cVector2 m_position;
    Engine::cRect m_clipRect;
    bool m_vertical = false;
    int m_anchor = 0;
    guiSlider* m_slider = nullptr;
    float m_value = 0.0f;
    int m_selected = -1;
    int m_lastActivated = 0;
    bool m_selectionBefore = false;
};
