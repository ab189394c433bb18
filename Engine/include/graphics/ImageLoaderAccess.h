// The game's handle on the image loader (the downloader of web pictures): it
// makes the one loader, runs it once per frame and deletes it, without seeing
// the loader's class.
#pragma once

namespace Engine
{

class cImageLoader;

// The loader registers itself as the single instance; the caller owns it.
// The web pictures remembered for the run live as long as it.
cImageLoader* createImageLoader();
void updateImageLoader(cImageLoader* loader, float dt);
// Null is allowed.
void deleteImageLoader(cImageLoader* loader);

} // namespace Engine
