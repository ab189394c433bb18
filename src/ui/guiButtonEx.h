// The extended button: a button with a back sprite drawn behind it and, per
// state and per look (out, pressed, disabled), layer sprites drawn on top of
// its current sprite (icons, badges, shading). Most buttons of the game's
// screens are of this kind.
//
// Layout (element "button_ex"): everything of a button, plus the child "back"
// (a sprite) and, inside each state group's "out", "pressed" and "disabled",
// child elements of any name: the layer sprites of that state and look, in the
// order the element's children are kept (by element name, then as written),
// whose positions are offsets from the button's anchored screen position. A group
// without "pressed" shows its out layers moved by "pressed_offset" while pressed.
#pragma once

#include "ui/guiButton.h"

struct sLayerGroup {
    int m_id = 0;
    std::vector<std::shared_ptr<gfxSprite>> m_out;
    std::vector<std::shared_ptr<gfxSprite>> m_pressed;
    std::vector<std::shared_ptr<gfxSprite>> m_disabled;
};

class guiButtonEx : public guiButton
{
  public:
    guiButtonEx(int id, const Engine::cXML* element);
    // Loaded from the parent's child of that name; without it the button stays
    // empty in state 0.
    guiButtonEx(int id, const Engine::cXML* parent, const char* childName);
    ~guiButtonEx() override;

    void draw() override;
    void reset() override;
    void reloadResources() override;
    // Refuses (silently) a new state that has no layer group.
    void setState(int id) override;
    // Also chooses the layers of the current state and look.
    void updateSprite() override;
    void load(const Engine::cXML* element) override;
    void addGroup(const Engine::cXML* groupElement) override;

    const std::vector<gfxSprite*>& getLayers() const { return m_layers; }
    gfxSprite* getBack() const { return m_back.get(); }
    bool hasLayerGroup(int id) const { return m_layerGroups.count(id) != 0; }

    // Element name "button_ex".
    static void registerElements();

  protected:
    std::vector<gfxSprite*> m_layers;
    std::map<int, sLayerGroup> m_layerGroups;
    std::unique_ptr<gfxSprite> m_back;
};
