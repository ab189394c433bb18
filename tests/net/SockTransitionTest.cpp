// The socket transport over real TCP on 127.0.0.1 against a scripted peer, on a
// manual engine clock: requests and replies, the server's own messages, framing
// that arrives in pieces, empty replies, time-outs, closed and reset connections
// and the latency average.
#include <gtest/gtest.h>

#include "Platform.h"
#include "Trace.h"
#include "net/SockTransition.h"
#include "support/WaitUntil.h"
#include "support/net/ScriptedPeer.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{

using Engine::cSockTransition;
using zdtest::cScriptedPeer;

struct sSockAnswer {
    int32_t a = 0;
    int32_t b = 0;
    int32_t status = 0;
    bool hadReply = false;
    // The reply's body after its type byte.
    std::string text;
    // The requests queued when the callback ran.
    size_t queued = 0;
};

std::string readRest(Engine::cSockRecvPacket& packet)
{
    std::string text(static_cast<size_t>(packet.getSize()), '\0');
    packet.serialize(text.data(), packet.getSize());
    return text.substr(1);
}

class SockTransitionTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_peer.listening());
        Engine::platform::setClock(&m_clock);
        m_transport.setServer("127.0.0.1", m_peer.port());
        m_transport.setEnabled(true);
        m_transport.m_onMessage = [this](int32_t type, Engine::cSockRecvPacket& packet) {
            m_messages.emplace_back(type, readRest(packet));
        };
        m_transport.m_onConnectionError = [this](bool lost) { m_connectionErrors.push_back(lost); };
    }
    void TearDown() override { Engine::platform::setClock(nullptr); }

    cSockTransition::tRequestCallback recorder()
    {
        return [this](int32_t a, int32_t b, cSockTransition::cRecvPacket* reply, int32_t status) {
            sSockAnswer answer{a, b, status, reply != nullptr, {}, m_transport.getQueueSize()};
            if (reply != nullptr)
                answer.text = readRest(*reply);
            m_answers.push_back(answer);
        };
    }

    // Runs frames (no frame time) until done() holds; false if it never does.
    bool frames(const std::function<bool()>& done)
    {
        return zdtest::waitUntil([&] {
            if (done())
                return true;
            m_transport.update(0.0f);
            m_peer.collect();
            return done();
        });
    }
    // A few frames in which nothing is expected to happen. Nothing arrives
    // meanwhile: whatever the peer sent, the test has already waited for.
    void idleFrames()
    {
        for (int i = 0; i < 20; ++i)
            m_transport.update(0.0f);
    }

    // Queues a request and runs frames until the peer has all of its bytes.
    void request(const std::string& text, int32_t a = 1, int32_t b = 2)
    {
        const size_t before = m_peer.connected() ? m_peer.collect() : 0;
        m_lastRequest = &m_transport.addRequest(a, b, recorder(), text.data(),
                                                static_cast<int32_t>(text.size()));
        m_transport.update(0.0f);
        if (!m_peer.connected()) {
            ASSERT_TRUE(m_peer.accept());
        }
        ASSERT_TRUE(frames([&] { return m_peer.received().size() >= before + text.size(); }));
    }

    Engine::platform::cManualClock m_clock;
    cScriptedPeer m_peer;
    // The request queued last by request(), until it is answered.
    cSockTransition::sSockRequest* m_lastRequest = nullptr;
    cSockTransition m_transport;
    std::vector<sSockAnswer> m_answers;
    std::vector<std::pair<int32_t, std::string>> m_messages;
    std::vector<bool> m_connectionErrors;
};

TEST_F(SockTransitionTest, ARequestIsSentAsWrittenAndItsReplyAnswersIt)
{
    request("hello", 7, 9);
    EXPECT_EQ(std::string(m_peer.received().begin(), m_peer.received().end()), "hello");
    ASSERT_TRUE(m_peer.send({0x03, 0x00, 0x00, 'A', 'B'}));
    ASSERT_TRUE(frames([&] { return !m_answers.empty(); }));
    ASSERT_EQ(m_answers.size(), 1u);
    EXPECT_EQ(m_answers[0].a, 7);
    EXPECT_EQ(m_answers[0].b, 9);
    EXPECT_EQ(m_answers[0].status, 1);
    EXPECT_EQ(m_answers[0].text, "AB");
    EXPECT_EQ(m_transport.getQueueSize(), 0u);
    EXPECT_TRUE(m_transport.isConnected());
    EXPECT_TRUE(m_connectionErrors.empty());
}

