// A texture whose name is a URL. It asks the image loader for the picture at
// that address (exactly as given) and becomes a real texture when picture
// bytes arrive, announcing it on its loaded signal; web sprites listen there.
// The resource manager makes one for every http:// or https:// texture name,
// so every sprite asking for the same address shares it.
//
// The downloaded bytes are untrusted: only bytes the image decoders recognise
// are decoded, and decoding refuses what it cannot read. The picture is
// decoded to the size it is drawn at, and kept so, so reloading after a loss
// of the device needs no second download. While the game's web pictures are
// remembered (WebPictures.h), a texture made again for an address fetched or
// refused before in the run takes that outcome instead of downloading.
#pragma once

#include "Signal.h"
#include "graphics/Texture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{

class cWebTexture : public cTexture
{
  public:
    // Asks the image loader, when there is one, for the picture at url.
    explicit cWebTexture(const std::string& url);
    // Cancels the download and deletes every slot still connected.
    ~cWebTexture() override;

    // Drops the device texture; the download counts as not ended.
    void unload() override;
    // Makes the device texture again from the kept picture, or asks the image
    // loader again when no picture has arrived.
    void load() override;

    // The image loader's callback; owner is the web texture.
    static void onImage(const std::vector<uint8_t>* bytes, void* owner);

    // The size a sprite draws the picture at: the picture is decoded to fit
    // the largest size asked before it arrives (bounded; never enlarged).
    void askSize(int width, int height);

    cSignal<cWebTexture*>& loadedSignal() { return m_loadedSignal; }
    const std::string& getUrl() const { return m_url; }
    // The download has ended, with or without a picture.
    bool isLoaded() const { return m_loaded; }

  private:
    void requestPicture();
    void accept(const std::vector<uint8_t>& bytes);
    void makeDeviceTexture();

    cSignal<cWebTexture*> m_loadedSignal;
    std::string m_url;
    bool m_loaded = false;
    // The picture's bytes as scaled to the asked size.
    std::shared_ptr<const std::vector<uint8_t>> m_picture;
    uint32_t m_askedWidth = 0;
    uint32_t m_askedHeight = 0;
};

} // namespace Engine
