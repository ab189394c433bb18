// Sprites on the resource manager (see gfxSpriteResources.h).
#include "common/gfxSpriteResources.h"

#include "Platform.h"
#include "common/gfxSprite.h"
#include "graphics/Texture.h"
#include "interfaces/IResourceManager.h"
#include "net/UrlEncoding.h"

using namespace Engine;

namespace
{

cTexture* textureNamed(const std::string& name)
{
    iResourceManager* resources = iResourceManager::instance();
    if (resources == nullptr)
        return nullptr;
    // A layout that names a file cached as another kind of resource is a
    // broken layout, not a reason to stop the game.
    try {
        return resources->getTexture(name);
    } catch (const char* message) {
        debugPrintString("(EE) Sprite texture '" + nameForLog(name) + "': " + message);
        return nullptr;
    }
}

void listedRectangle(const std::string& name, sSpriteRect& rect)
{
    iResourceManager* resources = iResourceManager::instance();
    if (resources == nullptr)
        return;
    cRect listed(rect.x, rect.y, rect.width, rect.height);
    listed.empty = rect.flag != 0;
    // The list keeps x, y, width and height in the four corner fields.
    resources->getTextureRect(name, listed);
    rect = sSpriteRect{listed.minX, listed.minY, listed.maxX, listed.maxY,
                       uint8_t(listed.empty ? 1 : 0)};
}

} // namespace

void connectSpriteTextures()
{
    gfxSprite::setTextureSource({textureNamed, listedRectangle});
}

void disconnectSpriteTextures()
{
    gfxSprite::setTextureSource({});
}
