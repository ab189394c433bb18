// A transport double for the image loader's users: it records every GET and
// cancel, and the test completes the open requests by hand, as the real
// transport does from inside its update.
#pragma once

#include "graphics/ImageLoader.h"
#include "net/IHttpTransport.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace imageLoaderTest
{

class cFakeTransport final : public Engine::iHttpTransport
{
  public:
    struct sOpen {
        std::string url;
        Engine::tHttpCompletion completion = nullptr;
        void* userData = nullptr;
    };

    void update() override { ++updates; }
    bool get(const char* url, int32_t, Engine::tHttpCompletion completion, void* userData) override
    {
        if (refuse)
            return false;
        sent.emplace_back(url);
        open.push_back({url, completion, userData});
        return true;
    }
    size_t cancel(void* userData) override
    {
        const size_t before = open.size();
        std::erase_if(open, [&](const sOpen& o) { return o.userData == userData; });
        if (open.size() != before)
            cancelled.push_back(userData);
        return before - open.size();
    }
    // Completes the oldest open request for url; a failed status delivers an
    // empty body, as the real transport does.
    bool reply(const std::string& url, int32_t status, const std::string& body)
    {
        sOpen taken;
        if (!take(url, taken))
            return false;
        Engine::sHttpRequest request;
        request.m_status = status;
        request.m_succeeded = status >= 200 && status < 300;
        if (request.m_succeeded)
            request.m_body.assign(body.begin(), body.end());
        request.m_completion = taken.completion;
        request.m_userData = taken.userData;
        taken.completion(&request, &request.m_body, taken.userData);
        return true;
    }

    // Completes the oldest open request for url as a reply larger than the
    // transport takes, as the real transport reports one.
    bool replyTooLarge(const std::string& url)
    {
        sOpen taken;
        if (!take(url, taken))
            return false;
        Engine::sHttpRequest request;
        request.m_status = 200;
        request.m_replyTooLarge = true;
        taken.completion(&request, &request.m_body, taken.userData);
        return true;
    }

    // Takes the oldest open request for url out of the open ones.
    bool take(const std::string& url, sOpen& taken)
    {
        auto found =
            std::find_if(open.begin(), open.end(), [&](const sOpen& o) { return o.url == url; });
        if (found == open.end())
            return false;
        taken = *found;
        open.erase(found);
        return true;
    }

    std::vector<std::string> sent;
    std::vector<sOpen> open;
    std::vector<void*> cancelled;
    bool refuse = false;
    int updates = 0;
};

} // namespace imageLoaderTest
