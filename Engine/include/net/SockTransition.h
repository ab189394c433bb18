// Request and reply over one non-blocking TCP connection to a fixed server: a
// queue of requests, a connection opened on demand, the head request's bytes sent
// as they were written, its reply framed as a cSockRecvPacket, packets the server
// sends on its own handed to a message callback, 15-second time-outs on the
// engine's clock and an average of the request-to-reply latency.
//
// The frame step pumps the transport stored with setInstance at the start of every
// frame. The game creates none; whoever does sets the server, the callbacks and
// the flags, and queues requests.
//
// Every request leaves the queue through one call of its callback: status 1 with
// the reply, or status -1 with no packet ("no answer": a time-out, an empty reply,
// a lost or refused connection). A reply of length 0 answers its request with no
// answer and closes the connection; a request with the resend flag then goes to
// m_onResend, after its time-out too, and the rest of the queue is dropped. The one
// report that leaves a request queued is the handshake's (see
// setFirstExchangeDone). A time-out counts from the request's start or from its
// sending, whatever the server sends meanwhile.
#pragma once

#include "net/SockPackets.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace Engine
{

class cSockTransition
{
  public:
    class cRecvPacket : public cSockRecvPacket
    {
      public:
        // When the request's message was wholly sent, in engine-clock microseconds.
        int64_t m_sentTimeUs = 0;
    };

    // (user value A, user value B, reply or null, status 1 or -1).
    using tRequestCallback = std::function<void(int32_t, int32_t, cRecvPacket*, int32_t)>;

    class cSendPacket : public cSockSendPacket
    {
      public:
        int32_t m_userA = 0;
        int32_t m_userB = 0;
        tRequestCallback m_callback;
        // When the request started waiting for the connection or its turn.
        int64_t m_startTimeUs = 0;
    };

    struct sSockRequest {
        cSendPacket m_message;
        // The proxy's CONNECT line, made for a request that asks for a tunnel at
        // each connection; nothing sends it yet. Its start time is the tunnel's.
        cSendPacket m_tunnel;
        cRecvPacket m_reply;
        bool m_sent = false;
        // The request goes through a proxy's tunnel (m_tunnel).
        bool m_useTunnel = false;
        // The tunnel is still to be made: cleared when its CONNECT line is written.
        bool m_tunnelPending = false;
        // Whether making the tunnel stamps the message's timer too. Both are
        // made with the connection, and update() then starts the message's and
        // the tunnel's timers at that moment anyway, so it changes nothing.
        bool m_restartTimerOnTunnel = false;
        // After its time-out or an empty reply has been answered, the request
        // goes to m_onResend (and the rest of the queue is dropped).
        bool m_resend = false;
        // When the connection for this request was opened, engine-clock microseconds.
        int64_t m_requestTimeUs = 0;
        // The socket was writable once while this request was served.
        bool m_connected = false;
        // The request's packets are attached and its timer runs.
        bool m_started = false;
        std::string m_name;
    };

    static constexpr int64_t kTimeoutUs = 15 * 1000000;
    static constexpr int kLatencySamples = 10;

    cSockTransition() = default;
    ~cSockTransition();
    cSockTransition(const cSockTransition&) = delete;
    cSockTransition& operator=(const cSockTransition&) = delete;

    // The transport the frame step pumps; not owned, null for none.
    static cSockTransition* instance();
    static void setInstance(cSockTransition* transport);

    void setServer(const std::string& host, int32_t port);
    void setEnabled(bool enabled) { m_enabled = enabled; }
    // Seconds between two updates of the average latency.
    void setLatencyPeriod(float seconds)
    {
        m_period = seconds;
        m_countdown = seconds;
    }
    // False makes the first request a handshake whose reply is not handed on: its
    // callback gets status 1 without a packet once the reply (or a failure to
    // receive it) ends the exchange. A handshake that cannot be sent is reported
    // with -1 and stays at the head of the queue, to be sent as an ordinary
    // request on the next connection.
    void setFirstExchangeDone(bool done) { m_firstExchangeDone = done; }
    bool isFirstExchangeDone() const { return m_firstExchangeDone; }

    // Queues a request whose message is the given bytes; returns it so that the
    // caller may write more. The message is sent as written, without framing.
    sSockRequest& addRequest(int32_t userA, int32_t userB, tRequestCallback callback,
                             const void* bytes, int32_t count, bool resend = false);

    // The per-frame pump; the latency countdown runs on the frame time.
    void update();
    void update(float frameSeconds);

    // Stored samples are averaged when the tenth is exceeded or the period ends.
    void addLatencySample(float seconds);
    void updateLatencyAverage();

    float getAverageLatency() const { return m_averageLatency; }
    size_t getQueueSize() const { return m_queue.size(); }
    bool isConnected() const { return m_connection.isOpen(); }
    // A packet of the server's own has begun to arrive; it is read to its end
    // before any request is served.
    bool isReceivingMessage() const { return m_receivingMessage; }

    std::function<void(std::unique_ptr<sSockRequest>)> m_onResend;
    // True when the connection was lost, false for any other failure.
    std::function<void(bool)> m_onConnectionError;
    // A packet whose type is not 0, sent by the server on its own.
    std::function<void(int32_t, cRecvPacket&)> m_onMessage;

  private:
    int64_t now() const;
    bool connect();
    void processRequest(sSockRequest& request);
    void runFirstExchange(sSockRequest& request);
    void receiveMessage();
    // Handles an arrived reply of the head request; true while the request still
    // waits for its reply (the packet was a message of the server's own).
    bool onReply(sSockRequest& request);
    // Takes the head out of the queue and calls its callback.
    void finishHead(bool withReply, int32_t status);
    // The head's "no answer" (a time-out, an empty reply): the connection closes,
    // the head leaves the queue with status -1 and, with its resend flag, goes to
    // m_onResend while the rest of the queue is dropped.
    void giveUpHead(bool latencySample);
    void onTimeout();
    // A sample of the time from startUs (engine-clock microseconds) to now.
    void addLatencySampleSince(int64_t startUs);
    void handleSocketError();
    // Answers every queued request with "no answer" and empties the queue.
    void dropQueue();
    void closeConnection();

    std::deque<std::unique_ptr<sSockRequest>> m_queue;
    sSockHandle m_connection;
    int32_t m_port = 0;
    std::string m_host;
    bool m_firstExchangeDone = true;
    bool m_firstMessageSent = false;
    bool m_receivingMessage = false;
    cRecvPacket m_messagePacket;
    bool m_enabled = false;
    int32_t m_sampleCount = 0;
    float m_samples[kLatencySamples] = {};
    float m_averageLatency = 0.0f;
    float m_countdown = 1.0f;
    float m_period = 1.0f;
};

} // namespace Engine
