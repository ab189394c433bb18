// The HTTP transport: asynchronous GET and multipart form POST requests, polled
// by their owner once per frame. Every user owns its own transport and calls its
// update() from its own per-frame pass; the frame step pumps the engine's one.
// Nothing here blocks the frame, and completion functions run only inside update(),
// on the main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Engine
{

struct sHttpRequest;

// Called exactly once per accepted request, from inside update(), unless the request
// was cancelled or the transport deleted first. The request and the body are freed
// right after the call returns.
using tHttpCompletion = void (*)(sHttpRequest* request, std::vector<uint8_t>* body, void* userData);

// One submitted request as its completion function sees it.
struct sHttpRequest {
    int32_t m_tag = 0;
    std::vector<uint8_t> m_body;
    tHttpCompletion m_completion = nullptr;
    void* m_userData = nullptr;
    // Only a transfer that finished with a 2xx status succeeds. A failed request
    // (no network, refused, timed out, TLS failure, too large, non-2xx status)
    // arrives with an empty body, so a server's error page is never taken for data.
    bool m_succeeded = false;
    // The HTTP status of the reply; 0 when no reply arrived.
    int32_t m_status = 0;
    // The reply was larger than the transport takes: asking again brings the
    // same refusal.
    bool m_replyTooLarge = false;
    // Why the request failed, for the log; empty on success.
    std::string m_error;
};

// One field of a multipart form. A null name or value ends the field list there.
// A text field's value ends at its NUL; a binary field's value is m_size bytes,
// sent as a file part of type application/octet-stream named after the field.
struct sHttpFormField {
    const char* m_name = nullptr;
    const char* m_value = nullptr;
    bool m_binary = false;
    size_t m_size = 0;
};

// A transport that only needs update() (one that carries nothing, such as a test
// double of the frame step) inherits refusing versions of the other operations.
class iHttpTransport
{
  public:
    virtual ~iHttpTransport() = default;

    // The owner's per-frame poll: pumps the open transfers and completes the
    // finished ones. Does nothing at all while no request is open.
    virtual void update() = 0;

    // Queues a multipart/form-data POST with one field per entry of fields, in
    // order, up to the first entry with a null name or value. True when queued;
    // false (and the completion is never called) for a URL that is not http or
    // https or a transfer that cannot be started.
    virtual bool postForm(const char* url, int32_t tag, tHttpCompletion completion, void* userData,
                          const std::vector<sHttpFormField>& fields);

    // Queues a GET of url; the result as for postForm.
    virtual bool get(const char* url, int32_t tag, tHttpCompletion completion, void* userData);

    // Abandons every open request whose user data is userData: its completion is
    // never called. Owners call it when the object the user data points to goes
    // away before its replies. Safe inside a completion function. Returns how many
    // requests were abandoned.
    virtual size_t cancel(void* userData);
};

struct sHttpTransportOptions {
    // PEM file of the certificate authorities to trust instead of the system's.
    // Server certificates and host names are always verified.
    std::string m_caBundle;
    long m_connectTimeoutMs = 10000;
    // Time-out of a whole transfer, connection included.
    long m_totalTimeoutMs = 30000;
    // A reply larger than this is refused and its transfer aborted.
    size_t m_maxReplyBytes = 8u * 1024u * 1024u;
    // Asked by update(), only while requests are open, whether a network connection
    // exists; without one every open request fails at once, in the order of
    // submission. Empty: the engine's network check, and connected when there is
    // no engine.
    std::function<bool()> m_networkCheck;
};

// The options createHttpTransport() uses: the defaults above, with the CA bundle
// taken from the environment variable ZIRUDORAVE_CA_BUNDLE when it is set.
sHttpTransportOptions defaultHttpTransportOptions();

// A new transport; the caller owns it and deletes it. Deleting it abandons every
// open request without calling its completion.
iHttpTransport* createHttpTransport();
iHttpTransport* createHttpTransport(const sHttpTransportOptions& options);

// How many requests the program's transports have open right now (sent and not
// yet completed, cancelled or abandoned), whichever transport holds them.
size_t openHttpRequests();

} // namespace Engine
