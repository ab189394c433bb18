// The game's handle on the image loader (see graphics/ImageLoaderAccess.h).
#include "graphics/ImageLoaderAccess.h"

#include "graphics/ImageLoader.h"
#include "graphics/WebPictures.h"

#include <memory>

namespace Engine
{

namespace
{

// The web pictures the game remembers, for as long as its loader lives.
std::unique_ptr<cWebPictures>& webPictures()
{
    static std::unique_ptr<cWebPictures> pictures;
    return pictures;
}

} // namespace

cImageLoader* createImageLoader()
{
    if (!webPictures())
        webPictures() = std::make_unique<cWebPictures>();
    return new cImageLoader();
}

void updateImageLoader(cImageLoader* loader, float dt)
{
    loader->update(dt);
}

void deleteImageLoader(cImageLoader* loader)
{
    delete loader;
    webPictures().reset();
}

} // namespace Engine