TEST_F(SockTransitionTest, TheServersOwnMessagesGoToTheMessageCallback)
{
    request("q");
    // While the request waits, a message of type 5 passes it by.
    ASSERT_TRUE(m_peer.send(cScriptedPeer::frame(5, "news")));
    ASSERT_TRUE(frames([&] { return !m_messages.empty(); }));
    EXPECT_TRUE(m_answers.empty());
    EXPECT_EQ(m_transport.getQueueSize(), 1u);
    ASSERT_TRUE(m_peer.send(cScriptedPeer::frame(0, "r")));
    ASSERT_TRUE(frames([&] { return !m_answers.empty(); }));
    // With no request waiting: the bytes 01 00 07.
    ASSERT_TRUE(m_peer.send({0x01, 0x00, 0x07}));
    ASSERT_TRUE(frames([&] { return m_messages.size() == 2; }));
    EXPECT_EQ(m_messages[0], std::make_pair(5, std::string("news")));
    EXPECT_EQ(m_messages[1], std::make_pair(7, std::string()));
    ASSERT_EQ(m_answers.size(), 1u);
    EXPECT_EQ(m_answers[0].text, "r");
}

TEST_F(SockTransitionTest, ALengthPrefixInTwoPiecesKeepsTheFraming)
{
    request("q");
    ASSERT_TRUE(m_peer.send({0x03}));
    ASSERT_TRUE(frames([&] { return m_lastRequest->m_reply.isStarted(); }));
    idleFrames();
    EXPECT_TRUE(m_answers.empty());
    ASSERT_TRUE(m_peer.send({0x00, 0x00, 'A', 'B'}));
    ASSERT_TRUE(frames([&] { return !m_answers.empty(); }));
    EXPECT_EQ(m_answers[0].status, 1);
    EXPECT_EQ(m_answers[0].text, "AB");
    // The same for a message outside any request.
    ASSERT_TRUE(m_peer.send({0x02}));
    ASSERT_TRUE(frames([&] { return m_transport.isReceivingMessage(); }));
    idleFrames();
    EXPECT_TRUE(m_messages.empty());
    ASSERT_TRUE(m_peer.send({0x00, 0x09, 'z'}));
    ASSERT_TRUE(frames([&] { return !m_messages.empty(); }));
    EXPECT_EQ(m_messages[0], std::make_pair(9, std::string("z")));
}

TEST_F(SockTransitionTest, FiveThousandBytesGoBothWaysInManySegments)
{
    const std::string big(5000, 'q');
    request(big);
    EXPECT_EQ(m_peer.received().size(), 5000u);
    const std::vector<uint8_t> reply = cScriptedPeer::frame(0, std::string(4999, 'z'));
    for (size_t at = 0; at < reply.size(); at += 100) {
        ASSERT_TRUE(m_peer.send(std::vector<uint8_t>(
            reply.begin() + static_cast<long>(at),
            reply.begin() + static_cast<long>(std::min(at + 100, reply.size())))));
        m_transport.update(0.0f);
    }
    ASSERT_TRUE(frames([&] { return !m_answers.empty(); }));
    EXPECT_EQ(m_answers[0].status, 1);
    EXPECT_EQ(m_answers[0].text, std::string(4999, 'z'));
}

