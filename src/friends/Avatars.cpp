// Avatars; see Avatars.h.
#include "friends/Avatars.h"

#include "Platform.h"
#include "common/gfxWebSprite.h"
#include "friends/CircledWebSprite.h"
#include "interfaces/IResourceManager.h"
#include "xml/XML.h"

namespace
{

// Circled is tested before web, so a circled request always gets a cCircledWebSprite, which is
// itself a web sprite; for the local player it never receives a URL. A missing child is logged and
// gives null.
gfxSprite* makeSprite(const Engine::cXML* parent, const char* name, bool circled, bool web)
{
    Engine::cXML* element = nullptr;
    if (!parent->getChild(name, element)) {
        Engine::debugPrint("(WW) %s: no avatar \"%s\"", kAvatarsPath, name);
        return nullptr;
    }
    if (circled)
        return new cCircledWebSprite(parent, name);
    if (web)
        return new gfxWebSprite(parent, name);
    return new gfxSprite(parent, name);
}

} // namespace

gfxSprite* createAvatarSprite(const sSocialUser& user, gfxSprite* layoutSprite, bool circled)
{
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    Engine::cXML* avatars = resources != nullptr ? resources->getXML(kAvatarsPath) : nullptr;
    if (avatars == nullptr) {
        Engine::debugPrint("(WW) %s not found: no avatar", kAvatarsPath);
        return nullptr;
    }
    gfxSprite* sprite = nullptr;
    // Network users and the local player both start from the "player" element; only the network
    // case asks for a web sprite and later gets the user's picture URL.
    switch (user.kind) {
    case kSocialUserNetwork:
        sprite = makeSprite(avatars, "player", circled, true);
        break;
    case kSocialUserLocalPlayer:
        sprite = makeSprite(avatars, "player", circled, false);
        break;
    case kSocialUserBot: {
        Engine::cXML* bots = nullptr;
        // A bot's element is the child of "bots" named by its uid; a missing "bots" element is
        // logged and leaves the sprite null.
        if (!avatars->getChild("bots", bots))
            Engine::debugPrint("can't find bots descriptions");
        else
            sprite = makeSprite(bots, user.uid.c_str(), circled, false);
        break;
    }
    default:
        Engine::debugPrint("wrong user type for getting avatar");
        break;
    }
    if (sprite != nullptr && layoutSprite != nullptr) {
        // The size is set first with the hot spot kept, then the position and hot spot are copied,
        // so the new sprite sits where the layout sprite is drawn.
        sprite->setSize(float(layoutSprite->drawnWidth()), float(layoutSprite->drawnHeight()),
                        true);
        sprite->setPosition(*layoutSprite->getPosition());
        const Engine::cPoint* hotspot = layoutSprite->getHotspot();
        sprite->setHotspot(hotspot->x, hotspot->y);
    }
    // Asked once the sprite has its size: the picture is decoded to it.
    if (auto* web = dynamic_cast<gfxWebSprite*>(sprite);
        web != nullptr && user.kind == kSocialUserNetwork)
        web->setUrl(user.pictureUrl);
    // The sprites hold their own textures.
    Engine::releaseXml(avatars);
    return sprite;
}
