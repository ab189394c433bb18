// The image loader: when requests are sent (at once after a request, else in
// rounds every 15 seconds, never without a network), how empty and failed
// replies are asked again or answered, cancelling, callbacks that request or
// cancel, and the end of the loader. Most cases run on a transport double whose
// replies the test hands out; the last ones go through the real transport to a
// server on the loopback interface.
#include "support/WaitUntil.h"
#include "support/graphics/ImageLoaderTestSupport.h"

#include "net/HttpLog.h"
#include "net/IHttpTransport.h"
#include "support/net/LoopbackServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;
using imageLoaderTest::cFakeTransport;

namespace
{

// An owner that records what its callback receives and may act on the loader.
struct sReceiver {
    std::vector<std::string> replies;
    std::function<void()> action;

    static void onBytes(const std::vector<uint8_t>* bytes, void* owner)
    {
        auto* me = static_cast<sReceiver*>(owner);
        me->replies.emplace_back(bytes->begin(), bytes->end());
        if (me->action)
            me->action();
    }
    static void other(const std::vector<uint8_t>*, void*) {}
};

class ImageLoaderTest : public ::testing::Test
{
  protected:
    ImageLoaderTest()
    {
        sImageLoaderOptions options;
        options.transport = &transport;
        options.networkCheck = [this] { return network; };
        loader = std::make_unique<cImageLoader>(options);
    }

