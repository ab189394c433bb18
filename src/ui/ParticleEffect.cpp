// The particle-effect widget (see ParticleEffect.h).
#include "ui/ParticleEffect.h"

#include "Conversions.h"
#include "TextConversions.h"
#include "common/gfxRenderer.h"
#include "common/gfxSprite.h"
#include "common/gfxStencilMask.h"
#include "ui/guiAnchoring.h"
#include "ui/guiButtonParticles.h"
#include "ui/guiWidgetFactory.h"
#include "xml/XML.h"

namespace
{

// Factory for the "particle_effect" element. Widgets built from a layout get no shift, so their
// place is the layout's "position" alone.
guiObject* createParticleEffect(int id, const Engine::cXML* node)
{
    return new cParticleEffect(id, node, 0.0f, 0.0f, false);
}

} // namespace

void cParticleEffect::registerElements()
{
    guiWidgetFactory::registerWidget("particle_effect", createParticleEffect);
}

cParticleEffect::cParticleEffect(int id, const Engine::cXML* node, float dx, float dy, bool)
    : guiObject(id, node, nullptr)
{
    // Without a node or a "name", the constructor stops here: no emitter, no mask and no
    // placement. draw then returns at once, and the position stays (0, 0).
    if (node == nullptr || node->getAttribute("name").empty())
        return;
    const std::string name = wideToUtf8(node->getAttribute("name"));
    fromWString(m_position, node->getAttribute("position"));
    // The caller's (dx, dy) is added to the layout position. For example, "position" (100, 40)
    // with dx 20 gives (120, 40).
    m_position = m_position + Engine::cVector2(dx, dy);
    fromWString(m_anchor, node->getAttribute("anchor"));

    bool withStart = false;
    fromWString(withStart, node->getAttribute("create_with_start_position"));
    Engine::cVector2 start;
    // The start point is computed the same way place does it. The emitter's first particles
    // therefore appear at the widget's spot, rather than at (0, 0) before setPosition below moves
    // the origin.
    if (withStart) {
        start = m_position;
        anchorToScreen(m_anchor, start.x, start.y);
        start = start + m_offset;
    }
    if (cExplodingManager* manager = getExplodingManager())
        m_emitter.reset(manager->createEmitter(name, &start));
    // A widget created disabled gets an inactive emitter from the start.
    if (m_emitter)
        m_emitter->setActive(m_enabled);

    const Engine::cXML* mask = nullptr;
    if (node->getChildCount() != 0 && node->getChild("mask", mask) && mask != nullptr) {
        // The mask sprite is anchored top-left so its layout position can serve as an offset.
        // m_maskOffset holds that position, and place adds the current anchored point to it.
        m_mask = std::make_unique<gfxSprite>(mask);
        m_mask->setAnchor(gfxObject::kAnchorTopLeft);
        m_maskOffset = *m_mask->getPosition();
    }
    // Places the emitter and the mask now: setPosition stores m_position again and calls place.
    setPosition(m_position);
}

cParticleEffect::~cParticleEffect() = default;

void cParticleEffect::place()
{
    // Everything is recomputed from m_position, m_anchor and m_offset, so repeated calls give the
    // same result.
    Engine::cVector2 point = m_position;
    anchorToScreen(m_anchor, point.x, point.y);
    point = point + m_offset;
    if (m_emitter)
        m_emitter->setOrigin(point);
    if (m_mask)
        m_mask->setPosition(m_maskOffset + point);
}

void cParticleEffect::setPosition(const Engine::cVector2& position)
{
    m_position = position;
    place();
}

void cParticleEffect::setOffset(const Engine::cVector2& offset)
{
    m_offset = offset;
    place();
}

void cParticleEffect::setEffect(const std::string& name)
{
    cExplodingManager* manager = getExplodingManager();
    if (manager == nullptr)
        return;
    // The same emitter handed back again stays owned once.
    cEmitter* emitter = manager->createEmitter(name, nullptr);
    if (emitter != nullptr && emitter != m_emitter.get()) {
        m_emitter.reset(emitter);
        m_emitter->setActive(m_enabled);
    }
}

void cParticleEffect::setEnable(bool enabled)
{
    guiObject::setEnable(enabled);
    if (m_emitter)
        m_emitter->setActive(enabled);
}

void cParticleEffect::reloadResources()
{
    if (m_mask)
        m_mask->reload();
    if (m_emitter)
        m_emitter->reloadResources();
}

void cParticleEffect::draw()
{
    if (!m_visible || !m_emitter)
        return;
    // The anchored point depends on the screen size, so a resize moves the effect before it is
    // drawn.
    if (g_screenSizeChanged)
        place();
    if (!m_mask) {
        m_emitter->draw(-1);
        return;
    }
    cExplodingManager* manager = getExplodingManager();
    // Particles batched earlier are flushed first so they are not clipped by this widget's
    // stencil.
    if (manager != nullptr)
        manager->flushParticles();
    sStencilMask mask(1);
    mask.clear();
    mask.beginWrite(false);
    // The mask sprite's pixels are written into the stencil. The emitter is then drawn with the
    // stencil test on.
    m_mask->drawSelf();
    mask.endWrite();
    mask.beginMasked();
    m_emitter->draw(-1);
    // Flushing before mask.end submits this emitter's batched particles while the stencil test
    // still applies.
    if (manager != nullptr)
        manager->flushParticles();
    mask.end();
}
