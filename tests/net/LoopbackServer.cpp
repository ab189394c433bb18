#include "support/net/LoopbackServer.h"

#include "support/WaitUntil.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zdtest
{

namespace
{

using tClock = std::chrono::steady_clock;
// No single wait of the server lasts longer than this.
constexpr auto kIoLimit = std::chrono::seconds(10);
// Caps the request head and the announced body length at 1 MiB each.
constexpr size_t kMaxRequestBytes = 1u << 20;

// Builds the extension from its text form within the certificate's context and appends it
// (position -1); the local extension is freed whether or not adding worked.
bool addExtension(X509* certificate, X509V3_CTX* context, int nid, const char* value)
{
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, context, nid, value);
    if (extension == nullptr)
        return false;
    const bool added = X509_add_ext(certificate, extension, -1) == 1;
    X509_EXTENSION_free(extension);
    return added;
}

// Each char is passed to tolower as unsigned char, since a negative char value other than EOF is
// undefined there.
std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Any status without a case here still gets a non-empty phrase, "Status", so the status line stays
// well formed.
const char* reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

} // namespace

// Held through a shared_ptr, so every copy of a gate, including those kept in replies, sees the
// same flags. The mutex is mutable because reached and pass are const.
struct cReplyGate::sState {
    mutable std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    bool reached = false;
};

cReplyGate::cReplyGate() : m_state(std::make_shared<sState>()) {}

// Once opened the gate stays open: every current waiter wakes, and later calls to pass return at
// once.
void cReplyGate::open()
{
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->open = true;
    m_state->opened.notify_all();
}

// Tells the test whether a worker has arrived at the gate, which means a held reply is now
// waiting.
bool cReplyGate::reached() const
{
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->reached;
}

// Marks the gate as reached, then waits up to the given time; the predicate makes a wake-up
// without open count as no wake-up. It returns true only if the gate is open, at once if it
// already was.
bool cReplyGate::pass(int milliseconds) const
{
    std::unique_lock<std::mutex> lock(m_state->mutex);
    m_state->reached = true;
    return m_state->opened.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                    [&] { return m_state->open; });
}

cTestCertificate::cTestCertificate()
{
    m_key = EVP_EC_gen("P-256");
    m_certificate = X509_new();
    if (m_key == nullptr || m_certificate == nullptr)
        return;
    X509* cert = m_certificate;
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, m_key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    const bool extended =
        addExtension(cert, &context, NID_basic_constraints, "critical,CA:TRUE") &&
        addExtension(cert, &context, NID_key_usage, "critical,digitalSignature,keyCertSign") &&
        addExtension(cert, &context, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    if (!extended || X509_sign(cert, m_key, EVP_sha256()) == 0) {
        X509_free(m_certificate);
        m_certificate = nullptr;
        return;
    }

    char folder[] = "/tmp/zd-http-test-XXXXXX";
    if (mkdtemp(folder) == nullptr)
        return;
    m_folder = folder;
    const std::string path = m_folder + "/ca.pem";
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr)
        return;
    const bool written = PEM_write_X509(file, cert) == 1;
    if (std::fclose(file) == 0 && written)
        m_pemPath = path;
}

// The file goes first because rmdir removes only an empty folder; both OpenSSL free calls accept
// null.
cTestCertificate::~cTestCertificate()
{
    if (!m_pemPath.empty())
        std::remove(m_pemPath.c_str());
    if (!m_folder.empty())
        rmdir(m_folder.c_str());
    X509_free(m_certificate);
    EVP_PKEY_free(m_key);
}

