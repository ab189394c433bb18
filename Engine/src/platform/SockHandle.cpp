// The system calls of the socket transport (see net/SockHandle.h).
#include "net/SockHandle.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Engine
{

namespace
{

// The socket's pending error, which a failed non-blocking connect leaves there.
int pendingError(int socket)
{
    int error = 0;
    socklen_t length = sizeof(error);
    // When getsockopt itself fails, its own errno is returned instead, so the caller gets a
    // non-zero code either way.
    if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        return errno;
    return error;
}

} // namespace

cNetAddrIn::cNetAddrIn(const std::string& host, int32_t port)
{
    if (host.empty() || host.size() > 15 || port < 1 || port > 65535)
        return;
    for (const char c : host) {
        if ((c < '0' || c > '9') && c != '.')
            return;
    }
    in_addr parsed{};
    if (inet_pton(AF_INET, host.c_str(), &parsed) != 1)
        return;
    // Address and port are both kept in network byte order, ready to be copied into a sockaddr_in.
    m_address = parsed.s_addr;
    m_port = htons(static_cast<uint16_t>(port));
    m_valid = true;
}

bool isConnectionLossError(int32_t error)
{
    // These errors mean the connection itself is gone, as opposed to a call that merely could not
    // proceed yet.
    switch (error) {
    case ENETDOWN:
    case ENETRESET:
    case ECONNABORTED:
    case ECONNRESET:
    case ESHUTDOWN:
    case EPIPE:
    case ENOTCONN:
    case ETIMEDOUT:
        return true;
    default:
        return false;
    }
}

bool sSockHandle::openTcp()
{
    // Any socket already held is closed first, so a handle owns at most one descriptor.
    close();
    // The socket is non-blocking from the start: connect, send and receive return at once, and the
    // caller polls instead.
    m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_socket < 0) {
        m_lastError = errno;
        return false;
    }
    const int on = 1;
    // Small writes go out at once rather than being held back to merge. If the option cannot be
    // set, the socket is closed again, so a failed open leaves no descriptor behind.
    if (setsockopt(m_socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on)) != 0) {
        m_lastError = errno;
        close();
        return false;
    }
    m_lastError = 0;
    return true;
}

bool sSockHandle::connect(const cNetAddrIn& address)
{
    if (!isOpen() || !address.isValid()) {
        m_lastError = EINVAL;
        return false;
    }
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = address.port();
    target.sin_addr.s_addr = address.address();
    if (::connect(m_socket, reinterpret_cast<const sockaddr*>(&target), sizeof(target)) == 0) {
        m_lastError = 0;
        return true;
    }
    m_lastError = errno;
    // A connect still under way counts as success. Whether it worked shows later in isWritable,
    // which reads the socket's pending error.
    return m_lastError == EINPROGRESS || m_lastError == EINTR;
}

bool sSockHandle::isReadable()
{
    if (!isOpen())
        return false;
    pollfd entry{m_socket, POLLIN, 0};
    const int ready = ::poll(&entry, 1, 0);
    if (ready < 0) {
        m_lastError = errno;
        return false;
    }
    m_lastError = 0;
    // Hang-up and error count as readable, so the next receive runs and reports the end of stream
    // or the error.
    return ready > 0 && (entry.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

bool sSockHandle::isWritable()
{
    if (!isOpen())
        return false;
    pollfd entry{m_socket, POLLOUT, 0};
    const int ready = ::poll(&entry, 1, 0);
    if (ready < 0) {
        m_lastError = errno;
        return false;
    }
    if (ready > 0 && (entry.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
        // A failed non-blocking connect shows up here. When the socket holds no pending error, a
        // bad descriptor maps to EBADF and a hang-up to ECONNRESET, so this path never leaves an
        // error of 0.
        m_lastError = pendingError(m_socket);
        if (m_lastError == 0)
            m_lastError = (entry.revents & POLLNVAL) != 0 ? EBADF : ECONNRESET;
        return false;
    }
    m_lastError = 0;
    return ready > 0 && (entry.revents & POLLOUT) != 0;
}

int32_t sSockHandle::send(const uint8_t* bytes, size_t count)
{
    if (!isOpen()) {
        m_lastError = ENOTCONN;
        return -1;
    }
    // MSG_NOSIGNAL makes a write to a closed peer fail with EPIPE instead of raising SIGPIPE.
    const ssize_t sent = ::send(m_socket, bytes, count, MSG_NOSIGNAL);
    m_lastError = sent < 0 ? errno : 0;
    return sent < 0 ? -1 : static_cast<int32_t>(sent);
}

int32_t sSockHandle::receive(uint8_t* buffer, size_t count)
{
    if (!isOpen()) {
        m_lastError = ENOTCONN;
        return -1;
    }
    const ssize_t got = ::recv(m_socket, buffer, count, 0);
    // A result of 0 is an orderly close by the peer; only -1 sets a non-zero m_lastError.
    m_lastError = got < 0 ? errno : 0;
    return got < 0 ? -1 : static_cast<int32_t>(got);
}

void sSockHandle::close()
{
    if (m_socket >= 0)
        ::close(m_socket);
    m_socket = -1;
}

bool sSockHandle::wouldBlock() const
{
    // A last error of 0 counts too, so a poll that found nothing, or a call that succeeded, also
    // answers true.
    return m_lastError == 0 || m_lastError == EAGAIN || m_lastError == EWOULDBLOCK ||
           m_lastError == EINPROGRESS || m_lastError == EALREADY || m_lastError == EINTR;
}

} // namespace Engine
