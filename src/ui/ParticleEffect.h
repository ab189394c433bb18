// A particle effect of the effects manager shown at a place of a layout,
// optionally seen only through a mask picture (element "particle_effect").
// Background effects, tower places and the mission selection also make it
// directly. The widget owns its emitter; the effect does not advance here,
// only its drawing and its place follow the widget.
//
// Layout: "name" (the effect; empty: the widget stays empty and draws
// nothing), "position", "anchor", "create_with_start_position" (the emitter
// is made already at its anchored place instead of at (0, 0)) and the child
// "mask", a sprite outside whose opaque pixels the particles are hidden.
#pragma once

#include "ui/guiObject.h"

#include <memory>
#include <string>

class cEmitter;
class gfxSprite;

class cParticleEffect : public guiObject
{
  public:
    // (dx, dy) shifts the layout's position. The last argument is handed on
    // by the callers of the effects manager and changes nothing here.
    cParticleEffect(int id, const Engine::cXML* node, float dx, float dy, bool unused);
    ~cParticleEffect() override;

    void draw() override;
    void setOffset(const Engine::cVector2& offset) override;
    Engine::cVector2 getPosition() override { return m_position; }
    void setPosition(const Engine::cVector2& position) override;
    // Without placing: the new anchor counts from the next placement.
    int getAnchor() override { return m_anchor; }
    void setAnchor(int anchor) override { m_anchor = anchor; }
    // A disabled widget's effect stands still: the emitter stops advancing.
    void setEnable(bool enabled) override;
    void reloadResources() override;

    // A new emitter of that effect; a name the manager does not know keeps
    // the current one. The new emitter moves to the widget's place at the
    // next placement.
    void setEffect(const std::string& name);

    cEmitter* getEmitter() const { return m_emitter.get(); }
    gfxSprite* getMask() const { return m_mask.get(); }

    // Element name "particle_effect".
    static void registerElements();

  private:
    // The anchored screen point plus the offset: the emitter's origin and
    // where the mask is carried.
    void place();

    std::unique_ptr<cEmitter> m_emitter;
    std::unique_ptr<gfxSprite> m_mask;
    Engine::cVector2 m_position;
    Engine::cVector2 m_maskOffset;
    int m_anchor = 0;
};
