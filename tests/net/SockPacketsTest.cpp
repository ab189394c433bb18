// The socket transport's packets and socket handle over a real loopback
// connection: framing, reading, positions, closes and a peer that reset.
#include <gtest/gtest.h>

#include "net/SockPackets.h"
#include "support/WaitUntil.h"
#include "support/net/ScriptedPeer.h"

#include <cerrno>
#include <csignal>
#include <string>

namespace
{

using zdtest::cScriptedPeer;

class SockPacketsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_peer.listening());
        ASSERT_TRUE(m_socket.openTcp());
        ASSERT_TRUE(m_socket.connect(Engine::cNetAddrIn("127.0.0.1", m_peer.port())));
        ASSERT_TRUE(m_peer.accept());
        m_packet.attach(&m_socket);
        m_packet.reset();
    }

    // Receives until the packet is done or failed; 0 if it never is.
    int32_t receiveAll()
    {
        int32_t result = 0;
        zdtest::waitUntil([&] { return (result = m_packet.receive()) != 0; });
        return result;
    }
    // Receives until the packet has begun, at least its length's first byte
    // read; what the last receive answered.
    int32_t receiveUntilStarted()
    {
        int32_t result = 0;
        zdtest::waitUntil(
            [&] { return (result = m_packet.receive()) != 0 || m_packet.isStarted(); });
        return result;
    }

    cScriptedPeer m_peer;
    Engine::sSockHandle m_socket;
    Engine::cSockRecvPacket m_packet;
};

TEST_F(SockPacketsTest, AFramedReplyIsReadFromItsTypeByte)
{
    ASSERT_TRUE(m_peer.send({0x03, 0x00, 0x00, 'A', 'B'}));
    ASSERT_EQ(receiveAll(), 1);
    EXPECT_EQ(m_packet.getSize(), 3);
    EXPECT_EQ(m_packet.getType(), 0);
    EXPECT_EQ(m_packet.getState(), Engine::cSockRecvPacket::kArrived);
    uint8_t type = 9;
    m_packet.serialize(&type, 1);
    char rest[8] = {};
    m_packet.serialize(rest, 8);
    EXPECT_EQ(type, 0);
    EXPECT_EQ(std::string(rest), "AB");
    EXPECT_TRUE(m_packet.isComplete());
    EXPECT_EQ(m_packet.getState(), Engine::cSockRecvPacket::kRead);
    // A position past the end takes the last byte.
    EXPECT_TRUE(m_packet.setPosition(10));
    EXPECT_EQ(m_packet.getPosition(), 2);
}

TEST_F(SockPacketsTest, ALengthOfZeroInTwoPiecesIsARealEmptyPacketWithNoPosition)
{
    ASSERT_TRUE(m_peer.send({0x00}));
    EXPECT_EQ(receiveUntilStarted(), 0);
    EXPECT_TRUE(m_packet.isStarted());
    ASSERT_TRUE(m_peer.send({0x00}));
    ASSERT_EQ(receiveAll(), 1);
    EXPECT_EQ(m_packet.getSize(), 0);
    EXPECT_EQ(m_packet.getType(), -1);
    EXPECT_FALSE(m_packet.setPosition(0));
}

TEST_F(SockPacketsTest, AnEndBeforeTheWholeBodyIsAFailureNotAPacket)
{
    ASSERT_TRUE(m_peer.send({0x04, 0x00, 0x00, 'A'}));
    EXPECT_EQ(receiveUntilStarted(), 0);
    EXPECT_TRUE(m_packet.isStarted());
    m_peer.close();
    EXPECT_EQ(receiveAll(), -1);
    EXPECT_TRUE(Engine::isConnectionLossError(m_socket.m_lastError));
    EXPECT_NE(m_packet.getState(), Engine::cSockRecvPacket::kArrived);
}

TEST_F(SockPacketsTest, SendingToAResetPeerFailsWithoutSigpipe)
{
    static volatile std::sig_atomic_t s_pipeSignals = 0;
    struct sigaction counting {
    };
    counting.sa_handler = [](int) { s_pipeSignals = s_pipeSignals + 1; };
    struct sigaction previous {
    };
    ASSERT_EQ(sigaction(SIGPIPE, &counting, &previous), 0);
    m_peer.reset();
    const uint8_t bytes[64] = {};
    int32_t result = 0;
    zdtest::waitUntil([&] { return (result = m_socket.send(bytes, sizeof(bytes))) < 0; });
    sigaction(SIGPIPE, &previous, nullptr);
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(Engine::isConnectionLossError(m_socket.m_lastError)) << m_socket.m_lastError;
    EXPECT_EQ(s_pipeSignals, 0);
}

TEST(SockSendPacketTest, TheBufferGrowsAndTheSizeIsTheHighestPositionWritten)
{
    Engine::cSockSendPacket packet;
    packet.write("abcd", 4);
    EXPECT_EQ(packet.getSize(), 4);
    EXPECT_TRUE(packet.setPosition(1));
    packet.write("X", 1);
    EXPECT_EQ(packet.getPosition(), 2);
    EXPECT_EQ(packet.getSize(), 4);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(packet.data()), 4), "aXcd");
    EXPECT_TRUE(packet.setPosition(600));
    packet.write("Z", 1);
    EXPECT_EQ(packet.getSize(), 601);
    EXPECT_EQ(packet.data()[600], 'Z');
    // Not attached to a socket: nothing can be sent.
    EXPECT_EQ(packet.send(), -1);
}

} // namespace