TEST_F(SockTransitionTest, AnEmptyReplyAnswersOnceWithNoAnswerAndCloses)
{
    int resent = 0;
    m_transport.m_onResend = [&](std::unique_ptr<cSockTransition::sSockRequest>) { ++resent; };
    request("q");
    m_clock.advanceMs(300);
    ASSERT_TRUE(m_peer.send({0x00, 0x00}));
    ASSERT_TRUE(frames([&] { return !m_answers.empty(); }));
    EXPECT_EQ(m_answers[0].status, -1);
    EXPECT_FALSE(m_answers[0].hadReply);
    EXPECT_EQ(m_transport.getQueueSize(), 0u);
    EXPECT_FALSE(m_transport.isConnected());
    // Without the resend flag nothing is offered again.
    EXPECT_EQ(resent, 0);
    // The "no answer" is a latency sample too.
    m_transport.updateLatencyAverage();
    EXPECT_NEAR(m_transport.getAverageLatency(), 0.3f, 1e-4f);
    // Its time-out, long past, reports nothing more.
    m_clock.advanceMs(20000);
    idleFrames();
    EXPECT_EQ(m_answers.size(), 1u);
}

TEST_F(SockTransitionTest, AnEmptyReplyToAResendRequestOffersItAgainAndDropsTheQueue)
{
    std::vector<std::string> resent;
    m_transport.m_onResend = [&](std::unique_ptr<cSockTransition::sSockRequest> request) {
        resent.emplace_back(reinterpret_cast<const char*>(request->m_message.data()),
                            static_cast<size_t>(request->m_message.getSize()));
    };
    const std::string text = "again";
    m_transport.addRequest(3, 4, recorder(), text.data(), 5, true);
    m_transport.addRequest(5, 6, recorder(), "next", 4);
    m_transport.update(0.0f);
    ASSERT_TRUE(m_peer.accept());
    ASSERT_TRUE(frames([&] { return m_peer.received().size() >= 5; }));
    m_clock.advanceMs(200);
    ASSERT_TRUE(m_peer.send({0x00, 0x00}));
    ASSERT_TRUE(frames([&] { return !resent.empty(); }));
    EXPECT_EQ(resent, std::vector<std::string>{"again"});
    // The request is answered "no answer" first, then the one behind it is dropped.
    ASSERT_EQ(m_answers.size(), 2u);
    EXPECT_EQ(m_answers[0].a, 3);
    EXPECT_EQ(m_answers[0].status, -1);
    EXPECT_EQ(m_answers[1].a, 5);
    EXPECT_EQ(m_answers[1].status, -1);
    EXPECT_EQ(m_transport.getQueueSize(), 0u);
    EXPECT_FALSE(m_transport.isConnected());
    m_transport.updateLatencyAverage();
    EXPECT_NEAR(m_transport.getAverageLatency(), 0.2f, 1e-4f);
}

TEST_F(SockTransitionTest, AnEmptyPacketWithNoRequestWaitingClosesTheConnection)
{
    std::vector<std::string> debugLines;
    Engine::traceSetListener(
        [](void* context, uint64_t, std::string_view kind, std::string_view text) {
            if (kind == "debug")
                static_cast<std::vector<std::string>*>(context)->emplace_back(text);
        },
        &debugLines);
    request("q");
    ASSERT_TRUE(m_peer.send(cScriptedPeer::frame(0, "r")));
    ASSERT_TRUE(frames([&] { return !m_answers.empty(); }));
    ASSERT_TRUE(m_transport.isConnected());
    ASSERT_TRUE(m_peer.send({0x00, 0x00}));
    ASSERT_TRUE(frames([&] { return !m_transport.isConnected(); }));
    Engine::traceSetListener(nullptr, nullptr);
    EXPECT_NE(
        std::find(debugLines.begin(), debugLines.end(), "receive zero size packet, order to close"),
        debugLines.end());
    EXPECT_EQ(m_answers.size(), 1u);
    EXPECT_TRUE(m_connectionErrors.empty());
    // The next request opens a new connection.
    m_peer.close();
    request("again", 8, 0);
    ASSERT_TRUE(m_peer.send(cScriptedPeer::frame(0, "ok")));
    ASSERT_TRUE(frames([&] { return m_answers.size() == 2; }));
    EXPECT_EQ(m_answers[1].text, "ok");
}

