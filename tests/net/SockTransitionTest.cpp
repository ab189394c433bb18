// The socket transport over real TCP on 127.0.0.1 against a scripted peer, on a
// manual engine clock: requests and replies, the server's own messages, framing
// that arrives in pieces, empty replies, time-outs, closed and reset connections
// and the latency average.
#include <gtest/gtest.h>

#include "Platform.h"
#include "net/SockTransition.h"
#include "support/net/ScriptedPeer.h"

#include <chrono>
#include <functional>
#include <string>
#include <thread>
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
            sSockAnswer answer{a, b, status, reply != nullptr, {}};
            if (reply != nullptr)
                answer.text = readRest(*reply);
            m_answers.push_back(answer);
        };
    }

    // Runs frames (no frame time) until done() holds; false after 5 real seconds.
    bool frames(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            m_transport.update(0.0f);
            m_peer.collect();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // A few frames in which nothing is expected to happen.
    void idleFrames()
    {
        for (int i = 0; i < 20; ++i) {
            m_transport.update(0.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Queues a request and runs frames until the peer has all of its bytes.
    void request(const std::string& text, int32_t a = 1, int32_t b = 2)
    {
        const size_t before = m_peer.connected() ? m_peer.collect() : 0;
        m_transport.addRequest(a, b, recorder(), text.data(), static_cast<int32_t>(text.size()));
        m_transport.update(0.0f);
        if (!m_peer.connected()) {
            ASSERT_TRUE(m_peer.accept());
        }
        ASSERT_TRUE(frames([&] { return m_peer.received().size() >= before + text.size(); }));
    }

    Engine::platform::cManualClock m_clock;
    cScriptedPeer m_peer;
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
    idleFrames();
    EXPECT_TRUE(m_answers.empty());
    ASSERT_TRUE(m_peer.send({0x00, 0x00, 'A', 'B'}));
    ASSERT_TRUE(frames([&] { return !m_answers.empty(); }));
    EXPECT_EQ(m_answers[0].status, 1);
    EXPECT_EQ(m_answers[0].text, "AB");
    // The same for a message outside any request.
    ASSERT_TRUE(m_peer.send({0x02}));
    idleFrames();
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
    request("q");
    ASSERT_TRUE(m_peer.send({0x00, 0x00}));
    ASSERT_TRUE(frames([&] { return !m_answers.empty(); }));
    EXPECT_EQ(m_answers[0].status, -1);
    EXPECT_FALSE(m_answers[0].hadReply);
    EXPECT_EQ(m_transport.getQueueSize(), 0u);
    EXPECT_FALSE(m_transport.isConnected());
    // Its time-out, long past, reports nothing more.
    m_clock.advanceMs(20000);
    idleFrames();
    EXPECT_EQ(m_answers.size(), 1u);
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
    idleFrames();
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
