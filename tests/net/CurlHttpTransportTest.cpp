#include <gtest/gtest.h>

#include "Trace.h"
#include "net/CurlHttpTransport.h"
#include "net/HttpLog.h"
#include "net/JsonResponse.h"
#include "support/WaitUntil.h"
#include "support/net/LoopbackServer.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{

using Engine::cCurlHttpTransport;
using Engine::sHttpFormField;
using Engine::sHttpRequest;
using Engine::sHttpTransportOptions;
using zdtest::cLoopbackServer;
using zdtest::cReplyGate;
using zdtest::cTestCertificate;
using zdtest::sLoopbackReply;

// What one completion call handed over.
struct sOutcome {
    int calls = 0;
    int32_t tag = 0;
    bool succeeded = false;
    int32_t status = 0;
    bool tooLarge = false;
    std::string error;
    std::string body;
};

void recordOutcome(sHttpRequest* request, std::vector<uint8_t>* body, void* userData)
{
    auto* outcome = static_cast<sOutcome*>(userData);
    ++outcome->calls;
    outcome->tag = request->m_tag;
    outcome->succeeded = request->m_succeeded;
    outcome->status = request->m_status;
    outcome->tooLarge = request->m_replyTooLarge;
    outcome->error = request->m_error;
    outcome->body.assign(body->begin(), body->end());
}

// Polls like the frame does until done() holds; false if it never does.
template <typename F>
bool pumpUntil(Engine::iHttpTransport& transport, F done, int* updates = nullptr)
{
    return zdtest::waitUntil([&] {
        if (done())
            return true;
        transport.update();
        if (updates != nullptr)
            ++*updates;
        return done();
    });
}

// Collects the transport's error lines instead of printing them.
class cCapturedErrors
{
  public:
    cCapturedErrors()
    {
        Engine::setHttpErrorSink([this](std::string_view line) { m_lines.emplace_back(line); });
    }
    ~cCapturedErrors() { Engine::setHttpErrorSink({}); }
    bool contains(const std::string& text) const
    {
        for (const std::string& line : m_lines) {
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

  private:
    std::vector<std::string> m_lines;
};

sHttpTransportOptions quickOptions()
{
    sHttpTransportOptions options;
    options.m_connectTimeoutMs = 5000;
    options.m_totalTimeoutMs = 8000;
    return options;
}

// The network state a transport asks about, counting the questions.
struct sNetwork {
    bool online = true;
    int checks = 0;
};

sHttpTransportOptions optionsOn(sNetwork& network)
{
    sHttpTransportOptions options = quickOptions();
    options.m_networkCheck = [&network] {
        ++network.checks;
        return network.online;
    };
    return options;
}

sLoopbackReply replyWith(int status, std::string body)
{
    sLoopbackReply reply;
    reply.m_status = status;
    reply.m_body = std::move(body);
    return reply;
}

// Replies held back until the test opens the gate, so that no request is
// completed before the test has seen it open, however slow the machine.
cLoopbackServer::tHandler heldBy(const cReplyGate& gate)
{
    return [gate](const std::string&) {
        sLoopbackReply reply = replyWith(200, "{}");
        reply.m_heldBy = gate;
        return reply;
    };
}

TEST(CurlHttpTransportTest, GetIsCompletedByALaterUpdateWithTheWholeReply)
{
    // The head and the first half of the body go out at once; the rest waits for the test.
    const std::string body = R"({"rs":1,"current_score":250})";
    cReplyGate rest;
    cLoopbackServer server([&](const std::string&) {
        sLoopbackReply reply = replyWith(200, body);
        reply.m_parts = 2;
        reply.m_heldBy = rest;
        reply.m_restHeld = true;
        return reply;
    });
    ASSERT_TRUE(server.running());
    cCurlHttpTransport transport(quickOptions());
    sOutcome outcome;

    ASSERT_TRUE(transport.get(server.url("/scores?level_id=m1&user_id=7").c_str(), 2,
                              &recordOutcome, &outcome));
    EXPECT_EQ(outcome.calls, 0) << "a reply is never handed over from inside get";
    EXPECT_EQ(transport.pendingCount(), 1u);

    // An update that waited for the whole reply would never return while the
    // rest is held, or would return with a reply cut short.
    ASSERT_TRUE(pumpUntil(transport, [&] { return rest.reached(); }));
    for (int i = 0; i < 3; ++i)
        transport.update();
    EXPECT_EQ(outcome.calls, 0) << "half a reply is never handed over";
    EXPECT_EQ(transport.pendingCount(), 1u);

    rest.open();
    ASSERT_TRUE(pumpUntil(transport, [&] { return outcome.calls > 0; }));
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.tag, 2);
    EXPECT_TRUE(outcome.succeeded);
    EXPECT_EQ(outcome.status, 200);
    EXPECT_EQ(outcome.body, body);
    EXPECT_EQ(transport.pendingCount(), 0u);

    const std::vector<std::string> requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].rfind("GET /scores?level_id=m1&user_id=7 HTTP/1.1\r\n", 0), 0u);

    transport.update();
    EXPECT_EQ(outcome.calls, 1) << "completed exactly once";
}

