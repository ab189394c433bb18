// One copy of the program at a time. The name lives in the abstract UNIX socket
// namespace, so it vanishes with the process that holds it: a crashed game never
// leaves a stale lock behind, unlike a lock file.
#include "platform/SingleInstance.h"

#include "platform/PlatformLog.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace Engine::platform
{

namespace
{

constexpr char kRaiseRequest[] = "raise";
constexpr size_t kRaiseLength = sizeof(kRaiseRequest) - 1;
// Connections waiting for their request. A silent one must not block a real
// second start for good, so when the list is full the oldest is dropped.
constexpr size_t kMaxPendingClients = 8;

socklen_t abstractAddress(const std::string& name, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    // The leading zero byte puts the name in the abstract namespace; longer
    // names are cut to what the address holds.
    const size_t length = std::min(name.size(), sizeof(address.sun_path) - 1);
    std::memcpy(address.sun_path + 1, name.data(), length);
    return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + length);
}

// Tells the holder of the name to come to the front; false when nobody listens.
bool sendRaise(const sockaddr_un& address, socklen_t addressLength)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool sent = false;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), addressLength) == 0)
        sent = send(fd, kRaiseRequest, kRaiseLength, MSG_NOSIGNAL) == ssize_t(kRaiseLength);
    close(fd);
    return sent;
}

} // namespace

bool cSingleInstance::acquire(const std::string& className)
{
    release();
    if (className.empty())
        return true;
    sockaddr_un address{};
    const socklen_t addressLength = abstractAddress(className, address);
    // Twice: the holder may end between our failed bind and our connect.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            logWarning(std::string("single-instance socket: ") + std::strerror(errno));
            return true;
        }
        if (bind(fd, reinterpret_cast<const sockaddr*>(&address), addressLength) == 0 &&
            listen(fd, int(kMaxPendingClients)) == 0) {
            m_listenFd = fd;
            return true;
        }
        const int error = errno;
        close(fd);
        if (error != EADDRINUSE) {
            logWarning(std::string("single-instance name: ") + std::strerror(error));
            return true;
        }
        if (sendRaise(address, addressLength))
            return false;
    }
    // The name is taken but nobody answers: let this copy run rather than none.
    logWarning("single-instance name held by a process that does not answer");
    return true;
}

bool cSingleInstance::pollRaiseRequest()
{
    if (m_listenFd < 0)
        return false;
    for (;;) {
        const int client = accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (client < 0)
            break;
        if (m_clients.size() >= kMaxPendingClients) {
            close(m_clients.front());
            m_clients.erase(m_clients.begin());
        }
        m_clients.push_back(client);
    }
    bool raise = false;
    for (size_t i = 0; i < m_clients.size();) {
        char buffer[16];
        const ssize_t got = recv(m_clients[i], buffer, sizeof(buffer), 0);
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            ++i;
            continue;
        }
        // One read decides: the request is tiny and sent at once. Anything else
        // (a stray connection, a different text) is dropped without a raise.
        if (got == ssize_t(kRaiseLength) && std::memcmp(buffer, kRaiseRequest, kRaiseLength) == 0)
            raise = true;
        close(m_clients[i]);
        m_clients.erase(m_clients.begin() + std::ptrdiff_t(i));
    }
    return raise;
}

void cSingleInstance::release()
{
    for (int client : m_clients)
        close(client);
    m_clients.clear();
    if (m_listenFd >= 0) {
        close(m_listenFd);
        m_listenFd = -1;
    }
}

} // namespace Engine::platform
