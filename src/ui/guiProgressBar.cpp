// The progress bar (see guiProgressBar.h).
#include "ui/guiProgressBar.h"

#include "Platform.h"
#include "common/gfxSprite.h"
#include "common/gfxStencilMask.h"
#include "ui/ParticleEffect.h"
#include "ui/guiImage.h"
#include "ui/guiWidgetFactory.h"
#include "xml/XML.h"

#include <algorithm>

namespace
{

// A bar without its image is deleted here, and the factory gets null instead of a widget.
guiObject* createProgressBar(int id, const Engine::cXML* node)
{
    auto* bar = new guiProgressBar(id, node, nullptr);
    if (bar->isValid())
        return bar;
    delete bar;
    return nullptr;
}

} // namespace

void guiProgressBar::registerElements()
{
    guiWidgetFactory::registerWidget("progress", createProgressBar);
}

guiProgressBar::guiProgressBar(int id, const Engine::cXML* parent, const char* childName)
    : guiUnion(id)
{
    const Engine::cXML* node = parent;
    const Engine::cXML* child = nullptr;
    // A missing child falls back to the parent element itself.
    if (parent != nullptr && childName != nullptr && parent->getChild(childName, child))
        node = child;
    load(node);
    m_image = dynamic_cast<guiImage*>(getChild("progress"));
    // The image must exist and carry a sprite. Otherwise isValid turns false, and the mask and
    // full width are left unset.
    if (m_image == nullptr || m_image->getSprite() == nullptr) {
        m_image = nullptr;
        Engine::debugPrint("(EE) Progress bar without its 'progress' image.");
        return;
    }
    // The mask stays hidden and disabled. draw turns it on only while it writes the mask into the
    // stencil.
    if ((m_mask = getChild("mask")) != nullptr) {
        m_mask->setVisible(false);
        m_mask->setEnable(false);
    }
    sSpriteRect rect;
    m_image->getSprite()->getRect(rect);
    // The full width is captured once, here, and every later cut is a share of it.
    m_fullWidth = int(rect.width);
}

void guiProgressBar::setProgress(int percent)
{
    // The value is clamped even when there is no image, so getProgress stays within 0..100.
    m_progress = std::clamp(percent, 0, 100);
    if (m_image == nullptr)
        return;
    // The integer product is taken first: a full width of 200 at 37% gives 7400 / 100 = 74.0.
    const float cut = float(m_fullWidth * m_progress) / 100.0f;
    gfxSprite* sprite = m_image->getSprite();
    sSpriteRect rect;
    sprite->getRect(rect);
    rect.width = cut;
    sprite->setRect(rect);
    // The edge keeps its own y and moves to the sprite's x plus the cut.
    if (guiObject* edge = getChild("edge")) {
        Engine::cVector2 at = edge->getPosition();
        at.x = sprite->getPosition()->x + cut;
        edge->setPosition(at);
    }
    // The effect shows over the filled part only: its mask is cut the same way.
    if (auto* effect = dynamic_cast<cParticleEffect*>(getChild("effect"))) {
        if (gfxSprite* effectMask = effect->getMask()) {
            effectMask->getRect(rect);
            rect.width = cut;
            effectMask->setRect(rect);
        }
    }
}

void guiProgressBar::draw()
{
    if (m_mask == nullptr) {
        guiUnion::draw();
        return;
    }
    // The stencil is cleared and the mask is written into it. The union is then drawn only where
    // the mask was drawn. The mask is made visible and enabled just long enough for its draw to
    // produce output.
    sStencilMask mask(1);
    mask.clear();
    mask.beginWrite(false);
    m_mask->setVisible(true);
    m_mask->setEnable(true);
    m_mask->draw();
    m_mask->setVisible(false);
    m_mask->setEnable(false);
    mask.endWrite();
    mask.beginMasked();
    guiUnion::draw();
    mask.end();
}

void guiProgressBar::reloadResources()
{
    // After the union's own reload, the mask is reloaded as well.
    guiUnion::reloadResources();
    if (m_mask != nullptr)
        m_mask->reloadResources();
}
