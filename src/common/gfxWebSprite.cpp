// Web sprites (see gfxWebSprite.h).
#include "common/gfxWebSprite.h"

#include "graphics/GraphicsDebug.h"
#include "graphics/WebTexture.h"
#include "interfaces/IResourceManager.h"
#include "net/UrlEncoding.h"

#include <cctype>
#include <string>

using namespace Engine;

namespace
{

// "http://host..." or "https://host...": the only addresses a picture is
// fetched from. Anything else (a data file's name, a local path) would reach
// the file system instead of the network.
bool isWebAddress(const std::string& url)
{
    for (const char* scheme : {"http://", "https://"}) {
        const size_t length = std::char_traits<char>::length(scheme);
        if (url.size() <= length)
            continue;
        bool same = true;
        for (size_t i = 0; i < length && same; ++i)
            same = std::tolower(static_cast<unsigned char>(url[i])) == scheme[i];
        if (same)
            return url[length] != '/' && url[length] != '?' && url[length] != '#';
    }
    return false;
}

} // namespace

// The placeholder is a second sprite loaded from the same node. The setters below forward to both,
// so it stays matched to the sprite.
gfxWebSprite::gfxWebSprite(const cXML* node, const char* childName)
    : gfxSprite(node, childName), m_placeholder(std::make_unique<gfxSprite>(node, childName))
{
}

gfxWebSprite::gfxWebSprite(const gfxWebSprite& other)
    : gfxSprite(other), m_placeholder(other.m_placeholder->clone()),
      m_showingPlaceholder(other.m_showingPlaceholder)
{
    // The copy adds a reference of its own, because its own releasePending releases one. It also
    // connects its own slot so it is told of the arrival too.
    if (other.m_pending != nullptr) {
        m_pending = other.m_pending;
        m_pending->addRef();
        m_pending->loadedSignal().connect(this, &gfxWebSprite::onTextureLoaded);
    }
    // The copy holds its own reference to the picture it shows.
    if (other.m_subscribed != nullptr && m_texture == other.m_subscribed) {
        m_subscribed = other.m_subscribed;
        m_subscribed->loadedSignal().connect(this, &gfxWebSprite::onTextureLoaded);
    }
}

// releasePending runs first. When the pending texture is also the subscribed one, releasePending
// skips the disconnect, and unsubscribe then disconnects that single connection once.
gfxWebSprite::~gfxWebSprite()
{
    releasePending();
    unsubscribe();
}

gfxSprite* gfxWebSprite::clone() const
{
    return new gfxWebSprite(*this);
}

void gfxWebSprite::setPosition(const cVector2& position)
{
    m_placeholder->setPosition(position);
    gfxSprite::setPosition(position);
}

void gfxWebSprite::setColor(uint32_t argb)
{
    m_placeholder->setColor(argb);
    gfxSprite::setColor(argb);
}

void gfxWebSprite::setAlpha(float alpha)
{
    m_placeholder->setAlpha(alpha);
    gfxSprite::setAlpha(alpha);
}

void gfxWebSprite::setFlip(bool vertical, bool horizontal)
{
    m_placeholder->setFlip(vertical, horizontal);
    gfxSprite::setFlip(vertical, horizontal);
}

void gfxWebSprite::setHotspot(int32_t x, int32_t y)
{
    m_placeholder->setHotspot(x, y);
    gfxSprite::setHotspot(x, y);
}

void gfxWebSprite::setSize(float width, float height, bool keepHotspot)
{
    m_placeholder->setSize(width, height, keepHotspot);
    gfxSprite::setSize(width, height, keepHotspot);
}

void gfxWebSprite::setBlendMode(uint32_t src, uint32_t dst)
{
    m_placeholder->setBlendMode(src, dst);
    gfxSprite::setBlendMode(src, dst);
}

// Only one of the two sprites is drawn each time.
void gfxWebSprite::draw(float x, float y, float angle, float scaleX, float scaleY)
{
    if (m_showingPlaceholder)
        m_placeholder->draw(x, y, angle, scaleX, scaleY);
    else
        gfxSprite::draw(x, y, angle, scaleX, scaleY);
}

