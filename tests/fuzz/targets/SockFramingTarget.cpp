// Fuzz target: the socket transport's framing. The bytes after the first go out
// through an outgoing packet over a local stream socket, in pieces whose sizes
// the first byte sets, and an incoming packet reads them as the transport does.
// Every packet it completes must be the next frame of the stream (a 2-byte
// little-endian length, then that many bytes, the first of them the type), read
// back whole through serialize and by position; once the writer has closed, the
// reader fails as a lost connection, after exactly the whole frames, never with
// a short packet.
#include "fuzz/FuzzTarget.h"

#include "net/SockPackets.h"

#include <sys/socket.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{

using Engine::cSockRecvPacket;
using Engine::cSockSendPacket;
using Engine::sSockHandle;

// The whole frames of a stream, in order.
std::vector<std::vector<uint8_t>> framesOf(const uint8_t* bytes, size_t size)
{
    std::vector<std::vector<uint8_t>> frames;
    size_t at = 0;
    while (size - at >= 2) {
        const size_t length = bytes[at] | size_t(bytes[at + 1]) << 8;
        if (size - at - 2 < length)
            break;
        frames.emplace_back(bytes + at + 2, bytes + at + 2 + length);
        at += 2 + length;
    }
    return frames;
}

// Checks an arrived packet against the frame it must be; reads it to its end.
void checkPacket(cSockRecvPacket& packet, const std::vector<uint8_t>& frame)
{
    const auto length = static_cast<int32_t>(frame.size());
    if (packet.getState() != cSockRecvPacket::kArrived || packet.getSize() != length ||
        packet.getPosition() != 0)
        return fuzz::fail("an arrived packet has the wrong length or state");
    if (packet.getType() != (frame.empty() ? -1 : frame[0]))
        return fuzz::fail("a packet's type is not its first body byte");
    if (frame.empty())
        return;
    // Its last byte by position, then the whole body in two reads.
    if (!packet.setPosition(length + 5))
        return fuzz::fail("a position in a packet was refused");
    uint8_t last = 0;
    packet.serialize(&last, 1);
    if (last != frame.back() || packet.getState() != cSockRecvPacket::kRead)
        return fuzz::fail("the position past the end does not read the last byte");
    packet.setPosition(0);
    std::vector<uint8_t> body(frame.size() + 8, 0xee);
    const int32_t first = length / 2;
    packet.serialize(body.data(), first);
    packet.serialize(body.data() + first, length + 8);
    if (std::memcmp(body.data(), frame.data(), frame.size()) != 0 || body[frame.size()] != 0xee ||
        !packet.isComplete())
        return fuzz::fail("a packet's body is not the frame's bytes");
}

int fuzzSockFraming(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t rhythm = data[0];
    const uint8_t* stream = data + 1;
    const size_t streamSize = size - 1;
    const std::vector<std::vector<uint8_t>> frames = framesOf(stream, streamSize);

    int ends[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, ends) != 0)
        return 0;
    sSockHandle reader;
    sSockHandle writer;
    reader.m_socket = ends[0];
    writer.m_socket = ends[1];
    cSockSendPacket outgoing;
    outgoing.attach(&writer);
    cSockRecvPacket incoming;
    incoming.attach(&reader);
    incoming.reset();

    size_t next = 0;
    bool failed = false;
    // Takes every packet the socket holds; false once the reader failed.
    const auto drain = [&]() {
        for (;;) {
            const int32_t result = incoming.receive();
            if (result == 0)
                return true;
            if (result < 0) {
                failed = true;
                return false;
            }
            if (next >= frames.size()) {
                fuzz::fail("a packet arrived that is no whole frame of the stream");
                return false;
            }
            checkPacket(incoming, frames[next++]);
            incoming.reset();
        }
    };

    size_t at = 0;
    for (size_t piece = 0; at < streamSize; ++piece) {
        const size_t want = 1 + ((rhythm >> (piece % 4 * 2)) & 3u) * (1 + rhythm % 29);
        const size_t count = std::min(want, streamSize - at);
        outgoing.write(stream + at, static_cast<int32_t>(count));
        at += count;
        if (outgoing.send() != 1) {
            fuzz::fail("a piece could not be sent over an empty socket");
            return 0;
        }
        if (!drain())
            break;
    }
    if (failed) {
        fuzz::fail("the reader failed while the writer was open");
        return 0;
    }
    if (outgoing.sentCount() != static_cast<int32_t>(streamSize))
        fuzz::fail("the outgoing packet did not send every byte once");

    writer.close();
    if (drain() || !failed)
        fuzz::fail("the reader did not notice the writer's close");
    else if (next != frames.size())
        fuzz::fail("a whole frame was not delivered before the close");
    else if (!Engine::isConnectionLossError(reader.m_lastError))
        fuzz::fail("the close was not reported as a lost connection");
    return 0;
}

} // namespace

ZD_FUZZ_TARGET("sock_framing", fuzzSockFraming)