// The names of the multipart fields in the order they were sent, with their values.
std::vector<std::pair<std::string, std::string>> formFields(const std::string& request)
{
    std::vector<std::pair<std::string, std::string>> fields;
    const std::string marker = "Content-Disposition: form-data; name=\"";
    for (size_t at = request.find(marker); at != std::string::npos;
         at = request.find(marker, at + 1)) {
        const size_t nameStart = at + marker.size();
        const size_t nameEnd = request.find('"', nameStart);
        const size_t valueStart = request.find("\r\n\r\n", nameEnd) + 4;
        const size_t valueEnd = request.find("\r\n--", valueStart);
        fields.emplace_back(request.substr(nameStart, nameEnd - nameStart),
                            request.substr(valueStart, valueEnd - valueStart));
    }
    return fields;
}

TEST(CurlHttpTransportTest, PostFormSendsTheFieldsInOrderUpToTheFirstNull)
{
    using tFields = std::vector<std::pair<std::string, std::string>>;
    struct sCase {
        std::vector<sHttpFormField> fields;
        tFields expected;
    };
    const std::vector<sCase> cases = {
        {{{"level_id", "m1"}, {"score", "250"}, {"user_id", "7"}},
         {{"level_id", "m1"}, {"score", "250"}, {"user_id", "7"}}},
        {{{"a", "1"}, {"b", nullptr}, {"c", "3"}}, {{"a", "1"}}},
        {{{"a", "1"}, {nullptr, "2"}, {"c", "3"}}, {{"a", "1"}}},
        {{{"text", "a&b=c\"d"}}, {{"text", "a&b=c\"d"}}},
    };
    cLoopbackServer server([](const std::string&) { return replyWith(200, "{}"); });
    ASSERT_TRUE(server.running());
    cCurlHttpTransport transport(quickOptions());

    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        sOutcome outcome;
        ASSERT_TRUE(transport.postForm(server.url("/score").c_str(), 0, &recordOutcome, &outcome,
                                       cases[i].fields));
        ASSERT_TRUE(pumpUntil(transport, [&] { return outcome.calls > 0; }));
        EXPECT_TRUE(outcome.succeeded) << outcome.error;

        const std::vector<std::string> requests = server.requests();
        ASSERT_EQ(requests.size(), i + 1);
        const std::string& request = requests.back();
        EXPECT_EQ(request.rfind("POST /score HTTP/1.1\r\n", 0), 0u);
        EXPECT_NE(request.find("Content-Type: multipart/form-data; boundary="), std::string::npos);
        EXPECT_EQ(formFields(request), cases[i].expected);
    }
}

