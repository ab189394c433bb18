// The description shown beside the buy-tower menu for the kind the player
// chose: one container layout per kind from game/tower_description_view.xml
// (children "archer", "flame", "balista", "mage", each with "right_border",
// "offset_to_right" and "offset_to_left"). It stands right of the menu, or
// left of it when it would cross the screen's right border.
#pragma once

#include "math/Vector2.h"

#include <memory>

namespace Engine
{
class cXML;
}
class guiUnion;

class cTowerDescriptionView
{
  public:
    static constexpr const char* kPath = "game/tower_description_view.xml";

    // Reads the layout document through the resource manager and keeps it.
    cTowerDescriptionView();
    // Keeps the given document instead (not owned; it must outlive the view).
    explicit cTowerDescriptionView(const Engine::cXML* document);
    cTowerDescriptionView(const cTowerDescriptionView&) = delete;
    cTowerDescriptionView& operator=(const cTowerDescriptionView&) = delete;
    ~cTowerDescriptionView();

    // Builds the description of a tower kind (0 to 3) beside the screen
    // anchor; a kind without a layout leaves the description empty.
    void show(int kind, const Engine::cVector2& anchor);
    // Deletes the description.
    void clear();
    void draw();

    guiUnion* getDescription() const { return m_description.get(); }
    int getRightBorder() const { return m_rightBorder; }

    // The layout child of a kind, null outside 0 to 3.
    static const char* kindChild(int kind);

  private:
    const Engine::cXML* m_document = nullptr;
    bool m_ownsDocument = false;
    std::unique_ptr<guiUnion> m_description;
    int m_rightBorder = 0;
};
