// The byte archives of the socket transport: a growable outgoing packet sent as
// it was written, and an incoming packet framed by a 2-byte little-endian body
// length whose first body byte is the packet's type. Both read and write through
// the socket handle of the connection they are attached to (not owned).
#pragma once

#include "net/SockHandle.h"

#include <cstdint>
#include <vector>

namespace Engine
{

class iArch
{
  public:
    virtual ~iArch() = default;
    // Writes bytes into an outgoing archive, or reads them out of an incoming one.
    virtual void serialize(void* bytes, int32_t count) = 0;
    virtual int32_t getPosition() const { return -1; }
    virtual int32_t getSize() const { return -1; }
    bool isComplete() const { return getPosition() != -1 && getPosition() >= getSize(); }
    // False when the position cannot be taken.
    virtual bool setPosition(int32_t) { return false; }
    bool isFlagSet() const { return (m_flags & 4) != 0; }

    int32_t m_flags = 0;
};

class cSockSendPacket : public iArch
{
  public:
    // Copies count bytes in at the write position; the buffer grows as needed.
    void serialize(void* bytes, int32_t count) override;
    void write(const void* bytes, int32_t count) { serialize(const_cast<void*>(bytes), count); }
    int32_t getPosition() const override { return m_writePosition; }
    int32_t getSize() const override { return m_size; }
    bool setPosition(int32_t position) override;

    void attach(sSockHandle* socket) { m_socket = socket; }
    bool isAttached() const { return m_socket != nullptr; }
    // Sends what is still unsent: 1 when all of it went, 0 when the socket must
    // wait, -1 on an error (left in the socket's m_lastError).
    int32_t send();
    void restartSending() { m_sent = 0; }
    int32_t sentCount() const { return m_sent; }
    const uint8_t* data() const { return m_buffer.data(); }

  private:
    std::vector<uint8_t> m_buffer;
    int32_t m_writePosition = 0;
    int32_t m_sent = 0;
    int32_t m_size = 0;
    sSockHandle* m_socket = nullptr;
};

class cSockRecvPacket : public iArch
{
  public:
    enum eState : int32_t { kReceiving = 0, kArrived = 1, kRead = 2 };

    // Copies up to count bytes from the read position out of an arrived packet.
    void serialize(void* bytes, int32_t count) override;
    int32_t getPosition() const override { return m_readPosition; }
    int32_t getSize() const override { return m_length; }
    // Refused for an empty packet; a position past the end takes the last byte.
    bool setPosition(int32_t position) override;

    void attach(sSockHandle* socket) { m_socket = socket; }
    bool isAttached() const { return m_socket != nullptr; }
    // Receives what the socket holds of the packet: 1 when it is complete, 0 when
    // more must come, -1 when the connection failed or closed before the end (the
    // socket's m_lastError then says why). The length prefix may arrive in pieces.
    int32_t receive();
    // Ready for the next packet; keeps the buffer's storage.
    void reset();

    // Some of the packet (its length prefix at least) has arrived.
    bool isStarted() const { return m_prefixCount > 0; }
    int32_t getState() const { return m_state; }
    // The first body byte; -1 for an empty packet.
    int32_t getType() const { return m_length > 0 ? m_buffer[0] : -1; }
    const uint8_t* data() const { return m_buffer.data(); }

  private:
    std::vector<uint8_t> m_buffer;
    int32_t m_received = 0;
    int32_t m_length = 0;
    int32_t m_readPosition = 0;
    int32_t m_state = kReceiving;
    uint8_t m_prefix[2] = {};
    int32_t m_prefixCount = 0;
    sSockHandle* m_socket = nullptr;
};

} // namespace Engine