TEST(CurlHttpTransportTest, OnlyA2xxReplyIsASuccess)
{
    struct sCase {
        int status;
        const char* body;
        bool succeeded;
    };
    const std::vector<sCase> cases = {
        {200, "[1,2]", true},
        {204, "", true},
        {301, "", false},
        {404, "not here", false},
        {500, R"([{"user_id":"7","score":900}])", false},
    };
    cLoopbackServer server([&cases](const std::string& request) {
        // The path is /status/<index of the case>.
        const size_t index = std::strtoul(request.c_str() + 12, nullptr, 10);
        return replyWith(cases.at(index).status, cases.at(index).body);
    });
    ASSERT_TRUE(server.running());
    cCurlHttpTransport transport(quickOptions());
    cCapturedErrors errors;

    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("status " + std::to_string(cases[i].status));
        sOutcome outcome;
        ASSERT_TRUE(transport.get(server.url("/status/" + std::to_string(i)).c_str(), 0,
                                  &recordOutcome, &outcome));
        ASSERT_TRUE(pumpUntil(transport, [&] { return outcome.calls > 0; }));
        EXPECT_EQ(outcome.succeeded, cases[i].succeeded);
        EXPECT_EQ(outcome.status, cases[i].status);
        if (cases[i].succeeded) {
            EXPECT_EQ(outcome.body, cases[i].body);
            EXPECT_TRUE(outcome.error.empty());
        } else {
            // An error page, even one that parses as valid data, is never handed over.
            EXPECT_TRUE(outcome.body.empty());
            EXPECT_EQ(outcome.error, "HTTP status " + std::to_string(cases[i].status));
            EXPECT_TRUE(errors.contains("HTTP status " + std::to_string(cases[i].status)));
            Engine::cJsonDocument doc;
            const std::vector<uint8_t> body(outcome.body.begin(), outcome.body.end());
            EXPECT_FALSE(Engine::parseJsonResponse(body, doc));
        }
    }
}

TEST(CurlHttpTransportTest, ASilentServerTimesOut)
{
    cLoopbackServer server([](const std::string&) {
        sLoopbackReply reply;
        reply.m_silent = true;
        return reply;
    });
    ASSERT_TRUE(server.running());
    sHttpTransportOptions options = quickOptions();
    options.m_totalTimeoutMs = 300;
    cCurlHttpTransport transport(options);
    cCapturedErrors errors;
    sOutcome outcome;

    ASSERT_TRUE(transport.get(server.url("/slow").c_str(), 0, &recordOutcome, &outcome));
    ASSERT_TRUE(pumpUntil(transport, [&] { return outcome.calls > 0; }));
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_TRUE(outcome.body.empty());
    EXPECT_NE(outcome.error.find("timed out"), std::string::npos) << outcome.error;
    EXPECT_TRUE(errors.contains("timed out"));
}

TEST(CurlHttpTransportTest, AReplyOverTheCapIsRefused)
{
    constexpr size_t kCap = 1000;
    struct sCase {
        const char* name;
        size_t size;
        bool announced;
        bool succeeded;
    };
    const std::vector<sCase> cases = {
        {"announced length over the cap", kCap + 1, true, false},
        {"unannounced length over the cap", 50 * kCap, false, false},
        {"announced length at the cap", kCap, true, true},
        {"unannounced length at the cap", kCap, false, true},
    };
    cLoopbackServer server([&cases](const std::string& request) {
        const sCase& c = cases.at(std::strtoul(request.c_str() + 5, nullptr, 10));
        sLoopbackReply reply = replyWith(200, std::string(c.size, 'x'));
        reply.m_announceLength = c.announced;
        reply.m_parts = 4;
        return reply;
    });
    ASSERT_TRUE(server.running());
    sHttpTransportOptions options = quickOptions();
    options.m_maxReplyBytes = kCap;
    cCurlHttpTransport transport(options);
    cCapturedErrors errors;

    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        sOutcome outcome;
        ASSERT_TRUE(transport.get(server.url("/" + std::to_string(i)).c_str(), 0, &recordOutcome,
                                  &outcome));
        ASSERT_TRUE(pumpUntil(transport, [&] { return outcome.calls > 0; }));
        EXPECT_EQ(outcome.succeeded, cases[i].succeeded) << outcome.error;
        EXPECT_EQ(outcome.tooLarge, !cases[i].succeeded);
        if (cases[i].succeeded) {
            EXPECT_EQ(outcome.body.size(), kCap);
        } else {
            EXPECT_TRUE(outcome.body.empty());
            EXPECT_EQ(outcome.error, "reply larger than 1000 bytes");
        }
    }
    EXPECT_TRUE(errors.contains("reply larger than 1000 bytes"));
}

