// The socket transport (see net/SockTransition.h).
#include "net/SockTransition.h"

#include "Platform.h"
#include "Trace.h"
#include "interfaces/ITime.h"

#include <cerrno>
#include <utility>

namespace Engine
{

namespace
{
// The transport reached through instance(). setInstance sets it; the destructor clears it only if
// it still points at the object being destroyed.
cSockTransition* g_sockTransition = nullptr;
} // namespace

cSockTransition* cSockTransition::instance()
{
    return g_sockTransition;
}

void cSockTransition::setInstance(cSockTransition* transport)
{
    g_sockTransition = transport;
}

cSockTransition::~cSockTransition()
{
    if (g_sockTransition == this)
        g_sockTransition = nullptr;
}

void cSockTransition::setServer(const std::string& host, int32_t port)
{
    m_host = host;
    m_port = port;
}

cSockTransition::sSockRequest& cSockTransition::addRequest(int32_t userA, int32_t userB,
                                                           tRequestCallback callback,
                                                           const void* bytes, int32_t count,
                                                           bool resend)
{
    // Each request lives on the heap under a unique_ptr, so the returned reference stays valid
    // until the request leaves the queue.
    auto request = std::make_unique<sSockRequest>();
    request->m_message.m_userA = userA;
    request->m_message.m_userB = userB;
    request->m_message.m_callback = std::move(callback);
    request->m_message.write(bytes, count);
    // Its time in the queue counts until it is started on a connection.
    request->m_message.m_startTimeUs = now();
    request->m_resend = resend;
    m_queue.push_back(std::move(request));
    return *m_queue.back();
}

int64_t cSockTransition::now() const
{
    return platform::clock().monotonicUs();
}

void cSockTransition::update()
{
    // Without a time service the frame counts as zero seconds, and the latency countdown does not
    // advance.
    const iTime* timer = iTime::instance();
    update(timer != nullptr ? timer->getDeltaTime() : 0.0f);
}

void cSockTransition::update(float frameSeconds)
{
    if (!m_enabled)
        return;
    // With nothing queued, or a server message partly read, the frame is spent reading server
    // messages. A request is served only once no message is in the middle of arriving.
    if (m_queue.empty() || m_receivingMessage) {
        receiveMessage();
    } else if (!m_connection.isOpen() && !connect()) {
        handleSocketError();
    } else {
        sSockRequest& request = *m_queue.front();
        // The first frame of this head request on the current connection: its packets are bound to
        // the connection, and its timers and send progress start over.
        if (!request.m_started) {
            request.m_message.attach(&m_connection);
            request.m_reply.attach(&m_connection);
            request.m_tunnel.attach(&m_connection);
            request.m_message.m_startTimeUs = now();
            request.m_tunnel.m_startTimeUs = request.m_message.m_startTimeUs;
            request.m_message.restartSending();
            request.m_sent = false;
            request.m_connected = false;
            request.m_started = true;
        }
        // Until the first exchange has ended, the head request goes through the handshake path
        // instead.
        if (m_firstExchangeDone)
            processRequest(request);
        else
            runFirstExchange(request);
    }
    // The average is refreshed once every m_period seconds of frame time, even while nothing is
    // queued.
    m_countdown -= frameSeconds;
    if (m_countdown <= 0.0f)
        updateLatencyAverage();
}

bool cSockTransition::connect()
{
    const cNetAddrIn address(m_host, m_port);
    // An invalid address fails with EINVAL on the connection, which handleSocketError then
    // classifies.
    if (!address.isValid()) {
        debugPrintString("(EE) Socket transport: the server " + m_host.substr(0, 64) + ":" +
                         std::to_string(m_port) + " is not a dotted IPv4 address and port");
        m_connection.m_lastError = EINVAL;
        return false;
    }
    if (traceEnabled())
        traceEvent("socket", "connect " + m_host + ":" + std::to_string(m_port));
    if (!m_connection.openTcp())
        return false;
    if (!m_connection.connect(address))
        return false;
    if (m_queue.empty())
        return true;
    sSockRequest& request = *m_queue.front();
    request.m_message.attach(&m_connection);
    request.m_reply.attach(&m_connection);
    const int64_t time = now();
    // Through a tunnel, a CONNECT line is prepared to go ahead of the request.
    // m_restartTimerOnTunnel chooses whether the request's own timer also restarts here.
    if (request.m_useTunnel) {
        const std::string line =
            "CONNECT " + m_host + ":" + std::to_string(m_port) + " HTTP/1.0\r\n\r\n";
        request.m_tunnel = cSendPacket();
        request.m_tunnel.write(line.data(), static_cast<int32_t>(line.size()));
        request.m_tunnel.attach(&m_connection);
        request.m_tunnelPending = false;
        request.m_tunnel.m_startTimeUs = time;
        if (request.m_restartTimerOnTunnel)
            request.m_message.m_startTimeUs = time;
    } else {
        request.m_message.m_startTimeUs = time;
    }
    request.m_requestTimeUs = time;
    request.m_connected = false;
    // A new connection restarts the head request from its first byte.
    request.m_started = false;
    return true;
}

void cSockTransition::processRequest(sSockRequest& request)
{
    const int64_t time = now();
    // Sending phase: each frame pushes more bytes while the socket is writable. Its time-out
    // counts from the moment the request was started.
    if (!request.m_sent) {
        if (m_connection.isWritable()) {
            request.m_connected = true;
            const int32_t result = request.m_message.send();
            if (result == 1) {
                request.m_sent = true;
                request.m_reply.reset();
                // The reply's time-out starts once the last byte of the request has gone out.
                request.m_reply.m_sentTimeUs = time;
            } else if (result < 0) {
                handleSocketError();
            }
        } else if (!m_connection.wouldBlock()) {
            handleSocketError();
        } else if (time - request.m_message.m_startTimeUs >= kTimeoutUs) {
            onTimeout();
        }
        return;
    }
    bool waiting = true;
    if (m_connection.isReadable()) {
        const int32_t result = request.m_reply.receive();
        if (result < 0) {
            handleSocketError();
            return;
        }
        // onReply answers whether the head request is still waiting for its own reply.
        if (result == 1)
            waiting = onReply(request);
    } else if (!m_connection.wouldBlock()) {
        handleSocketError();
        return;
    }
    // Messages of the server's own keep the socket readable; they do not hold the
    // request past its time.
    if (waiting && time - request.m_reply.m_sentTimeUs >= kTimeoutUs)
        onTimeout();
}

bool cSockTransition::onReply(sSockRequest& request)
{
    if (request.m_reply.getSize() == 0) {
        // "No answer, and close".
        giveUpHead(true);
        return false;
    }
    const int32_t type = request.m_reply.getType();
    // Type 0 is the reply to the head request, so the request is completed with that reply and
    // status 1.
    if (type == 0) {
        finishHead(true, 1);
        return false;
    }
    // The server's own message; the head request keeps waiting for its reply.
    if (m_onMessage)
        m_onMessage(type, request.m_reply);
    // The message callback may have changed the queue. In that case the request reference may be
    // gone, so it is left untouched.
    if (m_queue.empty() || m_queue.front().get() != &request)
        return false;
    request.m_reply.reset();
    return true;
}

void cSockTransition::finishHead(bool withReply, int32_t status)
{
    // The request is popped before its callback runs, so the callback sees the queue without it.
    // The local unique_ptr keeps the reply alive until the callback returns.
    std::unique_ptr<sSockRequest> request = std::move(m_queue.front());
    m_queue.pop_front();
    cSendPacket& message = request->m_message;
    addLatencySampleSince(message.m_startTimeUs);
    if (message.m_callback)
        message.m_callback(message.m_userA, message.m_userB,
                           withReply ? &request->m_reply : nullptr, status);
}

void cSockTransition::giveUpHead(bool latencySample)
{
    // The connection is closed first and the caller gets -1. A resend request also drops
    // everything queued behind it and is handed back through m_onResend with its progress cleared;
    // without m_onResend it is destroyed.
    closeConnection();
    std::unique_ptr<sSockRequest> request = std::move(m_queue.front());
    m_queue.pop_front();
    cSendPacket& message = request->m_message;
    if (latencySample)
        addLatencySampleSince(message.m_startTimeUs);
    if (message.m_callback)
        message.m_callback(message.m_userA, message.m_userB, nullptr, -1);
    if (!request->m_resend)
        return;
    dropQueue();
    if (m_onResend) {
        request->m_started = false;
        request->m_sent = false;
        request->m_connected = false;
        m_onResend(std::move(request));
    }
}

void cSockTransition::runFirstExchange(sSockRequest& request)
{
    const int64_t time = now();
    if (!m_firstMessageSent) {
        if (m_connection.isWritable()) {
            request.m_connected = true;
            const int32_t result = request.m_message.send();
            if (result == 1) {
                m_firstMessageSent = true;
                request.m_reply.reset();
                request.m_reply.m_sentTimeUs = time;
            } else if (result < 0) {
                // A send failure during the handshake ends the first exchange and completes the
                // request without a reply, with status 1.
                m_firstExchangeDone = true;
                closeConnection();
                finishHead(false, 1);
            }
        } else if (!m_connection.wouldBlock() ||
                   time - request.m_message.m_startTimeUs >= kTimeoutUs) {
            // The handshake could not be sent: reported as no answer, the request
            // stays at the head and is sent as an ordinary one on the next
            // connection.
            m_firstExchangeDone = true;
            addLatencySampleSince(request.m_message.m_startTimeUs);
            closeConnection();
            cSendPacket& message = request.m_message;
            if (message.m_callback)
                message.m_callback(message.m_userA, message.m_userB, nullptr, -1);
        }
        return;
    }
    // Any receive result other than "wait", whether a reply or an error, ends the handshake. The
    // request then completes without a reply.
    bool ended = false;
    if (m_connection.isReadable())
        ended = request.m_reply.receive() != 0;
    else
        ended = time - request.m_reply.m_sentTimeUs >= kTimeoutUs;
    if (ended) {
        m_firstExchangeDone = true;
        finishHead(false, 1);
    }
}

void cSockTransition::receiveMessage()
{
    // While this flag is set, update keeps calling here and does not serve the queue.
    m_receivingMessage = true;
    if (!m_messagePacket.isAttached()) {
        m_messagePacket.attach(&m_connection);
        m_messagePacket.reset();
    }
    if (!m_connection.isReadable()) {
        // If no byte of a message has arrived yet, the queue may be served again next frame.
        m_receivingMessage = m_messagePacket.isStarted();
        return;
    }
    const int32_t result = m_messagePacket.receive();
    if (result == 0)
        return;
    m_receivingMessage = false;
    if (result < 0) {
        handleSocketError();
        return;
    }
    if (m_messagePacket.getSize() == 0) {
        debugPrint("receive zero size packet, order to close");
        closeConnection();
        return;
    }
    const int32_t type = m_messagePacket.getType();
    // A nonzero type is a message of the server's own. It goes to m_onMessage and the packet is
    // rearmed for the next one.
    if (type != 0) {
        if (m_onMessage)
            m_onMessage(type, m_messagePacket);
        m_messagePacket.reset();
        return;
    }
    // A reply while no request was being served: it ends the exchange of the
    // request queued meanwhile, which was never sent and so is told "no answer".
    m_messagePacket.reset();
    if (!m_queue.empty())
        finishHead(false, -1);
}

void cSockTransition::onTimeout()
{
    debugPrint("onTimeout");
    giveUpHead(false);
}

void cSockTransition::handleSocketError()
{
    // The error is classified before the connection is closed. Every queued request's callback
    // then gets -1, and the owner learns whether the connection was lost.
    const bool lost = isConnectionLossError(m_connection.m_lastError);
    closeConnection();
    dropQueue();
    if (m_onConnectionError)
        m_onConnectionError(lost);
}

void cSockTransition::dropQueue()
{
    // Swapped into a local first, so callbacks that queue new requests add them to the fresh,
    // empty queue, not to the one being walked.
    std::deque<std::unique_ptr<sSockRequest>> dropped;
    dropped.swap(m_queue);
    for (const std::unique_ptr<sSockRequest>& request : dropped) {
        cSendPacket& message = request->m_message;
        if (message.m_callback)
            message.m_callback(message.m_userA, message.m_userB, nullptr, -1);
    }
}

void cSockTransition::closeConnection()
{
    m_connection.close();
    m_receivingMessage = false;
    m_messagePacket.reset();
    // The head request will start again from its first byte on the next connection.
    if (!m_queue.empty())
        m_queue.front()->m_started = false;
}

void cSockTransition::addLatencySample(float seconds)
{
    // Once all kLatencySamples slots are full, new samples are not stored. Each one instead
    // recomputes the average of the full set.
    if (m_sampleCount == kLatencySamples) {
        float sum = 0.0f;
        for (const float sample : m_samples)
            sum += sample;
        m_averageLatency = sum / static_cast<float>(kLatencySamples);
        return;
    }
    m_samples[m_sampleCount++] = seconds;
}

void cSockTransition::addLatencySampleSince(int64_t startUs)
{
    // Microseconds to seconds: a start 250000 us ago gives 0.25.
    addLatencySample(static_cast<float>(now() - startUs) / 1e6f);
}

void cSockTransition::updateLatencyAverage()
{
    float sum = 0.0f;
    int count = m_sampleCount;
    for (int i = 0; i < m_sampleCount; ++i)
        sum += m_samples[i];
    // A head request already on the wire adds its age so far as one more sample. For example,
    // samples 0.2 and 0.4 plus 0.6 in flight give 0.4.
    if (!m_queue.empty() && m_queue.front()->m_connected) {
        sum += static_cast<float>(now() - m_queue.front()->m_message.m_startTimeUs) / 1e6f;
        ++count;
    }
    // With no sample at all, the previous average is kept.
    if (count > 0)
        m_averageLatency = sum / static_cast<float>(count);
    m_countdown = m_period;
    // Samples are cleared every period, so each average covers only the period just ended.
    m_sampleCount = 0;
}

} // namespace Engine
