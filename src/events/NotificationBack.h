// The background of the notification pop-up: one sprite that the pop-up
// stretches to its width.
#pragma once

#include "ui/guiObject.h"

#include <memory>

class gfxSprite;

class cNotificationBack : public guiObject
{
  public:
    cNotificationBack(int id, const Engine::cXML* node, const char* childName);
    ~cNotificationBack() override;

    void draw() override;
    Engine::cVector2 getPosition() override { return m_position; }
    void setPosition(const Engine::cVector2& position) override { m_position = position; }
    int getAnchor() override { return 0; }
    void setAnchor(int) override {}
    void reloadResources() override;

    // The sprite's width; its height stays as drawn now.
    virtual void setWidth(int width);

    gfxSprite* getSprite() const { return m_sprite.get(); }

  private:
    std::unique_ptr<gfxSprite> m_sprite;
    Engine::cVector2 m_position;
};