// One accepted connection, plain or TLS, with reads that give up when the server
// stops or a client stays silent too long.
class cLoopbackServer::cConnection
{
  public:
    // Takes ownership of the socket. Sends and receives time out after 5 seconds, and the TLS
    // handshake happens here; a failed handshake only sets m_failed. Clearing the error queue
    // keeps this thread's OpenSSL errors from showing up in later calls.
    cConnection(int socket, SSL_CTX* tls, const std::atomic<bool>& stop)
        : m_socket(socket), m_stop(stop)
    {
        timeval limit{};
        limit.tv_sec = 5;
        setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        setsockopt(m_socket, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        if (tls != nullptr) {
            m_ssl = SSL_new(tls);
            if (m_ssl == nullptr || SSL_set_fd(m_ssl, m_socket) != 1 || SSL_accept(m_ssl) != 1)
                m_failed = true;
            ERR_clear_error();
        }
    }
    // A shutdown alert is sent only after a completed handshake; the socket is closed in every
    // case.
    ~cConnection()
    {
        if (m_ssl != nullptr) {
            if (!m_failed)
                SSL_shutdown(m_ssl);
            SSL_free(m_ssl);
        }
        close(m_socket);
    }
    cConnection(const cConnection&) = delete;
    cConnection& operator=(const cConnection&) = delete;

    bool failed() const { return m_failed; }

    // Bytes read, 0 when the client closed, -1 on an error, a stop or a time-out.
    long read(char* buffer, size_t size)
    {
        const auto deadline = tClock::now() + kIoLimit;
        // With TLS, bytes already decrypted (SSL_pending) can be read without polling. Otherwise
        // the socket is polled in 20 ms slices, so a stop is seen within about 20 ms and silence
        // ends after kIoLimit.
        while (m_ssl == nullptr || SSL_pending(m_ssl) == 0) {
            if (m_stop || tClock::now() > deadline)
                return -1;
            pollfd entry{m_socket, POLLIN, 0};
            if (poll(&entry, 1, 20) > 0)
                break;
        }
        if (m_ssl != nullptr) {
            const int got = SSL_read(m_ssl, buffer, static_cast<int>(size));
            ERR_clear_error();
            // A clean TLS close (SSL_ERROR_ZERO_RETURN) is reported as 0, like recv at end of
            // stream; every other failure becomes -1.
            return got > 0 ? got : (SSL_get_error(m_ssl, got) == SSL_ERROR_ZERO_RETURN ? 0 : -1);
        }
        return recv(m_socket, buffer, size, 0);
    }

    bool write(const std::string& data)
    {
        // A write can send fewer bytes than asked, so this loops until everything is out; any
        // failed step ends it with false.
        size_t sent = 0;
        while (sent < data.size()) {
            long wrote = 0;
            if (m_ssl != nullptr) {
                wrote = SSL_write(m_ssl, data.data() + sent, static_cast<int>(data.size() - sent));
                ERR_clear_error();
            } else {
                wrote = send(m_socket, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            }
            if (wrote <= 0)
                return false;
            sent += static_cast<size_t>(wrote);
        }
        return true;
    }

  private:
    int m_socket;
    // Refers to the server's flag, so a connection must not outlive its server.
    const std::atomic<bool>& m_stop;
    SSL* m_ssl = nullptr;
    bool m_failed = false;
};

// On any failure the constructor returns early, leaving no port and starting no acceptor thread.
cLoopbackServer::cLoopbackServer(tHandler handler, const cTestCertificate* tls)
    : m_handler(std::move(handler))
{
    // A client that aborts mid-reply must not kill the test with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    if (tls != nullptr) {
        if (!tls->valid())
            return;
        m_tls = SSL_CTX_new(TLS_server_method());
        if (m_tls == nullptr || SSL_CTX_use_certificate(m_tls, tls->certificate()) != 1 ||
            SSL_CTX_use_PrivateKey(m_tls, tls->key()) != 1)
            return;
    }
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0)
        return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which getsockname then reads back.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 16) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(listener);
        return;
    }
    m_listener = listener;
    m_port = ntohs(address.sin_port);
    // The thread starts only after the listener and port are set, since acceptLoop reads them.
    m_acceptor = std::thread([this] { acceptLoop(); });
}

cLoopbackServer::~cLoopbackServer()
{
    // The acceptor and every read loop check this flag at least every 20 ms, so the joins below
    // end promptly.
    m_stop = true;
    if (m_acceptor.joinable())
        m_acceptor.join();
    // The acceptor has ended, so nobody adds workers any more.
    for (std::thread& worker : m_workers)
        worker.join();
    if (m_listener >= 0)
        close(m_listener);
    SSL_CTX_free(m_tls);
}

std::string cLoopbackServer::url(const std::string& path) const
{
    return std::string(m_tls != nullptr ? "https" : "http") +
           "://127.0.0.1:" + std::to_string(m_port) + path;
}

// Returns a copy made under the lock, because workers may still be appending.
std::vector<std::string> cLoopbackServer::requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

