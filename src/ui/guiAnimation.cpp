// The animation widget (see guiAnimation.h).
#include "ui/guiAnimation.h"

#include "Conversions.h"
#include "Platform.h"
#include "common/gfxAnimation2.h"
#include "ui/guiWidgetFactory.h"
#include "xml/XML.h"

#include <cmath>

using namespace Engine;

namespace
{

// Also sets the duration when the fps attribute is refused.
constexpr float kDefaultFps = 30.0f;

guiObject* createAnimation(int id, const cXML* node)
{
    return new guiAnimation(id, node);
}

} // namespace

void guiAnimation::registerElements()
{
    guiWidgetFactory::registerWidget("animation", createAnimation);
}

guiAnimation::guiAnimation(int id, const cXML* element) : guiImage(id, element)
{
    auto* animation = new gfxAnimation2(element);
    if (element != nullptr) {
        const std::u16string& fpsText = element->getAttribute("fps");
        float fps = kDefaultFps;
        // Without an fps attribute the animation keeps the duration gfxAnimation2 read from the
        // element; a refused value gives frames divided by 30, so 15 frames last 0.5 seconds.
        if (!fpsText.empty() && !(fromWString(fps, fpsText) > 0.0f && std::isfinite(fps))) {
            debugPrintString("(WW) guiAnimation: fps must be above 0; 30 is used");
            animation->setDuration(float(animation->getFrameCount()) / kDefaultFps);
        }
    }
    animation->setPlaying(true);
    setSprite(animation);
}

guiAnimation::~guiAnimation() = default;

int guiAnimation::update(float dt)
{
    if (m_sprite)
        m_sprite->update(dt);
    // The widget's id comes back in every frame, whatever the animation does.
    return m_id;
}

gfxAnimation2* guiAnimation::getAnimation() const
{
    // The cast relies on the constructor having given the widget a gfxAnimation2 as its sprite.
    return static_cast<gfxAnimation2*>(m_sprite.get());
}
