// Web textures (see WebTexture.h).
#include "graphics/WebTexture.h"

#include "graphics/GraphicsDebug.h"
#include "graphics/ImageData.h"
#include "graphics/ImageLoader.h"
#include "graphics/PictureScaling.h"
#include "graphics/WebPictures.h"
#include "net/UrlEncoding.h"

#include <algorithm>

#include <climits>

namespace Engine
{

// Built without a file name: the texture part must not look for a file called
// like the address. The name is the address all the same.
cWebTexture::cWebTexture(const std::string& url)
    : cTexture(std::shared_ptr<const std::vector<uint8_t>>(), 0), m_url(url)
{
    m_name = url;
    if (const cWebPictures* pictures = cWebPictures::instance()) {
        if (pictures->isRefused(url)) {
            m_loaded = true;
            return;
        }
        if ((m_picture = pictures->find(url)) != nullptr) {
            makeDeviceTexture();
            m_loaded = true;
            return;
        }
    }
    requestPicture();
}

void cWebTexture::askSize(int width, int height)
{
    const auto side = [](int asked, uint32_t before) {
        const uint32_t bounded = asked <= 0 ? 0 : std::min(uint32_t(asked), kMaxWebPictureSide);
        return std::max(before, bounded);
    };
    m_askedWidth = side(width, m_askedWidth);
    m_askedHeight = side(height, m_askedHeight);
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
    cWebPictures* pictures = cWebPictures::instance();
    const int size = bytes.size() > size_t(INT_MAX) ? INT_MAX : int(bytes.size());
    // Empty bytes come only from a download the loader gave up for good.
    if (bytes.empty() || !isImageData(bytes.data(), size)) {
        graphicsDebugPrint("(WW) web texture: no picture at " + urlForLog(m_url));
        if (pictures != nullptr)
            pictures->refuse(m_url);
        return;
    }
    // Bytes that looked like a picture but did not decode announce nothing and
    // are not kept for a reload.
    m_picture = scaledWebPicture(bytes.data(), bytes.size(), m_askedWidth, m_askedHeight);
    if (!m_picture) {
        graphicsDebugPrint("(WW) web texture: the picture at " + urlForLog(m_url) +
                           " cannot be read");
        if (pictures != nullptr)
            pictures->refuse(m_url);
        return;
    }
    makeDeviceTexture();
    if (deviceTexture() == nullptr) {
        graphicsDebugPrint("(WW) web texture: the picture at " + urlForLog(m_url) +
                           " cannot be shown");
        m_picture.reset();
        return;
    }
    if (pictures != nullptr)
        pictures->keep(m_url, m_picture);
    m_loadedSignal.emit(this);
}

void cWebTexture::makeDeviceTexture()
{
    // Counted once: a texture made again gives the memory of the old one back.
    cTexture::unload();
    makeFromBytes(m_picture->data(), m_picture->size());
}

} // namespace Engine
