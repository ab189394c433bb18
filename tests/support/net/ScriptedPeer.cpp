/*
 * Runs the peer on POSIX sockets. The constructor binds a listener to loopback on a kernel-chosen
 * port. accept waits a bounded time for one client, dropping any earlier connection first, and
 * sets the new socket non-blocking with Nagle's delay off. collect and send then work on that
 * socket without blocking past the bound. close and reset end it and forget what it received, so
 * each accepted connection starts from nothing.
 */
#include "support/net/ScriptedPeer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zdtest
{

namespace
{
// Bounds each wait in accept and send to five seconds of real time, so a client that never
// connects or never reads fails the test instead of hanging it.
constexpr int kPeerWaitMs = 5000;
} // namespace

cScriptedPeer::cScriptedPeer()
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listener < 0)
        return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // The zeroed address leaves port 0, so the kernel picks a free port and getsockname reads it
    // back. If any step fails, the listener is closed and set to -1, so listening() reports false.
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(m_listener, 4) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(m_listener);
        m_listener = -1;
        return;
    }
    m_port = ntohs(address.sin_port);
}

cScriptedPeer::~cScriptedPeer()
{
    close();
    if (m_listener >= 0)
        ::close(m_listener);
}

bool cScriptedPeer::accept()
{
    // Accepting again drops the earlier connection and its collected bytes.
    close();
    pollfd entry{m_listener, POLLIN, 0};
    if (m_listener < 0 || ::poll(&entry, 1, kPeerWaitMs) != 1)
        return false;
    // Non-blocking: collect stops as soon as nothing more has arrived, and send must poll when the
    // socket buffer is full.
    m_connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (m_connection < 0)
        return false;
    // With Nagle off, each small write leaves at once instead of waiting to merge with the next
    // one, so the test's pieces go out as it splits them.
    const int on = 1;
    ::setsockopt(m_connection, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    return true;
}

size_t cScriptedPeer::collect()
{
    uint8_t buffer[4096];
    // Reads until recv fails, which includes would-block when the buffer is empty, or until it
    // returns 0 for the client's orderly close. After that close, later calls read nothing.
    while (m_connection >= 0 && !m_clientClosed) {
        const ssize_t got = ::recv(m_connection, buffer, sizeof(buffer), 0);
        if (got > 0)
            m_received.insert(m_received.end(), buffer, buffer + got);
        else if (got == 0)
            m_clientClosed = true;
        else
            break;
    }
    return m_received.size();
}

bool cScriptedPeer::send(const std::vector<uint8_t>& bytes)
{
    size_t sent = 0;
    while (m_connection >= 0 && sent < bytes.size()) {
        // MSG_NOSIGNAL makes a write to a closed peer fail with EPIPE instead of raising SIGPIPE,
        // which would end the test process.
        const ssize_t wrote =
            ::send(m_connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (wrote > 0) {
            sent += static_cast<size_t>(wrote);
            continue;
        }
        // For zero bytes written or would-block, it waits up to kPeerWaitMs for room and retries;
        // any other error fails at once.
        if (wrote < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return false;
        pollfd entry{m_connection, POLLOUT, 0};
        if (::poll(&entry, 1, kPeerWaitMs) != 1)
            return false;
    }
    return sent == bytes.size();
}

std::vector<uint8_t> cScriptedPeer::frame(const std::vector<uint8_t>& body)
{
    // Low byte first: a 300-byte body (0x012C) gets the prefix 0x2C, 0x01.
    std::vector<uint8_t> bytes{static_cast<uint8_t>(body.size() & 0xff),
                               static_cast<uint8_t>(body.size() >> 8)};
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

std::vector<uint8_t> cScriptedPeer::frame(uint8_t type, const std::string& text)
{
    // The type byte leads the body, so the length counts it: frame(1, "hi") gives 3, 0, 1, 'h',
    // 'i'.
    std::vector<uint8_t> body{type};
    body.insert(body.end(), text.begin(), text.end());
    return frame(body);
}

void cScriptedPeer::close()
{
    if (m_connection >= 0)
        ::close(m_connection);
    m_connection = -1;
    // Clearing these makes received() and clientClosed() describe only the next connection.
    m_received.clear();
    m_clientClosed = false;
}

void cScriptedPeer::reset()
{
    if (m_connection < 0)
        return;
    // Linger on with a zero timeout makes the following close send a reset instead of a FIN,
    // discarding unsent data.
    const linger abort{1, 0};
    ::setsockopt(m_connection, SOL_SOCKET, SO_LINGER, &abort, sizeof(abort));
    close();
}

} // namespace zdtest
