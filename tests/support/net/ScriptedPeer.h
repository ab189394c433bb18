// The server side of a socket-transport test, driven step by step by the test
// itself on its own thread: it listens on 127.0.0.1 (an ephemeral port), accepts
// the client's connection, collects what the client sent, writes bytes in as many
// pieces as the test asks for, closes or resets the connection. Every wait is
// bounded by a few seconds of real time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zdtest
{

class cScriptedPeer
{
  public:
    cScriptedPeer();
    ~cScriptedPeer();
    cScriptedPeer(const cScriptedPeer&) = delete;
    cScriptedPeer& operator=(const cScriptedPeer&) = delete;

    bool listening() const { return m_listener >= 0; }
    int32_t port() const { return m_port; }

    // Waits for the client's connection; false when none came.
    bool accept();
    bool connected() const { return m_connection >= 0; }
    // Reads whatever the client has sent so far, without waiting; returns the total
    // collected on this connection. Notes an orderly close by the client.
    size_t collect();
    const std::vector<uint8_t>& received() const { return m_received; }
    bool clientClosed() const { return m_clientClosed; }

    // Writes the bytes as one segment (the socket sends small writes at once).
    bool send(const std::vector<uint8_t>& bytes);
    // The 2-byte little-endian length of body, then body.
    static std::vector<uint8_t> frame(const std::vector<uint8_t>& body);
    static std::vector<uint8_t> frame(uint8_t type, const std::string& text);

    // An orderly close.
    void close();
    // An abortive close: the client sees a connection reset.
    void reset();

  private:
    int m_listener = -1;
    int m_connection = -1;
    int32_t m_port = 0;
    std::vector<uint8_t> m_received;
    bool m_clientClosed = false;
};

} // namespace zdtest
