// Masked web sprites; see CircledWebSprite.h.
#include "friends/CircledWebSprite.h"

#include "common/gfxStencilMask.h"
#include "friends/CircledAvatarBatch.h"
#include "xml/XML.h"

// Without a parent, a child or a "mask" element, the sprite has no mask and draws as a plain web
// sprite. Otherwise the mask takes this sprite's drawn size and hot spot so that the two line up.
cCircledWebSprite::cCircledWebSprite(const Engine::cXML* parent, const char* childName)
    : gfxWebSprite(parent, childName)
{
    Engine::cXML* element = nullptr;
    Engine::cXML* mask = nullptr;
    if (parent == nullptr || childName == nullptr || !parent->getChild(childName, element) ||
        !element->getChild("mask", mask))
        return;
    m_mask = std::make_unique<gfxSprite>(element, "mask");
    m_mask->setSize(float(drawnWidth()), float(drawnHeight()), true);
    const Engine::cPoint* hotspot = getHotspot();
    m_mask->setHotspot(hotspot->x, hotspot->y);
}

// The copy gets its own clone of the mask, so the two sprites can be resized separately.
cCircledWebSprite::cCircledWebSprite(const cCircledWebSprite& other)
    : gfxWebSprite(other), m_mask(other.m_mask ? other.m_mask->clone() : nullptr)
{
}

cCircledWebSprite::~cCircledWebSprite() = default;

gfxSprite* cCircledWebSprite::clone() const
{
    return new cCircledWebSprite(*this);
}

// The hot spot and the size are passed on to the mask, so the circle keeps covering the picture
// after the layout moves or stretches it.
void cCircledWebSprite::setHotspot(int32_t x, int32_t y)
{
    gfxWebSprite::setHotspot(x, y);
    if (m_mask)
        m_mask->setHotspot(x, y);
}

void cCircledWebSprite::setSize(float width, float height, bool keepHotspot)
{
    gfxWebSprite::setSize(width, height, keepHotspot);
    if (m_mask)
        m_mask->setSize(width, height, keepHotspot);
}

void cCircledWebSprite::draw(float x, float y, float angle, float scaleX, float scaleY)
{
    // Without a mask nothing would open the stencil: the picture shows whole.
    if (!m_mask) {
        gfxWebSprite::draw(x, y, angle, scaleX, scaleY);
        return;
    }
    // An open batch only notes the draw; the picture appears when the batch flushes.
    if (cCircledAvatarBatch* batch = cCircledAvatarBatch::current()) {
        batch->add(*this, x, y, angle, scaleX, scaleY);
        return;
    }
    const int32_t outer = sStencilMask::activeReference();
    if (outer == 0) {
        // Alone, the stencil is cleared and the mask writes 1, so the picture shows only where the
        // stencil holds 1, inside the circle.
        sStencilMask mask(1);
        mask.clear();
        mask.beginWrite(false);
        m_mask->draw(x, y, angle, scaleX, scaleY);
        mask.endWrite();
        mask.beginMasked();
        gfxWebSprite::draw(x, y, angle, scaleX, scaleY);
        mask.end();
        return;
    }
    // Inside another mask: where the stencil holds the outer reference and
    // the mask is opaque, it rises by one; the picture shows only there.
    sStencilMask writer(outer);
    writer.beginWrite(true);
    m_mask->draw(x, y, angle, scaleX, scaleY);
    writer.endWrite();
    // For example, inside a mask of reference 2, pixels that hold 2 and lie under this mask become
    // 3, and only those show the picture, so it is cut by both masks.
    sStencilMask inner((outer + 1) & 0xFF);
    inner.beginMasked();
    gfxWebSprite::draw(x, y, angle, scaleX, scaleY);
    // Hands masking back to the outer mask.
    inner.end();
}

// Skips both the mask and the batch check. The batch calls it after writing all the masks; called
// elsewhere, it draws the square picture under whatever stencil state is active.
void cCircledWebSprite::drawPicture(float x, float y, float angle, float scaleX, float scaleY)
{
    gfxWebSprite::draw(x, y, angle, scaleX, scaleY);
}