TEST(CurlHttpTransportTest, AReplyThatIsNotJsonFailsToParseWithALoggedError)
{
    cLoopbackServer server([](const std::string&) { return replyWith(200, "<html>oops</html>"); });
    ASSERT_TRUE(server.running());
    cCurlHttpTransport transport(quickOptions());
    cCapturedErrors errors;
    sOutcome outcome;

    ASSERT_TRUE(transport.get(server.url("/messages").c_str(), 0, &recordOutcome, &outcome));
    ASSERT_TRUE(pumpUntil(transport, [&] { return outcome.calls > 0; }));
    ASSERT_TRUE(outcome.succeeded);
    Engine::cJsonDocument doc;
    const std::vector<uint8_t> body(outcome.body.begin(), outcome.body.end());
    EXPECT_FALSE(Engine::parseJsonResponse(body, doc));
    EXPECT_TRUE(errors.contains("(EE) JSON parse error:"));
}

// Every trace report heard while it lives: "kind text".
class cHeardTrace
{
  public:
    cHeardTrace()
    {
        Engine::traceSetListener(
            [](void* context, uint64_t, std::string_view kind, std::string_view text) {
                static_cast<cHeardTrace*>(context)->m_lines.push_back(std::string(kind) + " " +
                                                                      std::string(text));
            },
            this);
    }
    ~cHeardTrace() { Engine::traceSetListener(nullptr, nullptr); }
    const std::vector<std::string>& lines() const { return m_lines; }

  private:
    std::vector<std::string> m_lines;
};

TEST(CurlHttpTransportTest, AnAddresssUserAndPasswordAreInNoLogOrTraceLine)
{
    cLoopbackServer server(zdtest::answering(404, "not here"));
    ASSERT_TRUE(server.running());
    // Lines show what stands after the address's last "@".
    const std::string plain = server.url("/p?x=1").substr(std::string("http://").size());
    const std::string secret = "http://ada:s3cret@" + plain;
    cCapturedErrors errors;
    cHeardTrace trace;
    cCurlHttpTransport transport(quickOptions());
    sOutcome got;
    sOutcome posted;
    ASSERT_TRUE(transport.get(secret.c_str(), 1, &recordOutcome, &got));
    const std::vector<sHttpFormField> fields = {{"a", "1", false, 0}};
    ASSERT_TRUE(transport.postForm(secret.c_str(), 2, &recordOutcome, &posted, fields));
    EXPECT_FALSE(transport.get("ftp://ada:s3cret@127.0.0.1/x", 3, &recordOutcome, &got));
    ASSERT_TRUE(pumpUntil(transport, [&] { return got.calls > 0 && posted.calls > 0; }));
    EXPECT_EQ(got.status, 404);
    // The address's user information still reaches the server.
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_NE(server.requests()[0].find("Authorization: Basic "), std::string::npos);

    EXPECT_NE(std::find(trace.lines().begin(), trace.lines().end(), "http GET " + plain),
              trace.lines().end());
    EXPECT_NE(std::find(trace.lines().begin(), trace.lines().end(), "http POST " + plain),
              trace.lines().end());
    EXPECT_TRUE(errors.contains("HTTP GET " + plain + " failed: HTTP status 404"));
    EXPECT_TRUE(errors.contains("HTTP GET refused for 127.0.0.1/x"));
    for (const std::string& line : trace.lines()) {
        EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
        EXPECT_EQ(line.find("ada"), std::string::npos) << line;
    }
    EXPECT_FALSE(errors.contains("s3cret"));
    EXPECT_FALSE(errors.contains("ada"));
}

TEST(CurlHttpTransportTest, RefusedConnectionIsAFailure)
{
    int port = 0;
    {
        cLoopbackServer closed([](const std::string&) { return sLoopbackReply{}; });
        ASSERT_TRUE(closed.running());
        port = std::atoi(closed.url("").c_str() + std::string("http://127.0.0.1:").size());
    }
    cCurlHttpTransport transport(quickOptions());
    cCapturedErrors errors;
    sOutcome outcome;
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/";

    ASSERT_TRUE(transport.get(url.c_str(), 0, &recordOutcome, &outcome));
    ASSERT_TRUE(pumpUntil(transport, [&] { return outcome.calls > 0; }));
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_TRUE(outcome.body.empty());
    EXPECT_FALSE(outcome.error.empty());
    EXPECT_TRUE(errors.contains("failed"));
}

