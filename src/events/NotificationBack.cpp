// The pop-up's background sprite.
#include "events/NotificationBack.h"

#include "common/gfxSprite.h"

// The widget and its sprite are built from the same layout element, so the sprite starts with the
// look and size the layout gives it.
cNotificationBack::cNotificationBack(int id, const Engine::cXML* node, const char* childName)
    : guiObject(id, node, childName), m_sprite(std::make_unique<gfxSprite>(node, childName))
{
}

cNotificationBack::~cNotificationBack() = default;

void cNotificationBack::draw()
{
    // Drawn at the position set through setPosition, shifted by the widget's offset.
    const Engine::cVector2 at = m_position + getOffset();
    m_sprite->drawAt(at.x, at.y);
}

void cNotificationBack::reloadResources()
{
    m_sprite->reload();
}

void cNotificationBack::setWidth(int width)
{
    // The height is read back from the sprite, so only the width changes; passing true keeps the
    // hot spot in place.
    m_sprite->setSize(static_cast<float>(width), static_cast<float>(m_sprite->drawnHeight()), true);
}
