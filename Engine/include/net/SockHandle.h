// A non-blocking TCP socket with the error of its last call, and an IPv4 address
// written as a dotted text. Every call returns at once: readiness is asked with a
// zero time-out, a connect in progress is not a failure, and a peer that went away
// never raises SIGPIPE.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Engine
{

// An IPv4 address and port. Only dotted decimal hosts ("10.0.0.1") are accepted:
// there is no name look-up, which could block the frame.
class cNetAddrIn
{
  public:
    cNetAddrIn(const std::string& host, int32_t port);

    // False for an empty host, one with anything but digits and dots, one the
    // system does not read as an IPv4 address, or a port outside 1 to 65535.
    bool isValid() const { return m_valid; }
    // Network byte order.
    uint32_t address() const { return m_address; }
    uint16_t port() const { return m_port; }

  private:
    uint32_t m_address = 0;
    uint16_t m_port = 0;
    bool m_valid = false;
};

// True for the errors that mean the connection is gone: the network or the peer
// dropped it, reset it or shut it down.
bool isConnectionLossError(int32_t error);

struct sSockHandle {
    // -1 when closed.
    int32_t m_socket = -1;
    // The system's error number of the last call; 0 after a successful one.
    int32_t m_lastError = 0;

    sSockHandle() = default;
    sSockHandle(const sSockHandle&) = delete;
    sSockHandle& operator=(const sSockHandle&) = delete;
    ~sSockHandle() { close(); }

    bool isOpen() const { return m_socket >= 0; }
    // A TCP socket, non-blocking, with small writes sent at once (TCP_NODELAY).
    bool openTcp();
    // Starts connecting; true also while the connection is still being made.
    bool connect(const cNetAddrIn& address);
    // Data, an orderly close or an error waits: the next receive tells which.
    bool isReadable();
    // Connected and able to take more bytes. A connection that failed is not
    // writable and leaves its error in m_lastError.
    bool isWritable();
    // Bytes sent, or -1.
    int32_t send(const uint8_t* bytes, size_t count);
    // Bytes received, 0 when the peer closed the connection, or -1.
    int32_t receive(uint8_t* buffer, size_t count);
    void close();
    // The last call failed only because it would have had to wait.
    bool wouldBlock() const;
};

} // namespace Engine