// A listener that owns its requests and abandons them when it is deleted.
class cListener
{
  public:
    cListener(Engine::iHttpTransport& transport, int& deliveries)
        : m_transport(transport), m_deliveries(deliveries)
    {
    }
    ~cListener() { m_transport.cancel(this); }
    static void onReply(sHttpRequest*, std::vector<uint8_t>*, void* userData)
    {
        ++static_cast<cListener*>(userData)->m_deliveries;
    }

  private:
    Engine::iHttpTransport& m_transport;
    int& m_deliveries;
};

TEST(CurlHttpTransportTest, ACancelledRequestIsNeverCompleted)
{
    cReplyGate gate;
    cLoopbackServer server(heldBy(gate));
    ASSERT_TRUE(server.running());
    cCurlHttpTransport transport(quickOptions());
    int goneDeliveries = 0;
    int keptDeliveries = 0;
    auto gone = std::make_unique<cListener>(transport, goneDeliveries);
    auto kept = std::make_unique<cListener>(transport, keptDeliveries);
    const std::string url = server.url("/avatar");

    ASSERT_TRUE(transport.get(url.c_str(), 0, &cListener::onReply, gone.get()));
    ASSERT_TRUE(transport.get(url.c_str(), 0, &cListener::onReply, kept.get()));
    ASSERT_TRUE(transport.get(url.c_str(), 0, &cListener::onReply, gone.get()));
    // Half way through the transfers, so that some bytes may already be on the way.
    transport.update();
    gone.reset();
    EXPECT_EQ(transport.pendingCount(), 1u);

    gate.open();
    ASSERT_TRUE(pumpUntil(transport, [&] { return keptDeliveries > 0; }));
    for (int i = 0; i < 20; ++i)
        transport.update();
    EXPECT_EQ(goneDeliveries, 0);
    EXPECT_EQ(keptDeliveries, 1);
    EXPECT_EQ(transport.cancel(kept.get()), 0u) << "nothing left to cancel";
}

TEST(CurlHttpTransportTest, DeletingTheTransportAbandonsOpenRequests)
{
    cReplyGate gate;
    cLoopbackServer server(heldBy(gate));
    ASSERT_TRUE(server.running());
    sOutcome outcome;
    auto transport = std::make_unique<cCurlHttpTransport>(quickOptions());
    ASSERT_TRUE(transport->get(server.url("/a").c_str(), 0, &recordOutcome, &outcome));
    ASSERT_TRUE(
        transport->postForm(server.url("/b").c_str(), 0, &recordOutcome, &outcome, {{"a", "1"}}));
    transport->update();
    transport.reset();
    EXPECT_EQ(outcome.calls, 0);
    gate.open();
}

TEST(CurlHttpTransportTest, ARequestWithoutCompletionIsFreedSilently)
{
    cLoopbackServer server([](const std::string&) { return replyWith(200, "{}"); });
    ASSERT_TRUE(server.running());
    cCurlHttpTransport transport(quickOptions());
    ASSERT_TRUE(transport.get(server.url("/").c_str(), 0, nullptr, nullptr));
    ASSERT_TRUE(pumpUntil(transport, [&] { return transport.pendingCount() == 0; }));
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST(CurlHttpTransportTest, OnlyHttpAndHttpsUrlsAreAccepted)
{
    struct sCase {
        const char* url;
        bool allowed;
    };
    const std::vector<sCase> cases = {
        {"http://127.0.0.1:1/x", true},
        {"https://example.invalid/a?b=c", true},
        {"HTTPS://example.invalid/", true},
        {"file:///etc/passwd", false},
        {"ftp://127.0.0.1/file", false},
        {"gopher://127.0.0.1/", false},
        {"dict://127.0.0.1:11211/stat", false},
        {"127.0.0.1/scores", false},
        {"http:/127.0.0.1/", false},
        {"http://", false},
        {"http:///etc/passwd", false},
        {"http://127.0.0.1/a b", false},
        {"http://127.0.0.1/a\r\nHost: evil", false},
        {"", false},
        {nullptr, false},
    };
    cCapturedErrors errors;
    cCurlHttpTransport transport(quickOptions());
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.url != nullptr ? c.url : "(null)");
        EXPECT_EQ(cCurlHttpTransport::isAllowedUrl(c.url), c.allowed);
        if (c.allowed)
            continue;
        sOutcome outcome;
        EXPECT_FALSE(transport.get(c.url, 0, &recordOutcome, &outcome));
        EXPECT_FALSE(transport.postForm(c.url, 0, &recordOutcome, &outcome, {{"a", "1"}}));
        transport.update();
        EXPECT_EQ(outcome.calls, 0);
    }
    EXPECT_EQ(transport.pendingCount(), 0u);
    EXPECT_TRUE(errors.contains("only http and https URLs are fetched"));
}