TEST_F(SockTransitionTest, AReplyWithNoRequestServedEndsTheRequestQueuedMeanwhile)
{
    request("q");
    ASSERT_TRUE(m_peer.send(cScriptedPeer::frame(0, "r")));
    ASSERT_TRUE(frames([&] { return m_answers.size() == 1; }));
    const size_t sent = m_peer.collect();
    // A reply begins while no request waits; a request is queued before it ends.
    ASSERT_TRUE(m_peer.send({0x03}));
    ASSERT_TRUE(frames([&] { return m_transport.isReceivingMessage(); }));
    m_transport.addRequest(4, 0, recorder(), "late", 4);
    m_clock.advanceMs(500);
    ASSERT_TRUE(m_peer.send({0x00, 0x00, 'A', 'B'}));
    ASSERT_TRUE(frames([&] { return m_answers.size() == 2; }));
    // It was never sent: it leaves the queue with no answer, timed from its queuing.
    EXPECT_EQ(m_answers[1].a, 4);
    EXPECT_EQ(m_answers[1].status, -1);
    EXPECT_FALSE(m_answers[1].hadReply);
    EXPECT_EQ(m_transport.getQueueSize(), 0u);
    EXPECT_EQ(m_peer.collect(), sent);
    EXPECT_TRUE(m_messages.empty());
    m_transport.updateLatencyAverage();
    EXPECT_NEAR(m_transport.getAverageLatency(), 0.25f, 1e-4f);
}

TEST_F(SockTransitionTest, FifteenSilentSecondsAnswerNoAnswerOnce)
{
    request("q");
    m_clock.advanceMs(14999);
    idleFrames();
    EXPECT_TRUE(m_answers.empty());
    m_clock.advanceMs(1);
    ASSERT_TRUE(frames([&] { return !m_answers.empty(); }));
    EXPECT_EQ(m_answers[0].status, -1);
    EXPECT_EQ(m_transport.getQueueSize(), 0u);
    EXPECT_FALSE(m_transport.isConnected());
    m_clock.advanceMs(20000);
    idleFrames();
    EXPECT_EQ(m_answers.size(), 1u);
}

TEST_F(SockTransitionTest, MessagesOfTheServersOwnDoNotHoldARequestPastItsTimeOut)
{
    request("q");
    // The server keeps talking: its socket is readable at every frame.
    std::vector<uint8_t> chatter;
    for (int i = 0; i < 40; ++i) {
        const std::vector<uint8_t> message = cScriptedPeer::frame(5, "tick");
        chatter.insert(chatter.end(), message.begin(), message.end());
    }
    ASSERT_TRUE(m_peer.send(chatter));
    m_clock.advanceMs(14999);
    ASSERT_TRUE(frames([&] { return !m_messages.empty(); }));
    EXPECT_TRUE(m_answers.empty());
    m_clock.advanceMs(1);
    // The frame that reaches the time-out takes one more message and ends the request.
    const size_t before = m_messages.size();
    m_transport.update(0.0f);
    ASSERT_EQ(m_answers.size(), 1u);
    EXPECT_EQ(m_answers[0].status, -1);
    EXPECT_EQ(m_messages.size(), before + 1);
    EXPECT_LT(m_messages.size(), 40u);
    EXPECT_EQ(m_transport.getQueueSize(), 0u);
    EXPECT_FALSE(m_transport.isConnected());
}

TEST_F(SockTransitionTest, ATimedOutResendRequestIsOfferedAgain)
{
    std::vector<std::string> resent;
    m_transport.m_onResend = [&](std::unique_ptr<cSockTransition::sSockRequest> request) {
        resent.emplace_back(reinterpret_cast<const char*>(request->m_message.data()),
                            static_cast<size_t>(request->m_message.getSize()));
    };
    const std::string text = "again";
    m_transport.addRequest(3, 4, recorder(), text.data(), 5, true);
    m_transport.update(0.0f);
    ASSERT_TRUE(m_peer.accept());
    ASSERT_TRUE(frames([&] { return m_peer.received().size() >= 5; }));
    m_clock.advanceMs(15000);
    ASSERT_TRUE(frames([&] { return !resent.empty(); }));
    EXPECT_EQ(resent[0], "again");
    ASSERT_EQ(m_answers.size(), 1u);
    EXPECT_EQ(m_answers[0].status, -1);
}

