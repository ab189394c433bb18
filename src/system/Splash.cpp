// The splash screen (see Splash.h).
#include "system/Splash.h"

#include "Conversions.h"
#include "Platform.h"
#include "common/GameObjects.h"
#include "common/PointerInput.h"
#include "common/gfxFont.h"
#include "common/gfxSprite.h"
#include "graphics/Texture.h"
#include "interfaces/IResourceManager.h"
#include "sound/SoundManager.h"
#include "xml/XML.h"

#include <algorithm>

namespace
{

// An absent or empty attribute leaves the value as it was.
void readFloat(const Engine::cXML* element, const char* name, float& value)
{
    const std::u16string& text = element->getAttribute(name);
    if (!text.empty())
        Engine::fromWString(value, text);
}

// The layout's text of that name, or null when it has none.
std::unique_ptr<gfxFont> splashText(const Engine::cXML* layout, const char* name)
{
    const Engine::cXML* element = nullptr;
    if (layout == nullptr || !layout->getChild(name, element) || element == nullptr)
        return nullptr;
    return std::make_unique<gfxFont>(element);
}

} // namespace

cSplash::cSplash() : cResourceLoader("splash") {}

cSplash::~cSplash()
{
    if (m_layout != nullptr)
        Engine::releaseXml(m_layout);
}

void cSplash::unloadResources()
{
    cResourceLoader::unloadResources();
}

bool cSplash::prepare()
{
    if (isLoading() && !loadStep())
        return false;
    if (m_layout == nullptr) {
        if (Engine::iResourceManager* resources = Engine::iResourceManager::instance())
            m_layout = resources->getXML(kLayoutPath);
    }
    if (m_layout != nullptr)
        readTiming(m_layout);
    m_title = splashText(m_layout, "title");
    m_hint = splashText(m_layout, "hint");
    showNextImage();
    if (m_image == nullptr)
        Engine::debugPrint("(EE) %s holds no image that loads; the splash shows nothing.",
                           kLayoutPath);
    return true;
}

void cSplash::readTiming(const Engine::cXML* element)
{
    readFloat(element, "speed_normal", m_speedNormal);
    readFloat(element, "speed_hi", m_speedHi);
    readFloat(element, "timeout", m_timeout);
}

void cSplash::showNextImage()
{
    for (;;) {
        Engine::cXML* element = nullptr;
        std::string name;
        if (m_layout == nullptr || m_imageIndex < 0 ||
            !m_layout->getChildAt(static_cast<unsigned>(m_imageIndex), element, &name) ||
            element == nullptr) {
            m_state = kFinished;
            m_image.reset();
            return;
        }
        if (name != "image") {
            ++m_imageIndex;
            continue;
        }
        readTiming(element);
        m_image = std::make_unique<gfxSprite>(element);
        m_image->setAlpha(0.0f);
        ++m_imageIndex;
        const Engine::cTexture* texture = m_image->texture();
        if (texture == nullptr || texture->imageWidth() == 0 || texture->imageHeight() == 0)
            continue;

        const auto w = static_cast<int32_t>(texture->imageWidth());
        const auto h = static_cast<int32_t>(texture->imageHeight());
        m_image->setRect({0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h), 0});
        m_image->setAnchor(gfxObject::kAnchorCenter);
        m_image->setHotspot(w / 2, h / 2);
        m_state = kFadeIn;
        m_shownTime = 0.0f;
        // The first image that loads is shown at once.
        if (!m_imageShown) {
            m_imageShown = true;
            m_state = kShowing;
            m_image->setAlpha(1.0f);
        }
        m_speed = m_speedNormal;
        return;
    }
}

void cSplash::createRemainingServices()
{
    while (!createGameObjectsStep()) {
    }
    m_servicesCreated = true;
}

bool cSplash::update(float dt)
{
    // The splash is on screen and plays no sound: the sound output opens on
    // its worker thread meanwhile, long before the main menu's music.
    if (!m_soundOutputAsked) {
        m_soundOutputAsked = true;
        if (Engine::cSoundManager* sounds = Engine::cSoundManager::instance())
            sounds->startOpeningDevice();
    }
    // The services made here name many pictures the main menu does not show:
    // each is decoded when it is first drawn instead.
    const Engine::cTexture::cDeferDecoding deferred;
    if (m_image == nullptr) {
        // No image to pace the creation with (the layout is missing or none of
        // its pictures loads): still one step per frame, all of them on a tap,
        // and the splash ends as soon as every service exists.
        if (isTapped())
            createRemainingServices();
        else if (createGameObjectsStep())
            m_servicesCreated = true;
        m_state = kFinished;
        m_finished = m_servicesCreated;
        return m_finished;
    }
    float alpha = m_image->getAlpha();
    if (m_state != kFadeOut && m_state != kFinished && isTapped()) {
        m_speed = m_speedHi;
        m_state = kFadeOut;
        createRemainingServices();
    }
    switch (m_state) {
    case kFadeIn:
        alpha += m_speed * dt;
        if (alpha > 1.0f) {
            alpha = 1.0f;
            m_state = kShowing;
        }
        m_image->setAlpha(alpha);
        break;
    case kShowing:
        m_shownTime += dt;
        if (createGameObjectsStep())
            m_servicesCreated = true;
        if (m_servicesCreated && m_shownTime >= m_timeout)
            m_state = kFadeOut;
        return m_finished;
    case kFadeOut:
        alpha -= m_speed * dt;
        m_image->setAlpha(std::max(alpha, 0.0f));
        if (alpha < 0.0f)
            showNextImage();
        return m_finished;
    default:
        break;
    }
    return m_finished;
}

void cSplash::draw()
{
    if (isLoading())
        return;
    if (m_image != nullptr) {
        m_image->drawSelf();
        for (gfxFont* text : {m_title.get(), m_hint.get()})
            if (text != nullptr) {
                text->setAlpha(m_image->getAlpha());
                text->drawAtPosition();
            }
    }
    m_finished = m_state == kFinished && m_servicesCreated;
}