TEST(CurlHttpTransportTest, OfflineUpdateCompletesEveryOpenRequestAtOnce)
{
    sNetwork network;
    cCurlHttpTransport transport(optionsOn(network));

    transport.update();
    EXPECT_EQ(network.checks, 0) << "an idle transport does not ask about the network";

    network.online = false;
    cCapturedErrors errors;
    sOutcome first;
    sOutcome second;
    // Port 9 on loopback: nothing needs to answer, the flush comes first.
    ASSERT_TRUE(transport.get("http://127.0.0.1:9/a", 1, &recordOutcome, &first));
    ASSERT_TRUE(
        transport.postForm("http://127.0.0.1:9/b", 2, &recordOutcome, &second, {{"a", "1"}}));
    transport.update();
    EXPECT_EQ(network.checks, 1);
    EXPECT_EQ(transport.pendingCount(), 0u);
    for (const sOutcome* outcome : {&first, &second}) {
        EXPECT_EQ(outcome->calls, 1);
        EXPECT_FALSE(outcome->succeeded);
        EXPECT_EQ(outcome->error, "no network connection");
        EXPECT_TRUE(outcome->body.empty());
    }
    EXPECT_EQ(first.tag, 1);
    EXPECT_EQ(second.tag, 2);
    EXPECT_TRUE(errors.contains("no network connection"));
}

// Completion functions that act on the transport while it completes requests.
struct sReentrantScene {
    cCurlHttpTransport* transport = nullptr;
    std::unique_ptr<cCurlHttpTransport> owned;
    void* cancelTarget = nullptr;
    bool submitAgain = false;
    bool deleteTransport = false;
    int calls = 0;
};

void actOnTransport(sHttpRequest*, std::vector<uint8_t>*, void* userData)
{
    auto* scene = static_cast<sReentrantScene*>(userData);
    ++scene->calls;
    if (scene->cancelTarget != nullptr)
        scene->transport->cancel(scene->cancelTarget);
    if (scene->submitAgain) {
        scene->submitAgain = false;
        scene->transport->get("http://127.0.0.1:9/again", 0, &actOnTransport, scene);
    }
    if (scene->deleteTransport)
        scene->owned.reset();
}

TEST(CurlHttpTransportTest, CompletionFunctionsMayCancelSubmitAndDelete)
{
    sNetwork network;
    network.online = false;
    cCapturedErrors errors;

    // Requests fail in the order they were submitted. The first completion cancels
    // the other request and submits a new one, which waits for the next update.
    {
        sReentrantScene scene;
        sReentrantScene victim;
        cCurlHttpTransport transport(optionsOn(network));
        scene.transport = &transport;
        scene.cancelTarget = &victim;
        scene.submitAgain = true;
        victim.transport = &transport;
        ASSERT_TRUE(transport.get("http://127.0.0.1:9/1", 0, &actOnTransport, &scene));
        ASSERT_TRUE(transport.get("http://127.0.0.1:9/2", 0, &actOnTransport, &victim));
        transport.update();
        EXPECT_EQ(scene.calls, 1);
        EXPECT_EQ(victim.calls, 0);
        EXPECT_EQ(transport.pendingCount(), 1u);
        transport.update();
        EXPECT_EQ(scene.calls, 2);
        EXPECT_EQ(transport.pendingCount(), 0u);
    }

    // The first completion deletes the transport; the second request is abandoned.
    {
        sReentrantScene scene;
        scene.owned = std::make_unique<cCurlHttpTransport>(optionsOn(network));
        scene.transport = scene.owned.get();
        scene.deleteTransport = true;
        ASSERT_TRUE(scene.transport->get("http://127.0.0.1:9/1", 0, &actOnTransport, &scene));
        ASSERT_TRUE(scene.transport->get("http://127.0.0.1:9/2", 0, &actOnTransport, &scene));
        scene.transport->update();
        EXPECT_EQ(scene.calls, 1);
        EXPECT_EQ(scene.owned, nullptr);
    }
}

class CurlHttpTransportTlsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        if (!m_certificate.valid())
            GTEST_SKIP() << "OpenSSL could not make a test certificate";
        m_server = std::make_unique<cLoopbackServer>(
            [](const std::string&) { return replyWith(200, R"({"secure":true})"); },
            &m_certificate);
        ASSERT_TRUE(m_server->running());
    }
    void TearDown() override { unsetenv("ZIRUDORAVE_CA_BUNDLE"); }

    sOutcome fetch(Engine::iHttpTransport& transport)
    {
        sOutcome outcome;
        EXPECT_TRUE(transport.get(m_server->url("/secure").c_str(), 0, &recordOutcome, &outcome));
        EXPECT_TRUE(pumpUntil(transport, [&] { return outcome.calls > 0; }));
        return outcome;
    }

    cTestCertificate m_certificate;
    std::unique_ptr<cLoopbackServer> m_server;
};

TEST_F(CurlHttpTransportTlsTest, AnUntrustedCertificateFails)
{
    cCapturedErrors errors;
    cCurlHttpTransport transport(quickOptions());
    const sOutcome outcome = fetch(transport);
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_TRUE(outcome.body.empty());
    EXPECT_NE(outcome.error.find("certificate"), std::string::npos) << outcome.error;
    EXPECT_TRUE(errors.contains("failed"));
}

TEST_F(CurlHttpTransportTlsTest, TheCaBundleOptionMakesTheCertificateTrusted)
{
    sHttpTransportOptions options = quickOptions();
    options.m_caBundle = m_certificate.pemPath();
    cCurlHttpTransport transport(options);
    const sOutcome outcome = fetch(transport);
    EXPECT_TRUE(outcome.succeeded) << outcome.error;
    EXPECT_EQ(outcome.body, R"({"secure":true})");
}

TEST_F(CurlHttpTransportTlsTest, TheCaBundleComesFromTheEnvironment)
{
    setenv("ZIRUDORAVE_CA_BUNDLE", m_certificate.pemPath().c_str(), 1);
    EXPECT_EQ(Engine::defaultHttpTransportOptions().m_caBundle, m_certificate.pemPath());
    std::unique_ptr<Engine::iHttpTransport> transport(Engine::createHttpTransport());
    const sOutcome outcome = fetch(*transport);
    EXPECT_TRUE(outcome.succeeded) << outcome.error;
    EXPECT_EQ(outcome.body, R"({"secure":true})");
}

} // namespace

TEST(CurlHttpTransportTest, OpenRequestsAreCountedOverEveryTransportUntilTheyEnd)
{
    cReplyGate gate;
    cLoopbackServer server(heldBy(gate));
    ASSERT_TRUE(server.running());
    const size_t before = Engine::openHttpRequests();
    const auto open = [before] { return Engine::openHttpRequests() - before; };
    sOutcome first;
    sOutcome second;
    sOutcome third;
    cCurlHttpTransport one(quickOptions());
    auto two = std::make_unique<cCurlHttpTransport>(quickOptions());

    ASSERT_TRUE(one.get(server.url("/a").c_str(), 0, &recordOutcome, &first));
    ASSERT_TRUE(two->get(server.url("/b").c_str(), 0, &recordOutcome, &second));
    ASSERT_TRUE(two->get(server.url("/c").c_str(), 0, &recordOutcome, &third));
    EXPECT_FALSE(one.get("ftp://127.0.0.1/refused", 0, &recordOutcome, &first));
    EXPECT_EQ(open(), 3u) << "a refused request is never open";

    EXPECT_EQ(two->cancel(&third), 1u);
    EXPECT_EQ(open(), 2u) << "a cancelled request ends";
    gate.open();
    ASSERT_TRUE(pumpUntil(one, [&] { return first.calls > 0; }));
    EXPECT_EQ(open(), 1u) << "a completed request ends";
    two.reset();
    EXPECT_EQ(open(), 0u) << "a deleted transport's requests end";
    EXPECT_EQ(second.calls, 0);
}