// Polls the gate in 20 ms slices so that a stop is noticed between them. Even when the gate opens,
// a stopped server reports false, and no reply is sent.
bool cLoopbackServer::passUnlessStopped(const cReplyGate& gate) const
{
    // As long as any wait of a test: a held reply is released by the test, and
    // a server stopped meanwhile gives up at once.
    const auto deadline = tClock::now() + std::chrono::seconds(kLongestWaitSeconds);
    while (!gate.pass(20)) {
        if (m_stop || tClock::now() > deadline)
            return false;
    }
    return !m_stop;
}

void cLoopbackServer::acceptLoop()
{
    while (!m_stop) {
        pollfd entry{m_listener, POLLIN, 0};
        // The 20 ms poll keeps the loop from blocking in accept, so the stop flag is checked
        // regularly.
        if (poll(&entry, 1, 20) <= 0)
            continue;
        const int client = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        // m_workers shares the lock with m_requests; a worker is added only while the lock is
        // held.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_workers.emplace_back([this, client] { serve(client); });
    }
}

void cLoopbackServer::serve(int socket)
{
    cConnection connection(socket, m_tls, m_stop);
    if (connection.failed())
        return;

    // Reads until the blank line that ends the head. It gives up on a close, an error, a time-out,
    // or once more than kMaxRequestBytes have gathered without a head end.
    std::string request;
    char buffer[16384];
    size_t headEnd = std::string::npos;
    while ((headEnd = request.find("\r\n\r\n")) == std::string::npos) {
        const long got = connection.read(buffer, sizeof buffer);
        if (got <= 0 || request.size() > kMaxRequestBytes)
            return;
        request.append(buffer, static_cast<size_t>(got));
    }
    // Lower-casing the head makes header names match in any case; the body keeps its original
    // bytes.
    const std::string head = lowerCase(request.substr(0, headEnd));
    size_t bodyLength = 0;
    if (const size_t at = head.find("\r\ncontent-length:"); at != std::string::npos)
        bodyLength = std::strtoul(head.c_str() + at + 17, nullptr, 10);
    if (bodyLength > kMaxRequestBytes)
        return;
    // A client that sent "Expect: 100-continue" may hold the body back until this interim reply
    // arrives.
    if (head.find("\r\nexpect: 100-continue") != std::string::npos &&
        !connection.write("HTTP/1.1 100 Continue\r\n\r\n"))
        return;
    // headEnd + 4 skips the blank line, so this waits for the full announced body.
    while (request.size() < headEnd + 4 + bodyLength) {
        const long got = connection.read(buffer, sizeof buffer);
        if (got <= 0)
            return;
        request.append(buffer, static_cast<size_t>(got));
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Recorded before the handler runs, so the test sees the request even when the reply is
        // silent or held.
        m_requests.push_back(request);
    }

    const sLoopbackReply reply = m_handler(request);
    if (reply.m_silent) {
        // Until the client hangs up (its time-out) or the server stops.
        while (connection.read(buffer, sizeof buffer) > 0) {
        }
        return;
    }
    // Without m_restHeld, the whole reply waits at the gate before the status line goes out.
    if (reply.m_heldBy && !reply.m_restHeld && !passUnlessStopped(*reply.m_heldBy))
        return;
    // Without Content-Length, the client can only find the end of the body when the connection
    // closes.
    std::string out = "HTTP/1.1 " + std::to_string(reply.m_status) + " " +
                      reasonPhrase(reply.m_status) + "\r\nConnection: close\r\n";
    if (reply.m_announceLength)
        out += "Content-Length: " + std::to_string(reply.m_body.size()) + "\r\n";
    out += "\r\n";
    if (!connection.write(out))
        return;
    // The body is cut into ceil(size / parts) pieces: a 10-byte body in 3 parts gives partSize 4
    // and pieces of 4, 4 and 2. An empty body sends no pieces.
    const int parts = std::max(1, reply.m_parts);
    const size_t partSize = (reply.m_body.size() + parts - 1) / parts;
    for (size_t at = 0; at < reply.m_body.size(); at += partSize) {
        // With m_restHeld, the head and the first piece go out, and each later piece waits at the
        // gate.
        if (at > 0 && reply.m_heldBy && reply.m_restHeld && !passUnlessStopped(*reply.m_heldBy))
            return;
        if (!connection.write(reply.m_body.substr(at, partSize)))
            return;
    }
}

} // namespace zdtest
