// The socket transport's packets (see net/SockPackets.h).
#include "net/SockPackets.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace Engine
{

namespace
{
// Extra room added each time the send buffer grows, so a run of small writes does not resize on
// every call.
constexpr size_t kSendSlack = 256;
// The smallest buffer a receive packet keeps after reset().
constexpr size_t kReceiveBuffer = 1024;

// Receives into target until it holds want bytes: 1 when it does, 0 when the
// socket must wait, -1 when it failed or closed first.
int32_t fill(sSockHandle& socket, uint8_t* target, int32_t& have, int32_t want)
{
    while (have < want) {
        // Asks only for the missing bytes. have lives in the packet, so a read that would block
        // resumes where it stopped on the next call.
        const int32_t got = socket.receive(target + have, static_cast<size_t>(want - have));
        if (got == 0) {
            // Closed before a whole packet: the connection is gone.
            socket.m_lastError = ESHUTDOWN;
            return -1;
        }
        if (got < 0)
            return socket.wouldBlock() ? 0 : -1;
        have += got;
    }
    return 1;
}

} // namespace

void cSockSendPacket::serialize(void* bytes, int32_t count)
{
    if (count <= 0 || bytes == nullptr)
        return;
    // After setPosition a write may land before the current end; m_size keeps the furthest byte
    // ever written.
    const size_t end = static_cast<size_t>(m_writePosition) + static_cast<size_t>(count);
    if (m_buffer.size() < end)
        m_buffer.resize(end + kSendSlack);
    std::memcpy(m_buffer.data() + m_writePosition, bytes, static_cast<size_t>(count));
    m_writePosition += count;
    m_size = std::max(m_size, m_writePosition);
}

bool cSockSendPacket::setPosition(int32_t position)
{
    if (position < 0)
        return false;
    // Moving past the end grows the buffer but not m_size, so the gap is sent only once a later
    // write reaches beyond it.
    if (static_cast<size_t>(position) >= m_buffer.size())
        m_buffer.resize(static_cast<size_t>(position) + kSendSlack);
    m_writePosition = position;
    return true;
}

int32_t cSockSendPacket::send()
{
    if (m_socket == nullptr)
        return -1;
    // m_sent persists between calls, so after a would-block answer of 0 the next call goes on from
    // the first unsent byte.
    while (m_sent < m_size) {
        const int32_t sent =
            m_socket->send(m_buffer.data() + m_sent, static_cast<size_t>(m_size - m_sent));
        if (sent > 0) {
            m_sent += sent;
            continue;
        }
        // A send that moves no bytes is treated like a would-block: try again on a later call.
        if (sent == 0 || m_socket->wouldBlock())
            return 0;
        return -1;
    }
    return 1;
}

void cSockRecvPacket::serialize(void* bytes, int32_t count)
{
    if (count <= 0 || bytes == nullptr || m_readPosition >= m_length)
        return;
    // A read past the end is clipped and leaves the rest of bytes untouched. Consuming the last
    // byte marks the packet read.
    const int32_t taken = std::min(count, m_length - m_readPosition);
    std::memcpy(bytes, m_buffer.data() + m_readPosition, static_cast<size_t>(taken));
    m_readPosition += taken;
    if (m_readPosition == m_length)
        m_state = kRead;
}

bool cSockRecvPacket::setPosition(int32_t position)
{
    if (m_length == 0 || position < 0)
        return false;
    // A position at or past the end is clamped to the last byte: with length 10, position 15 gives
    // 9.
    m_readPosition = position < m_length ? position : m_length - 1;
    return true;
}

int32_t cSockRecvPacket::receive()
{
    if (m_socket == nullptr)
        return -1;
    // Once the packet has arrived or been read, it answers 1 without touching the socket until
    // reset().
    if (m_state != kReceiving)
        return 1;
    if (m_prefixCount < 2) {
        const int32_t result = fill(*m_socket, m_prefix, m_prefixCount, 2);
        if (result != 1)
            return result;
        // Two-byte little-endian length prefix, so a body holds at most 65535 bytes. For example,
        // the prefix 0x10 0x01 gives 272.
        m_length = m_prefix[0] | (m_prefix[1] << 8);
        // The buffer only grows; m_length, not the buffer's size, bounds both the receive and the
        // reads.
        if (m_buffer.size() < static_cast<size_t>(m_length))
            m_buffer.resize(static_cast<size_t>(m_length));
    }
    const int32_t result = fill(*m_socket, m_buffer.data(), m_received, m_length);
    if (result != 1)
        return result;
    m_readPosition = 0;
    m_state = kArrived;
    return 1;
}

void cSockRecvPacket::reset()
{
    // The buffer is kept at its size, and only the progress counters and state are cleared.
    if (m_buffer.size() < kReceiveBuffer)
        m_buffer.resize(kReceiveBuffer);
    m_received = 0;
    m_length = 0;
    m_readPosition = 0;
    m_state = kReceiving;
    m_prefixCount = 0;
}

} // namespace Engine