void gfxWebSprite::releaseTexture()
{
    // A texture that others keep alive must not call this sprite later.
    unsubscribe();
    gfxSprite::releaseTexture();
    // The flag is set after the base release, so draw falls back to the placeholder.
    m_showingPlaceholder = true;
}

void gfxWebSprite::setUrl(const std::string& url)
{
    // This returns before releasePending, so a texture still pending stays pending and connected.
    if (url.empty()) {
        m_showingPlaceholder = true;
        return;
    }
    // The earlier wait is dropped before the address is checked, so a rejected URL also ends it.
    releasePending();
    if (!isWebAddress(url)) {
        graphicsDebugPrint("(WW) web sprite: '" + urlForLog(url) +
                           "' is no http or https address; the placeholder stays");
        m_showingPlaceholder = true;
        return;
    }
    iResourceManager* resources = iResourceManager::instance();
    if (resources == nullptr) {
        graphicsDebugPrint("(WW) web sprite: no resource manager for " + urlForLog(url));
        // Returns without changing m_showingPlaceholder, so whatever was shown stays.
        return;
    }
    iResource* resource = nullptr;
    try {
        resource = resources->getResource(RESOURCE_TEXTURE, url);
    } catch (const char* message) {
        graphicsDebugPrint(std::string("(WW) web sprite: ") + message + " " + urlForLog(url));
        return;
    }
    auto* texture = dynamic_cast<cWebTexture*>(resource);
    if (texture == nullptr) {
        // The texture list put a file in the address's place: nothing to wait for.
        graphicsDebugPrint("(WW) web sprite: " + urlForLog(url) + " is no web texture");
        // When release() returns true, the resource is deleted here.
        if (resource->release())
            delete resource;
        return;
    }
    m_pending = texture;
    // The texture is told the current drawn size before the connection is made. A texture that is
    // already loaded is taken at once rather than through the signal.
    m_pending->askSize(drawnWidth(), drawnHeight());
    m_pending->loadedSignal().connect(this, &gfxWebSprite::onTextureLoaded);
    if (m_pending->isLoaded())
        onTextureLoaded(m_pending);
}

void gfxWebSprite::onTextureLoaded(cWebTexture* texture)
{
    // Signals from textures other than the pending one are ignored. A texture with zero width
    // stays pending and connected.
    if (texture == nullptr || texture != m_pending)
        return;
    // No picture arrived: the placeholder stays and the sprite keeps waiting.
    if (texture->imageWidth() == 0)
        return;
    // The size is taken before setRect changes the rectangle, so the picture is stretched to the
    // sprite's earlier drawn size. For example, a 64x64 sprite receiving a 200x150 picture gets
    // the rectangle 200x150 and then setSize(64, 64).
    const float width = float(drawnWidth()), height = float(drawnHeight());
    // The earlier picture's connection goes unless it is this very texture. Clearing m_subscribed
    // afterwards keeps the base release from disconnecting the pending texture's connection.
    if (m_subscribed != texture)
        unsubscribe();
    m_subscribed = nullptr;
    // The sprite's own release: the connection made for the pending texture
    // stays and becomes the subscription to the picture shown.
    gfxSprite::releaseTexture();
    setTexture(texture);
    m_subscribed = texture;
    m_pending = nullptr;
    setRect(
        sSpriteRect{0.0f, 0.0f, float(texture->imageWidth()), float(texture->imageHeight()), 0});
    // The base version is called, not the override, so the placeholder keeps its own size.
    gfxSprite::setSize(width, height, false);
    m_showingPlaceholder = false;
}

void gfxWebSprite::releasePending()
{
    if (m_pending == nullptr)
        return;
    cWebTexture* texture = m_pending;
    m_pending = nullptr;
    if (texture != m_subscribed)
        texture->loadedSignal().disconnect(this, &gfxWebSprite::onTextureLoaded);
    // Released only while isUsed() reports true, and deleted when release() returns true.
    if (texture->isUsed() && texture->release())
        delete texture;
}

void gfxWebSprite::unsubscribe()
{
    if (m_subscribed == nullptr)
        return;
    // While the shown texture is still pending, its connection also serves the wait and is left in
    // place.
    if (m_subscribed != m_pending)
        m_subscribed->loadedSignal().disconnect(this, &gfxWebSprite::onTextureLoaded);
    m_subscribed = nullptr;
}