TEST_F(SockTransitionTest, APeerClosingMidBodyIsALostConnectionNotAReply)
{
    request("q");
    ASSERT_TRUE(m_peer.send({0x05, 0x00, 0x00, 'A'}));
    ASSERT_TRUE(frames([&] { return m_lastRequest->m_reply.isStarted(); }));
    m_peer.close();
    ASSERT_TRUE(frames([&] { return !m_answers.empty(); }));
    EXPECT_EQ(m_answers[0].status, -1);
    EXPECT_FALSE(m_answers[0].hadReply);
    EXPECT_EQ(m_connectionErrors, std::vector<bool>{true});
}

TEST_F(SockTransitionTest, AResetConnectionAnswersEveryQueuedRequest)
{
    request("first", 1, 0);
    const std::string second = "second";
    m_transport.addRequest(2, 0, recorder(), second.data(), 6);
    m_peer.reset();
    ASSERT_TRUE(frames([&] { return m_answers.size() == 2; }));
    EXPECT_EQ(m_answers[0].a, 1);
    EXPECT_EQ(m_answers[1].a, 2);
    EXPECT_EQ(m_answers[0].status, -1);
    EXPECT_EQ(m_answers[1].status, -1);
    EXPECT_EQ(m_transport.getQueueSize(), 0u);
    EXPECT_EQ(m_connectionErrors, std::vector<bool>{true});
}

TEST_F(SockTransitionTest, AHostThatIsNotADottedAddressFailsTheRequestWithoutThrowing)
{
    m_transport.setServer("localhost", m_peer.port());
    const std::string text = "q";
    m_transport.addRequest(1, 1, recorder(), text.data(), 1);
    EXPECT_NO_THROW(m_transport.update(0.0f));
    ASSERT_EQ(m_answers.size(), 1u);
    EXPECT_EQ(m_answers[0].status, -1);
    EXPECT_EQ(m_connectionErrors, std::vector<bool>{false});
}

TEST_F(SockTransitionTest, TheLatencyAverageIsTakenOverTenSamples)
{
    for (int i = 1; i <= 11; ++i) {
        request("q");
        m_clock.advanceMs(100 * i);
        ASSERT_TRUE(m_peer.send(cScriptedPeer::frame(0, "r")));
        ASSERT_TRUE(frames([&] { return m_answers.size() == static_cast<size_t>(i); }));
        if (i == 10) {
            EXPECT_EQ(m_transport.getAverageLatency(), 0.0f);
        }
    }
    // The eleventh sample finds ten stored: their mean, 0.1 s to 1.0 s.
    EXPECT_NEAR(m_transport.getAverageLatency(), 0.55f, 1e-4f);
    // The end of a period averages what is stored and starts over.
    m_transport.setLatencyPeriod(0.5f);
    m_transport.update(1.0f);
    request("q");
    m_clock.advanceMs(200);
    ASSERT_TRUE(m_peer.send(cScriptedPeer::frame(0, "r")));
    ASSERT_TRUE(frames([&] { return m_answers.size() == 12; }));
    m_transport.update(1.0f);
    EXPECT_NEAR(m_transport.getAverageLatency(), 0.2f, 1e-4f);
}

TEST_F(SockTransitionTest, AHandshakeIsReportedWithoutItsReplyThenRequestsGoAsUsual)
{
    m_transport.setFirstExchangeDone(false);
    request("hello", 1, 0);
    EXPECT_FALSE(m_transport.isFirstExchangeDone());
    ASSERT_TRUE(m_peer.send(cScriptedPeer::frame(0, "welcome")));
    ASSERT_TRUE(frames([&] { return !m_answers.empty(); }));
    EXPECT_EQ(m_answers[0].status, 1);
    EXPECT_FALSE(m_answers[0].hadReply);
    EXPECT_EQ(m_answers[0].queued, 0u);
    EXPECT_TRUE(m_transport.isFirstExchangeDone());
    request("q", 2, 0);
    ASSERT_TRUE(m_peer.send(cScriptedPeer::frame(0, "r")));
    ASSERT_TRUE(frames([&] { return m_answers.size() == 2; }));
    EXPECT_EQ(m_answers[1].status, 1);
    EXPECT_EQ(m_answers[1].text, "r");
}

