// A tiny HTTP/1.1 server on 127.0.0.1 and an ephemeral port, for the network
// tests: each connection gets one reply chosen by the test, optionally over TLS
// with a certificate made at test time. Only loopback traffic, bounded in time:
// every wait gives up in the end and the destructor stops everything.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

typedef struct ssl_ctx_st SSL_CTX;
typedef struct x509_st X509;
typedef struct evp_pkey_st EVP_PKEY;

namespace zdtest
{

// A gate a reply waits at until the test opens it, so that the test, not the
// machine's speed, decides when the reply (or its rest) goes out. Copies share
// the one gate.
class cReplyGate
{
  public:
    cReplyGate();
    void open();
    // A reply has come to the gate: whatever goes before it is written.
    bool reached() const;
    // Waits for the gate on a server thread, a short while at most; true once open.
    bool pass(int milliseconds) const;

  private:
    struct sState;
    std::shared_ptr<sState> m_state;
};

struct sLoopbackReply {
    int m_status = 200;
    std::string m_body;
    // False: no Content-Length; the body ends when the connection closes.
    bool m_announceLength = true;
    // The body goes out in this many parts.
    int m_parts = 1;
    // The reply waits at this gate before it goes out; with m_restHeld only the
    // parts after the first do, the head and the first part going out at once.
    std::optional<cReplyGate> m_heldBy;
    bool m_restHeld = false;
    // Never answers; holds the connection until the client gives up.
    bool m_silent = false;
};

// A self-signed certificate for 127.0.0.1 and localhost, and its PEM file, which a
// client can use as its CA bundle.
class cTestCertificate
{
  public:
    cTestCertificate();
    ~cTestCertificate();
    cTestCertificate(const cTestCertificate&) = delete;
    cTestCertificate& operator=(const cTestCertificate&) = delete;

    bool valid() const { return m_certificate != nullptr && !m_pemPath.empty(); }
    const std::string& pemPath() const { return m_pemPath; }
    X509* certificate() const { return m_certificate; }
    EVP_PKEY* key() const { return m_key; }

  private:
    X509* m_certificate = nullptr;
    EVP_PKEY* m_key = nullptr;
    std::string m_folder;
    std::string m_pemPath;
};

class cLoopbackServer
{
  public:
    // Called on a server thread with the raw request (head and body).
    using tHandler = std::function<sLoopbackReply(const std::string& request)>;

    explicit cLoopbackServer(tHandler handler, const cTestCertificate* tls = nullptr);
    ~cLoopbackServer();
    cLoopbackServer(const cLoopbackServer&) = delete;
    cLoopbackServer& operator=(const cLoopbackServer&) = delete;

    bool running() const { return m_listener >= 0; }
    // "http://127.0.0.1:<port>" (or https) followed by path.
    std::string url(const std::string& path) const;
    // The requests received so far, in arrival order.
    std::vector<std::string> requests() const;

  private:
    class cConnection;

    void acceptLoop();
    void serve(int socket);
    // False when the server stopped or the test never opened the gate.
    bool passUnlessStopped(const cReplyGate& gate) const;

    tHandler m_handler;
    SSL_CTX* m_tls = nullptr;
    int m_listener = -1;
    uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_acceptor;
    mutable std::mutex m_mutex;
    std::vector<std::thread> m_workers;
    std::vector<std::string> m_requests;
};

// A handler that gives every request the same reply.
inline cLoopbackServer::tHandler answering(int status, std::string body)
{
    return [status, body](const std::string&) {
        sLoopbackReply reply;
        reply.m_status = status;
        reply.m_body = body;
        return reply;
    };
}

} // namespace zdtest
