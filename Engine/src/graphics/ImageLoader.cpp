// The image loader (see ImageLoader.h).
#include "graphics/ImageLoader.h"

#include "graphics/GraphicsDebug.h"
#include "interfaces/IEngine.h"
#include "net/IHttpTransport.h"
#include "net/UrlEncoding.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

namespace
{

// The status given to a request the transport refused to start (a URL that is
// not http or https): it can never succeed, so it is not asked again.
constexpr int32_t kRefusedStatus = -1;
// The status given to a reply larger than the transport takes: the same
// picture would be refused again.
constexpr int32_t kTooLargeStatus = -2;

// A reply that says the address itself is wrong (not found, gone, forbidden)
// ends the request; asking every 15 seconds for the life of the game would not
// change it. A time-out or a rate limit, like a server error or no reply at
// all, is worth another try.
bool isPermanentFailure(int32_t status)
{
    if (status == kRefusedStatus || status == kTooLargeStatus)
        return true;
    return status >= 400 && status < 500 && status != 408 && status != 429;
}

} // namespace

cImageLoader::cImageLoader() : cImageLoader(sImageLoaderOptions()) {}

cImageLoader::cImageLoader(const sImageLoaderOptions& options)
    : m_transport(options.transport), m_networkCheck(options.networkCheck)
{
    if (m_transport == nullptr && iEngine::instance() != nullptr)
        m_transport = iEngine::instance()->m_httpTransport;
    if (m_transport == nullptr) {
        m_ownTransport.reset(createHttpTransport());
        m_transport = m_ownTransport.get();
    }
}

cImageLoader::~cImageLoader()
{
    // A transport of our own abandons its transfers as it goes; a borrowed one
    // lives on and must forget every transfer that points at our requests.
    if (m_ownTransport)
        m_ownTransport.reset();
    else
        for (const auto& request : m_requests)
            m_transport->cancel(request.get());
}

bool cImageLoader::request(const std::string& url, tImageCallback callback, void* owner,
                           bool retryOnEmpty)
{
    auto made = std::make_unique<sImageRequest>();
    made->url = url;
    made->callback = callback;
    made->owner = owner;
    made->retryOnEmpty = retryOnEmpty;
    m_requests.push_back(std::move(made));
    m_retryTimer = 0.0f;
    return true;
}

void cImageLoader::cancel(tImageCallback callback, void* owner)
{
    auto cancelled = [&](const std::unique_ptr<sImageRequest>& request) {
        if (request->callback != callback || request->owner != owner)
            return false;
        m_transport->cancel(request.get());
        return true;
    };
    m_requests.erase(std::remove_if(m_requests.begin(), m_requests.end(), cancelled),
                     m_requests.end());
}

void cImageLoader::update(float dt)
{
    // A broken frame time must not stop the rounds for good.
    if (std::isfinite(dt))
        m_retryTimer -= dt;
    if (m_retryTimer <= 0.0f) {
        m_retryTimer = kRetryInterval;
        if (isNetworkAvailable())
            sendRound();
    }
    m_transport->update();
}

void cImageLoader::sendRound()
{
    std::vector<sImageRequest*> due;
    for (const auto& request : m_requests) {
        if (request->pending)
            due.push_back(request.get());
    }
    for (sImageRequest* request : due) {
        // A callback answered during this round may have cancelled it.
        const bool listed = std::any_of(m_requests.begin(), m_requests.end(),
                                        [request](const auto& r) { return r.get() == request; });
        if (!listed)
            continue;
        request->pending = false;
        if (!m_transport->get(request->url.c_str(), 0, &cImageLoader::onReply, request))
            answer(request, {}, kRefusedStatus);
    }
}

void cImageLoader::onReply(sHttpRequest* request, std::vector<uint8_t>* body, void* userData)
{
    cImageLoader* loader = instance();
    if (loader == nullptr || body == nullptr)
        return;
    const int32_t status = request == nullptr         ? 0
                           : request->m_replyTooLarge ? kTooLargeStatus
                                                      : request->m_status;
    loader->answer(static_cast<sImageRequest*>(userData), *body, status);
}

void cImageLoader::answer(sImageRequest* request, const std::vector<uint8_t>& bytes, int32_t status)
{
    if (bytes.empty() && request->retryOnEmpty && !isPermanentFailure(status)) {
        // Asked again at the next round, a full interval after this one began.
        request->pending = true;
        return;
    }
    std::unique_ptr<sImageRequest> done = take(request);
    if (!done)
        return;
    if (bytes.empty() && done->retryOnEmpty)
        graphicsDebugPrint("(WW) image loader: " + urlForLog(done->url) +
                           (status == kTooLargeStatus ? std::string(" is larger than it takes")
                                                      : " answered " + std::to_string(status)) +
                           "; not asked again");
    // Out of the list before the call, so the callback may request or cancel freely.
    if (done->callback != nullptr)
        done->callback(&bytes, done->owner);
}

std::unique_ptr<sImageRequest> cImageLoader::take(const sImageRequest* request)
{
    const auto found = std::find_if(m_requests.begin(), m_requests.end(),
                                    [request](const auto& r) { return r.get() == request; });
    if (found == m_requests.end())
        return nullptr;
    std::unique_ptr<sImageRequest> taken = std::move(*found);
    m_requests.erase(found);
    return taken;
}

size_t cImageLoader::pendingCount() const
{
    return size_t(std::count_if(m_requests.begin(), m_requests.end(),
                                [](const auto& request) { return request->pending; }));
}

bool cImageLoader::isNetworkAvailable() const
{
    if (m_networkCheck)
        return m_networkCheck();
    iEngine* engine = iEngine::instance();
    return engine == nullptr || engine->isNetworkAvailable();
}

} // namespace Engine
