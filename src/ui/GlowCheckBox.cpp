// The glowing check box (see GlowCheckBox.h).
#include "ui/GlowCheckBox.h"

#include "common/gfxSprite.h"
#include "ui/guiButtonGlow.h"

cGlowCheckBox::cGlowCheckBox(int id, const Engine::cXML* parent, const char* childName)
    : guiCheckBox(id, parent, childName), m_checkGlow(std::make_unique<cGlow>(0.5f, 0.9f, 0.5f))
{
}

cGlowCheckBox::~cGlowCheckBox() = default;

void cGlowCheckBox::draw()
{
    // The whole box is drawn between the glow's begin and end, so the glow covers every picture of
    // the box.
    m_checkGlow->begin();
    guiCheckBox::draw();
    m_checkGlow->end();
}

int cGlowCheckBox::update(float dt)
{
    const int result = guiCheckBox::update(dt);
    // The glow advances after the box; the box's own result is passed on unchanged.
    m_checkGlow->update(dt);
    return result;
}

void cGlowCheckBox::setGlow(bool on)
{
    m_checkGlow->setEnabled(on);
}

void cGlowCheckBox::getHintPosition(Engine::cVector2& out)
{
    if (m_current == nullptr)
        return;
    Engine::cVector2 point = *m_current->getPosition();
    // The picture's anchor is resolved on its raw position before the widget's offset is added.
    m_current->applyAnchorVec(point);
    out = point + m_offset;
}
