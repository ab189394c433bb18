// Web textures (see WebTexture.h).
#include "graphics/WebTexture.h"

#include "graphics/GraphicsDebug.h"
#include "graphics/ImageData.h"
#include "graphics/ImageLoader.h"
#include "net/UrlEncoding.h"

#include <climits>

namespace Engine
{

// Built without a file name: the texture part must not look for a file called
// like the address. The name is the address all the same.
cWebTexture::cWebTexture(const std::string& url)
    : cTexture(std::shared_ptr<const std::vector<uint8_t>>(), 0), m_url(url)
{
    m_name = url;
    requestPicture();
}

cWebTexture::~cWebTexture()
{
    if (cImageLoader* loader = cImageLoader::instance(); loader != nullptr)
        loader->cancel(&cWebTexture::onImage, this);
    m_url.clear();
    m_loadedSignal.disconnectAll();
}

void cWebTexture::unload()
{
    m_loaded = false;
    cTexture::unload();
}

void cWebTexture::load()
{
    if (m_picture) {
        makeDeviceTexture();
        m_loaded = true;
        m_loadedSignal.emit(this);
        return;
    }
    requestPicture();
}

void cWebTexture::requestPicture()
{
    // Asking again while a request is open would download the picture twice.
    if (cImageLoader* loader = cImageLoader::instance(); loader != nullptr) {
        loader->cancel(&cWebTexture::onImage, this);
        loader->request(m_url, &cWebTexture::onImage, this, true);
    }
}

void cWebTexture::onImage(const std::vector<uint8_t>* bytes, void* owner)
{
    if (bytes != nullptr && owner != nullptr)
        static_cast<cWebTexture*>(owner)->accept(*bytes);
}

void cWebTexture::accept(const std::vector<uint8_t>& bytes)
{
    // Ended before the signal: a listener that asks for this address again
    // while the signal runs must find the download over.
    m_loaded = true;
    const int size = bytes.size() > size_t(INT_MAX) ? INT_MAX : int(bytes.size());
    if (bytes.empty() || !isImageData(bytes.data(), size)) {
        graphicsDebugPrint("(WW) web texture: no picture at " + urlForLog(m_url));
        return;
    }
    m_picture = std::make_shared<const std::vector<uint8_t>>(bytes);
    makeDeviceTexture();
    // Bytes that looked like a picture but did not decode announce nothing and
    // are not kept for a reload.
    if (deviceTexture() == nullptr) {
        graphicsDebugPrint("(WW) web texture: the picture at " + urlForLog(m_url) +
                           " cannot be read");
        m_picture.reset();
        return;
    }
    m_loadedSignal.emit(this);
}

void cWebTexture::makeDeviceTexture()
{
    // Counted once: a texture made again gives the memory of the old one back.
    cTexture::unload();
    makeFromBytes(m_picture->data(), m_picture->size());
}

} // namespace Engine