TEST_F(SockTransitionTest, AHandshakeThatCannotBeSentIsReportedAndStaysQueued)
{
    // A port nobody listens on: the connection is refused.
    int32_t closedPort = 0;
    {
        cScriptedPeer gone;
        closedPort = gone.port();
    }
    m_transport.setServer("127.0.0.1", closedPort);
    m_transport.setFirstExchangeDone(false);
    m_transport.addRequest(1, 0, recorder(), "hello", 5);
    ASSERT_TRUE(frames([&] { return !m_answers.empty(); }));
    EXPECT_EQ(m_answers[0].status, -1);
    EXPECT_FALSE(m_answers[0].hadReply);
    // Reported as no answer while it stays at the head, for the next connection.
    EXPECT_EQ(m_answers[0].queued, 1u);
    EXPECT_EQ(m_transport.getQueueSize(), 1u);
    EXPECT_TRUE(m_transport.isFirstExchangeDone());
    EXPECT_TRUE(m_connectionErrors.empty());
    // Served as an ordinary request, the refused connection then drops it.
    ASSERT_TRUE(frames([&] { return m_answers.size() == 2; }));
    EXPECT_EQ(m_answers[1].status, -1);
    EXPECT_EQ(m_transport.getQueueSize(), 0u);
    EXPECT_EQ(m_connectionErrors, std::vector<bool>{false});
}

TEST_F(SockTransitionTest, ATunnelRequestGetsItsConnectLineAndEveryRequestItsTimes)
{
    m_clock.advanceMs(4000);
    cSockTransition::sSockRequest& tunnelled = m_transport.addRequest(1, 0, recorder(), "q", 1);
    tunnelled.m_useTunnel = true;
    tunnelled.m_tunnelPending = true;
    m_clock.advanceMs(1000);
    m_transport.update(0.0f);
    ASSERT_TRUE(m_peer.accept());
    EXPECT_FALSE(tunnelled.m_tunnelPending);
    EXPECT_EQ(tunnelled.m_requestTimeUs, 5000000);
    EXPECT_EQ(tunnelled.m_tunnel.m_startTimeUs, 5000000);
    EXPECT_EQ(tunnelled.m_message.m_startTimeUs, 5000000);
    const std::string connectLine =
        "CONNECT 127.0.0.1:" + std::to_string(m_peer.port()) + " HTTP/1.0\r\n\r\n";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(tunnelled.m_tunnel.data()),
                          static_cast<size_t>(tunnelled.m_tunnel.getSize())),
              connectLine);
    // The line is made, not sent: the server gets the message alone. The empty
    // reply closes the connection, and the close comes after all the client sent.
    ASSERT_TRUE(frames([&] { return m_peer.received().size() >= 1; }));
    ASSERT_TRUE(m_peer.send({0x00, 0x00}));
    ASSERT_TRUE(frames([&] { return !m_answers.empty() && m_peer.clientClosed(); }));
    EXPECT_EQ(std::string(m_peer.received().begin(), m_peer.received().end()), "q");

    // A request without a tunnel gets no line, but its times all the same.
    m_clock.advanceMs(2000);
    cSockTransition::sSockRequest& plain = m_transport.addRequest(2, 0, recorder(), "p", 1);
    m_transport.update(0.0f);
    ASSERT_TRUE(m_peer.accept());
    EXPECT_EQ(plain.m_requestTimeUs, 7000000);
    EXPECT_EQ(plain.m_tunnel.getSize(), 0);
}

TEST(NetAddrInTest, OnlyDottedIpv4AddressesAreAccepted)
{
    struct sCase {
        const char* host;
        int32_t port;
        bool valid;
    };
    const sCase cases[] = {
        {"10.0.0.1", 80, true},  {"127.0.0.1", 65535, true}, {"", 80, false},
        {"10.0.0.a", 80, false}, {"localhost", 80, false},   {"256.1.1.1", 80, false},
        {"1.2.3", 80, false},    {"10.0.0.1", 0, false},     {"10.0.0.1", 70000, false}};
    for (const sCase& c : cases)
        EXPECT_EQ(Engine::cNetAddrIn(c.host, c.port).isValid(), c.valid) << c.host << ":" << c.port;
}

} // namespace
