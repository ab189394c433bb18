// The image loader: downloads pictures (friends' and players' avatars) over
// HTTP for the web textures. A caller asks for a URL with a callback and an
// owner; the loader sends the request in its next sending round when the
// network is up, and hands the reply bytes to the callback. Rounds run at once
// after a new request and otherwise every 15 seconds, so a request whose reply
// came back empty is asked again at that interval, never in a tight loop.
//
// The bytes are whatever the server sent (the transport caps their size);
// recognising a picture is the caller's business. URLs are sent exactly as
// given. Cancelling a request drops it at once, also at the transport, so no
// callback ever reaches an owner that has gone.
#pragma once

#include "Singleton.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{

class iHttpTransport;
struct sHttpRequest;

// Receives the reply bytes (never null; empty when the download failed for good)
// and the owner given with the request.
using tImageCallback = void (*)(const std::vector<uint8_t>* bytes, void* owner);

struct sImageRequest {
    std::string url;
    tImageCallback callback = nullptr;
    void* owner = nullptr;
    // To be sent at the next sending round.
    bool pending = true;
    // An empty reply puts the request back to pending instead of answering it.
    bool retryOnEmpty = false;
};

struct sImageLoaderOptions {
    // The transport to use, not owned; it must outlive the loader. Null: the
    // engine's transport when it has one, else a transport of the loader's own.
    iHttpTransport* transport = nullptr;
    // Asked at each sending round; empty: the engine's network check, and
    // connected when there is no engine.
    std::function<bool()> networkCheck;
};

class cImageLoader : public cSingleton<cImageLoader>
{
  public:
    // Seconds between sending rounds.
    static constexpr float kRetryInterval = 15.0f;

    cImageLoader();
    explicit cImageLoader(const sImageLoaderOptions& options);
    ~cImageLoader() override;

    // The sending round when it is due, then the transport's pump.
    virtual void update(float dt);

    // Queues a download of url for the next update; always true.
    bool request(const std::string& url, tImageCallback callback, void* owner, bool retryOnEmpty);
    // Drops every request whose callback and owner both match; their callbacks
    // are never called.
    void cancel(tImageCallback callback, void* owner);

    size_t requestCount() const { return m_requests.size(); }
    // The requests waiting for the next sending round.
    size_t pendingCount() const;

  private:
    // The transport's completion function; the request is the user data.
    static void onReply(sHttpRequest* request, std::vector<uint8_t>* body, void* userData);
    void sendRound();
    void answer(sImageRequest* request, const std::vector<uint8_t>& bytes, int32_t status);
    bool isNetworkAvailable() const;
    // Takes the request out of the list; null when it is no longer there.
    std::unique_ptr<sImageRequest> take(const sImageRequest* request);

    iHttpTransport* m_transport = nullptr;
    std::unique_ptr<iHttpTransport> m_ownTransport;
    std::function<bool()> m_networkCheck;
    float m_retryTimer = kRetryInterval;
    std::vector<std::unique_ptr<sImageRequest>> m_requests;
};

} // namespace Engine
