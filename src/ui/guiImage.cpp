// The image widget (see guiImage.h).
#include "ui/guiImage.h"

#include "Platform.h"
#include "common/gfxSprite.h"
#include "common/gfxWebSprite.h"
#include "ui/guiWidgetFactory.h"
#include "xml/XML.h"

using namespace Engine;

namespace
{

// The plain element name: the sprite comes from the node itself.
guiObject* createImage(int id, const cXML* node)
{
    return new guiImage(id, node);
}

guiObject* createWebImage(int id, const cXML* node)
{
    auto* image = new guiImage(id, node);
    // The constructor has already built a plain sprite from the same node; its anchor and position
    // are read here so the downloaded sprite takes the same place on screen.
    const int anchor = image->getAnchor();
    const cVector2 position = image->getPosition();
    // setSprite resets the owning pointer, so the plain sprite is deleted here.
    image->setSprite(new gfxWebSprite(node, nullptr));
    image->setAnchor(anchor);
    image->setPosition(position);
    return image;
}

} // namespace

void guiImage::registerElements()
{
    guiWidgetFactory::registerWidget("image", createImage);
    guiWidgetFactory::registerWidget("web_image", createWebImage);
}

guiImage::guiImage(int id, const cXML* element)
    : guiObject(id, element, nullptr), m_sprite(std::make_unique<gfxSprite>(element))
{
}

// guiObject reads its own keys from the child, while the sprite is built only when both names are
// given and the child exists.
guiImage::guiImage(int id, const cXML* parent, const char* childName)
    : guiObject(id, parent, childName)
{
    const cXML* child = nullptr;
    if (parent != nullptr && childName != nullptr && parent->getChild(childName, child))
        m_sprite = std::make_unique<gfxSprite>(child);
    else
        debugPrintString(std::string("(EE) guiImage, not found: ") +
                         (childName != nullptr ? childName : ""));
}

guiImage::~guiImage() = default;

void guiImage::draw()
{
    if (!m_sprite)
        return;
    // The widget offset is added only at draw time, so the sprite's stored position stays
    // unshifted: a sprite at (10, 20) with offset (100, 0) draws at (110, 20).
    const cVector2 p = *m_sprite->getPosition() + m_offset;
    m_sprite->drawAt(p.x, p.y);
}

void guiImage::setColor(uint32_t argb)
{
    m_color = argb;
    if (m_sprite)
        m_sprite->setColor(argb);
}

cVector2 guiImage::getPosition()
{
    return m_sprite ? *m_sprite->getPosition() : cVector2();
}

void guiImage::setPosition(const cVector2& position)
{
    if (m_sprite)
        m_sprite->setPosition(position);
}

int guiImage::getAnchor()
{
    return m_sprite ? int(*m_sprite->getAnchor()) : 0;
}

void guiImage::setAnchor(int anchor)
{
    if (m_sprite)
        m_sprite->setAnchor(gfxObject::eAnchor(anchor));
}

void guiImage::reloadResources()
{
    if (m_sprite)
        m_sprite->reload();
}

void guiImage::setSprite(gfxSprite* sprite)
{
    // The place must be read before the reset, since getAnchor and getPosition ask the current
    // sprite.
    const int anchor = getAnchor();
    const cVector2 position = getPosition();
    // Resetting to the pointer already owned would delete the sprite that is kept, so an equal
    // pointer is left alone.
    if (m_sprite.get() != sprite)
        m_sprite.reset(sprite);
    setAnchor(anchor);
    setPosition(position);
}

void guiImage::swapSprite(std::unique_ptr<gfxSprite>& sprite)
{
    // The caller's pointer ends up owning the old sprite. A null new sprite ignores the restore
    // calls, and an old null sprite gives the new one anchor 0 at (0, 0).
    const int anchor = getAnchor();
    const cVector2 position = getPosition();
    m_sprite.swap(sprite);
    setAnchor(anchor);
    setPosition(position);
}

int guiImage::getScaledWidth() const
{
    if (!m_sprite)
        return 0;
    sSpriteRect rect;
    m_sprite->getRect(rect);
    // Truncated toward zero: width 64 at scale 1.5 gives 96, and width 10 at scale 0.75 gives 7.
    return int(rect.width * m_sprite->scaleX());
}