    bool network = true;
    cFakeTransport transport;
    std::unique_ptr<cImageLoader> loader;
};

TEST_F(ImageLoaderTest, ANewRequestIsSentByTheNextUpdateExactlyAsGiven)
{
    loader->update(3.0f);
    sReceiver owner;
    const std::string url = "https://Example.org/Avatars/Big%20One.PNG?id=Ab7";
    EXPECT_TRUE(loader->request(url, &sReceiver::onBytes, &owner, true));
    EXPECT_TRUE(transport.sent.empty());
    loader->update(0.0f);
    EXPECT_EQ(std::vector<std::string>{url}, transport.sent);
    // The transport is pumped at every update, sending or not.
    EXPECT_EQ(2, transport.updates);

    ASSERT_TRUE(transport.reply(url, 200, "picture bytes"));
    EXPECT_EQ(std::vector<std::string>{"picture bytes"}, owner.replies);
    EXPECT_EQ(0u, loader->requestCount());
}

TEST_F(ImageLoaderTest, WithoutANetworkRequestsWaitForARoundThatFindsOne)
{
    network = false;
    sReceiver owner;
    loader->request("http://a/1.png", &sReceiver::onBytes, &owner, true);
    loader->request("http://a/2.png", &sReceiver::onBytes, &owner, true);
    for (int i = 0; i < 5; ++i)
        loader->update(1.0f);
    EXPECT_TRUE(transport.sent.empty());
    network = true;
    // The round after the one that found no network is 15 seconds later.
    loader->update(10.5f);
    EXPECT_TRUE(transport.sent.empty());
    loader->update(0.5f);
    EXPECT_EQ((std::vector<std::string>{"http://a/1.png", "http://a/2.png"}), transport.sent);
    EXPECT_EQ(0u, loader->pendingCount());
}

TEST_F(ImageLoaderTest, EmptyRepliesAreAskedAgainOneIntervalLater)
{
    // No reply at all, server trouble, a time-out, a rate limit, an empty body.
    for (int32_t status : {0, 500, 503, 408, 429, 200}) {
        transport.sent.clear();
        sReceiver owner;
        loader->request("http://a/p.png", &sReceiver::onBytes, &owner, true);
        loader->update(0.0f);
        ASSERT_TRUE(transport.reply("http://a/p.png", status, "")) << status;
        EXPECT_TRUE(owner.replies.empty()) << status;
        EXPECT_EQ(1u, loader->pendingCount()) << status;
        // Not in a tight loop: only at the next round.
        for (int i = 0; i < 10; ++i)
            loader->update(0.0f);
        loader->update(14.9f);
        EXPECT_EQ(1u, transport.sent.size()) << status;
        loader->update(0.2f);
        EXPECT_EQ(2u, transport.sent.size()) << status;

        ASSERT_TRUE(transport.reply("http://a/p.png", 200, "png")) << status;
        EXPECT_EQ(std::vector<std::string>{"png"}, owner.replies) << status;
        EXPECT_EQ(0u, loader->requestCount()) << status;
    }
}

TEST_F(ImageLoaderTest, AnAddressThatCanNeverWorkIsAnsweredOnce)
{
    for (int32_t status : {400, 403, 404, 410}) {
        transport.sent.clear();
        sReceiver owner;
        loader->request("http://a/gone.png", &sReceiver::onBytes, &owner, true);
        loader->update(0.0f);
        ASSERT_TRUE(transport.reply("http://a/gone.png", status, "")) << status;
        EXPECT_EQ(std::vector<std::string>{""}, owner.replies) << status;
        EXPECT_EQ(0u, loader->requestCount()) << status;
        loader->update(30.0f);
        EXPECT_EQ(1u, transport.sent.size()) << status;
    }
    // A request the transport refuses to start (not http or https).
    transport.refuse = true;
    sReceiver refused;
    loader->request("file:///etc/passwd", &sReceiver::onBytes, &refused, true);
    loader->update(0.0f);
    EXPECT_EQ(std::vector<std::string>{""}, refused.replies);
    EXPECT_EQ(0u, loader->requestCount());
}

TEST_F(ImageLoaderTest, APictureLargerThanTheTransportTakesIsAnsweredOnce)
{
    sReceiver owner;
    loader->request("http://a/huge.png", &sReceiver::onBytes, &owner, true);
    loader->update(0.0f);
    ASSERT_TRUE(transport.replyTooLarge("http://a/huge.png"));
    EXPECT_EQ(std::vector<std::string>{""}, owner.replies);
    EXPECT_EQ(0u, loader->requestCount());
    for (int round = 0; round < 4; ++round)
        loader->update(15.0f);
    EXPECT_EQ(1u, transport.sent.size()) << "not fetched again every round";
}

TEST_F(ImageLoaderTest, WithoutRetryAnEmptyReplyIsTheAnswer)
{
    sReceiver owner;
    loader->request("http://a/p.png", &sReceiver::onBytes, &owner, false);
    loader->update(0.0f);
    ASSERT_TRUE(transport.reply("http://a/p.png", 500, "error page"));
    EXPECT_EQ(std::vector<std::string>{""}, owner.replies);
    EXPECT_EQ(0u, loader->requestCount());
}

TEST_F(ImageLoaderTest, CancelDropsOnlyTheRequestsOfThatCallbackAndOwner)
{
    sReceiver a, b;
    loader->request("http://a/same.png", &sReceiver::onBytes, &a, true);
    loader->request("http://a/same.png", &sReceiver::onBytes, &b, true);
    loader->request("http://a/other.png", &sReceiver::other, &a, true);
    loader->update(0.0f);
    ASSERT_EQ(3u, transport.open.size());

    loader->cancel(&sReceiver::onBytes, &a);
    EXPECT_EQ(2u, loader->requestCount());
    EXPECT_EQ(1u, transport.cancelled.size());
    EXPECT_TRUE(transport.reply("http://a/same.png", 200, "png"));
    EXPECT_TRUE(a.replies.empty());
    EXPECT_EQ(std::vector<std::string>{"png"}, b.replies);

    // A request cancelled before its round is never sent.
    transport.sent.clear();
    loader->request("http://a/late.png", &sReceiver::onBytes, &a, true);
    loader->cancel(&sReceiver::onBytes, &a);
    loader->update(0.0f);
    EXPECT_TRUE(transport.sent.empty());
}

TEST_F(ImageLoaderTest, ACallbackMayRequestAndCancel)
{
    sReceiver first, second, third;
    loader->request("http://a/1.png", &sReceiver::onBytes, &first, true);
    loader->request("http://a/2.png", &sReceiver::onBytes, &second, true);
    first.action = [&] {
        loader->cancel(&sReceiver::onBytes, &second);
        loader->request("http://a/3.png", &sReceiver::onBytes, &third, true);
    };
    loader->update(0.0f);
    ASSERT_TRUE(transport.reply("http://a/1.png", 200, "one"));
    EXPECT_EQ(1u, loader->requestCount());
    EXPECT_FALSE(transport.reply("http://a/2.png", 200, "two"));
    loader->update(0.0f);
    ASSERT_TRUE(transport.reply("http://a/3.png", 200, "three"));
    EXPECT_TRUE(second.replies.empty());
    EXPECT_EQ(std::vector<std::string>{"three"}, third.replies);
}

TEST_F(ImageLoaderTest, ThereIsOneLoaderAndItsEndLeavesNoTransferBehind)
{
    EXPECT_EQ(loader.get(), cImageLoader::instance());
    try {
        cImageLoader second;
        ADD_FAILURE() << "a second loader was made";
    } catch (const char* message) {
        EXPECT_STREQ("Object already exist.", message);
    }
    sReceiver owner;
    loader->request("http://a/1.png", &sReceiver::onBytes, &owner, true);
    loader->request("http://a/2.png", &sReceiver::onBytes, &owner, true);
    loader->update(0.0f);
    ASSERT_EQ(2u, transport.open.size());
    loader.reset();
    EXPECT_TRUE(transport.open.empty());
    EXPECT_EQ(2u, transport.cancelled.size());
    EXPECT_EQ(nullptr, cImageLoader::instance());
}

// The failures of these tests are expected; their log lines would only clutter the output.
struct sQuietHttpErrors {
    sQuietHttpErrors()
    {
        Engine::setHttpErrorSink([](std::string_view) {});
    }
    ~sQuietHttpErrors() { Engine::setHttpErrorSink({}); }
};

// Pumps the loader without letting fake time pass until done() holds; false
// if it never does.
bool pumpUntil(cImageLoader& loader, const std::function<bool()>& done)
{
    return zdtest::waitUntil([&] {
        if (done())
            return true;
        loader.update(0.0f);
        return done();
    });
}

TEST(ImageLoaderLoopback, DownloadsThroughItsOwnTransport)
{
    using namespace std::string_literals;
    const std::string picture = "\x89PNG\r\n\x1a\n and more\0"s;
    const sQuietHttpErrors quiet;
    zdtest::cLoopbackServer server([&](const std::string& request) {
        zdtest::sLoopbackReply reply;
        if (request.rfind("GET /Pic.png ", 0) == 0)
            reply.m_body = picture;
        else if (request.rfind("GET /busy ", 0) == 0)
            reply.m_status = 503;
        else
            reply.m_status = 404;
        return reply;
    });
    ASSERT_TRUE(server.running());
    cImageLoader loader;
    sReceiver found, missing, busy;
    loader.request(server.url("/Pic.png"), &sReceiver::onBytes, &found, true);
    loader.request(server.url("/nothing"), &sReceiver::onBytes, &missing, true);
    loader.request(server.url("/busy"), &sReceiver::onBytes, &busy, true);
    ASSERT_TRUE(pumpUntil(loader, [&] {
        return !found.replies.empty() && !missing.replies.empty() && loader.pendingCount() == 1;
    }));
    EXPECT_EQ(std::vector<std::string>{picture}, found.replies);
    EXPECT_EQ(std::vector<std::string>{""}, missing.replies);
    EXPECT_TRUE(busy.replies.empty());
    EXPECT_EQ(3u, server.requests().size());

    // The busy address is asked again at the next round, not before.
    loader.update(14.0f);
    loader.update(1.0f);
    ASSERT_TRUE(pumpUntil(loader, [&] { return server.requests().size() == 4; }));
    EXPECT_EQ(1u, loader.requestCount());
}

TEST(ImageLoaderLoopback, APictureOverTheSizeCapIsFetchedOnce)
{
    const sQuietHttpErrors quiet;
    zdtest::cLoopbackServer server([](const std::string& request) {
        zdtest::sLoopbackReply reply;
        reply.m_body = request.rfind("GET /later.png ", 0) == 0 ? "small" : std::string(5000, 'x');
        return reply;
    });
    ASSERT_TRUE(server.running());
    sHttpTransportOptions options = defaultHttpTransportOptions();
    options.m_maxReplyBytes = 1000;
    options.m_networkCheck = [] { return true; };
    const std::unique_ptr<iHttpTransport> transport(createHttpTransport(options));
    sImageLoaderOptions loaderOptions;
    loaderOptions.transport = transport.get();
    loaderOptions.networkCheck = [] { return true; };
    cImageLoader loader(loaderOptions);
    const size_t openBefore = openHttpRequests();
    sReceiver owner;
    loader.request(server.url("/huge.png"), &sReceiver::onBytes, &owner, true);
    ASSERT_TRUE(pumpUntil(
        loader, [&] { return server.requests().size() == 1 && openHttpRequests() == openBefore; }));
    EXPECT_EQ(std::vector<std::string>{""}, owner.replies);
    // A minute of rounds later, still the one download: none even begins.
    for (int round = 0; round < 4; ++round)
        loader.update(15.0f);
    EXPECT_EQ(openBefore, openHttpRequests());
    EXPECT_EQ(0u, loader.requestCount());
    // A picture asked for after the rounds: once it is in, anything they sent has
    // reached the server too.
    sReceiver later;
    loader.request(server.url("/later.png"), &sReceiver::onBytes, &later, true);
    ASSERT_TRUE(pumpUntil(
        loader, [&] { return !later.replies.empty() && openHttpRequests() == openBefore; }));
    EXPECT_EQ(std::vector<std::string>{"small"}, later.replies);
    const std::vector<std::string> requests = server.requests();
    ASSERT_EQ(2u, requests.size());
    EXPECT_EQ(0u, requests[0].rfind("GET /huge.png ", 0));
    EXPECT_EQ(0u, requests[1].rfind("GET /later.png ", 0));
}

} // namespace
