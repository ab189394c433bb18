// The game's handle on the image loader (see graphics/ImageLoaderAccess.h).
#include "graphics/ImageLoaderAccess.h"

#include "graphics/ImageLoader.h"

namespace Engine
{

cImageLoader* createImageLoader()
{
    return new cImageLoader();
}

void updateImageLoader(cImageLoader* loader, float dt)
{
    loader->update(dt);
}

void deleteImageLoader(cImageLoader* loader)
{
    delete loader;
}

} // namespace Engine
