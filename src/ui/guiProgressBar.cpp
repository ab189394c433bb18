// The progress bar widget (see guiProgressBar.h).
#include "ui/guiProgressBar.h"

#include "common/gfxSprite.h"
#include "ui/guiImage.h"
#include "ui/guiWidgetFactory.h"

namespace
{

guiObject* createProgressBar(int id, const Engine::cXML* node)
{
    return new guiProgressBar(id, node);
}

gfxSprite* progressSprite(const guiUnion& bar)
{
    auto* image = dynamic_cast<guiImage*>(bar.getChild("progress"));
    return image != nullptr ? image->getSprite() : nullptr;
}

} // namespace

void guiProgressBar::registerElements()
{
    guiWidgetFactory::registerWidget("progress", createProgressBar);
}

guiProgressBar::guiProgressBar(int id, const Engine::cXML* node) : guiUnion(id)
{
    load(node);
    if (const gfxSprite* sprite = progressSprite(*this)) {
        sSpriteRect rect;
        sprite->getRect(rect);
        m_fullWidth = static_cast<int>(rect.width);
    }
}

void guiProgressBar::setProgress(float percent)
{
    m_progress = static_cast<int>(percent);
    gfxSprite* sprite = progressSprite(*this);
    if (sprite == nullptr)
        return;
    const float cut = static_cast<float>(m_fullWidth * m_progress) / 100.0f;
    sSpriteRect rect;
    sprite->getRect(rect);
    rect.width = cut;
    sprite->setRect(rect);
    if (guiObject* edge = getChild("edge")) {
        Engine::cVector2 position = edge->getPosition();
        position.x = sprite->getPosition()->x + cut;
        edge->setPosition(position);
    }
}
