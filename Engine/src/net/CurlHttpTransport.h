// The HTTP transport over libcurl's multi interface, loaded at the first request
// (a run that sends none never loads the library). It has no thread of its own:
// update() runs one non-blocking perform and completes the finished transfers.
// Only http and https are spoken, certificates are verified, every transfer has a
// connect and a total time-out and a size cap, and a failed or non-2xx transfer is
// reported as a failure with an empty body.
//
// Included by its .cpp and by tests; everyone else uses iHttpTransport and
// createHttpTransport.
#pragma once

#include "net/IHttpTransport.h"

#include <map>
#include <memory>

namespace Engine
{

class cCurlHttpTransport final : public iHttpTransport
{
  public:
    explicit cCurlHttpTransport(const sHttpTransportOptions& options);
    ~cCurlHttpTransport() override;

    cCurlHttpTransport(const cCurlHttpTransport&) = delete;
    cCurlHttpTransport& operator=(const cCurlHttpTransport&) = delete;

    void update() override;
    bool postForm(const char* url, int32_t tag, tHttpCompletion completion, void* userData,
                  const std::vector<sHttpFormField>& fields) override;
    bool get(const char* url, int32_t tag, tHttpCompletion completion, void* userData) override;
    size_t cancel(void* userData) override;

    size_t pendingCount() const { return m_pending.size(); }

    // Only http:// and https:// URLs (scheme in any case) with a host part.
    static bool isAllowedUrl(const char* url);

  private:
    struct sTransfer;
    using tPending = std::map<void*, std::unique_ptr<sTransfer>>;
    // A transfer to complete, noted before any completion function runs.
    struct sFinished {
        void* m_easy;
        uint64_t m_serial;
        int m_result;
    };

    // Loads libcurl and makes the multi handle at the first request; false when
    // either failed (logged once).
    bool openMulti();
    bool submit(const char* url, int32_t tag, tHttpCompletion completion, void* userData,
                const std::vector<sHttpFormField>* fields);
    std::unique_ptr<sTransfer> detach(tPending::iterator entry);
    // Completes the listed transfers that are still pending, in list order; stops
    // when a completion function deleted the transport.
    void complete(const std::vector<sFinished>& finished);
    // The outcome of a finished transfer from libcurl's result code and the status.
    static void judge(sTransfer& transfer, int curlResult);
    // Logs a failure and empties its body, then calls the completion function.
    static void deliver(sTransfer& transfer);
    // libcurl's data callback.
    static size_t onReplyData(char* data, size_t size, size_t count, void* user);

    sHttpTransportOptions m_options;
    // libcurl's handles are untyped pointers in its interface.
    void* m_multi = nullptr;
    bool m_multiRefused = false;
    // Ordered by easy handle, one entry per request in flight.
    tPending m_pending;
    // Tells a transfer apart from a later one that reuses a freed easy handle's
    // address while finished transfers are being completed.
    uint64_t m_nextSerial = 1;
    // Expires when the transport is deleted, so that update() notices a completion
    // function that deleted it and touches nothing more.
    std::shared_ptr<char> m_lifeToken;
};

} // namespace Engine
