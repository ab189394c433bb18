// The older, simpler dialog: not a widget and not on the dialogs stack. It
// owns a widget manager filled from a small layout (fixed images and texts, a
// left and a right button), runs its own fly-in appear effect, and reports a
// click on its left or right button through two plain callbacks. Its owner
// keeps it, calls update and draw every frame and deletes it.
//
// Widget ids: 1 the left button ("btnleft"), 2 the right button ("btnright"),
// 3 + n the n-th child of "static" (a text when it has "string", a tiled
// image when it has "tile_size", else an image). Layout attributes: "offset",
// "autocenter", "bounding_box" and the appear keys of sAppearEffect.
//
// The back key answers like the right button, or like the left button of a
// dialog without a right button.
#pragma once

#include "Math.h"
#include "common/AppearEffect.h"

#include <string>

namespace Engine
{
class cXML;
}

class guiButtonEx;
class guiManager;
class guiObject;

using tDialogCallback = void (*)(int argument);

class cDialog
{
  public:
    cDialog();
    explicit cDialog(const Engine::cXML* element);
    // A layout the resource manager cannot give leaves the dialog unloaded and inert.
    explicit cDialog(const char* layoutPath);
    virtual ~cDialog();
    cDialog(const cDialog&) = delete;
    cDialog& operator=(const cDialog&) = delete;

    virtual void draw();
    // True when a widget was activated this frame (the result holds its id).
    virtual bool update(float dt);
    // Restarts the appear effect in that direction and tells every widget.
    virtual void show(bool shown);
    virtual bool isShown();

    void load(const Engine::cXML* element);
    // Takes ownership; every widget then gets the dialog's position as offset.
    void addObject(guiObject* widget);
    guiObject* findObject(int id);
    void setLeftButtonCallback(tDialogCallback callback, int argument);
    void setRightButtonCallback(tDialogCallback callback, int argument);

    // The id of the widget activated in the last update; 0 for none.
    int getResult() const { return m_result; }
    bool isLoaded() const { return m_loaded; }
    const Engine::cVector2& getDialogPosition() const { return m_position; }

  protected:
    void centre();

    bool m_loaded = false;
    bool m_shown = false;
    Engine::cVector2 m_offset;
    Engine::cVector2 m_position;
    bool m_autocenter = false;
    Engine::cPoint m_boundingBox;
    sAppearEffect m_appearEffect;
    int m_result = 0;
    tDialogCallback m_leftCallback = nullptr;
    int m_leftArgument = 0;
    tDialogCallback m_rightCallback = nullptr;
    int m_rightArgument = 0;
    guiButtonEx* m_leftButton = nullptr;
    guiButtonEx* m_rightButton = nullptr;
    guiManager* m_widgets = nullptr;
};

// A dialog that shows a text with two star counts: the first "%d" of its text
// becomes the stars the player has, the next the stars required. Without
// enough stars its left button hides and "btnrightcenter" replaces the right
// one; a "btnbuystars" button (id 101) runs the left callback too.
class cStarsDialog : public cDialog
{
  public:
    cStarsDialog(const char* layoutPath, int requiredStars, int playerStars);

    bool update(float dt) override;

  private:
    void loadStars(const Engine::cXML* element);

    int m_requiredStars;
    int m_playerStars;
};
