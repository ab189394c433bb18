/*
 * Sends HTTP GET and multipart POST requests without blocking the frame, through libcurl, which is
 * loaded with dlopen when the first request goes out. submit checks the URL, builds one easy
 * handle per request inside an sTransfer, and adds it to a single multi handle; m_pending owns the
 * transfer, keyed by its handle. update, called repeatedly, drives libcurl and collects finished
 * transfers, or fails them all once the network is gone. complete then detaches each one, judges
 * its result and calls its completion function. A life token lets complete stop when a completion
 * function destroys the transport, and a global counter tracks open requests across all
 * transports.
 */
#include "net/CurlHttpTransport.h"

#include "Trace.h"
#include "interfaces/IEngine.h"
#include "net/HttpLog.h"
#include "net/UrlEncoding.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <strings.h>

namespace Engine
{

namespace
{

// The result noted for transfers abandoned because the network went away; libcurl's
// own result codes are never negative.
constexpr int kOfflineResult = -1;
// Applied both to the first request and to every redirect, so a redirect cannot switch to another
// scheme.
constexpr char kAllowedProtocols[] = "http,https";

// libcurl's functions, found in the library once the first request goes out:
// a run that never talks to a server (the shipped offline game) does not load
// libcurl and the thirty libraries it stands on.
struct sCurl {
    // Each member has the exact type of the curl.h function, so calls through it are checked
    // against the real signature.
    decltype(&::curl_global_init) global_init;
    decltype(&::curl_version_info) version_info;
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_getinfo) easy_getinfo;
    decltype(&::curl_easy_strerror) easy_strerror;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_mime_init) mime_init;
    decltype(&::curl_mime_addpart) mime_addpart;
    decltype(&::curl_mime_name) mime_name;
    decltype(&::curl_mime_data) mime_data;
    decltype(&::curl_mime_filename) mime_filename;
    decltype(&::curl_mime_type) mime_type;
    decltype(&::curl_mime_free) mime_free;
    decltype(&::curl_multi_init) multi_init;
    decltype(&::curl_multi_add_handle) multi_add_handle;
    decltype(&::curl_multi_remove_handle) multi_remove_handle;
    decltype(&::curl_multi_perform) multi_perform;
    decltype(&::curl_multi_info_read) multi_info_read;
    decltype(&::curl_multi_cleanup) multi_cleanup;
};

constexpr char kCurlLibrary[] = "libcurl.so.4";

// Set once libcurl is loaded and initialised; transfers exist only after that.
const sCurl* g_curl = nullptr;

// Dereferences g_curl, so it may only be called after curlReady has returned true. Every multi and
// easy handle exists only after that.
const sCurl& curl()
{
    return *g_curl;
}

template <typename tFunction>
bool findFunction(void* library, const char* name, tFunction& function)
{
    function = reinterpret_cast<tFunction>(dlsym(library, name));
    return function != nullptr;
}

bool loadCurl(sCurl& api)
{
    // RTLD_NOW resolves all of the library's symbols at load, so a broken dependency fails here
    // and not in the middle of a frame. RTLD_LOCAL keeps its symbols out of the global namespace.
    void* library = dlopen(kCurlLibrary, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* why = dlerror();
        logHttpError(std::string(kCurlLibrary) + " could not be loaded (" +
                     (why != nullptr ? why : "no reason given") +
                     "); no HTTP request will be sent");
        return false;
    }
    // The library stays loaded to the end of the program.
    const bool found = findFunction(library, "curl_global_init", api.global_init) &&
                       findFunction(library, "curl_version_info", api.version_info) &&
                       findFunction(library, "curl_easy_init", api.easy_init) &&
                       findFunction(library, "curl_easy_setopt", api.easy_setopt) &&
                       findFunction(library, "curl_easy_getinfo", api.easy_getinfo) &&
                       findFunction(library, "curl_easy_strerror", api.easy_strerror) &&
                       findFunction(library, "curl_easy_cleanup", api.easy_cleanup) &&
                       findFunction(library, "curl_mime_init", api.mime_init) &&
                       findFunction(library, "curl_mime_addpart", api.mime_addpart) &&
                       findFunction(library, "curl_mime_name", api.mime_name) &&
                       findFunction(library, "curl_mime_data", api.mime_data) &&
                       findFunction(library, "curl_mime_filename", api.mime_filename) &&
                       findFunction(library, "curl_mime_type", api.mime_type) &&
                       findFunction(library, "curl_mime_free", api.mime_free) &&
                       findFunction(library, "curl_multi_init", api.multi_init) &&
                       findFunction(library, "curl_multi_add_handle", api.multi_add_handle) &&
                       findFunction(library, "curl_multi_remove_handle", api.multi_remove_handle) &&
                       findFunction(library, "curl_multi_perform", api.multi_perform) &&
                       findFunction(library, "curl_multi_info_read", api.multi_info_read) &&
                       findFunction(library, "curl_multi_cleanup", api.multi_cleanup);
    // One missing symbol fails the whole load, and nothing from the library is used.
    if (!found)
        logHttpError(std::string(kCurlLibrary) +
                     " lacks functions the game needs; no HTTP request will be sent");
    return found;
}

bool curlReady()
{
    // call_once makes loading and initialisation happen at most once per process, even when called
    // from several threads. A failure is not retried: later calls simply return false.
    static std::once_flag once;
    static sCurl api{};
    std::call_once(once, [] {
        if (!loadCurl(api))
            return;
        if (api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            logHttpError("libcurl could not be initialised; no HTTP request will be sent");
            return;
        }
        // Without an asynchronous resolver every name look-up would stall the frame.
        const curl_version_info_data* info = api.version_info(CURLVERSION_NOW);
        // A missing asynchronous resolver only produces a warning; libcurl is still used.
        if (info == nullptr || (info->features & CURL_VERSION_ASYNCHDNS) == 0)
            logHttpError("libcurl has no asynchronous name resolver; look-ups block the frame");
        // Set last, so g_curl is non-null only after loading and initialisation have both
        // succeeded.
        g_curl = &api;
    });
    return g_curl != nullptr;
}

// No engine (a tool) counts as connected: the transfer itself then finds out
// whether the server can be reached.
bool engineNetworkAvailable()
{
    iEngine* engine = iEngine::instance();
    return engine == nullptr || engine->isNetworkAvailable();
}

// Requests of every transport between their start and their end.
std::atomic<size_t> g_openRequests{0};

} // namespace

// Relaxed ordering is enough because the counter is a plain count and nothing is ordered by it.
size_t openHttpRequests()
{
    return g_openRequests.load(std::memory_order_relaxed);
}

struct cCurlHttpTransport::sTransfer {
    // Counted in the constructor and the destructor, so every way a transfer ends (an early return
    // in submit, cancel, completion, or the transport's destructor) balances the count.
    sTransfer() { g_openRequests.fetch_add(1, std::memory_order_relaxed); }
    sTransfer(const sTransfer&) = delete;
    sTransfer& operator=(const sTransfer&) = delete;
    // Callers remove the easy handle from the multi handle first.
    ~sTransfer()
    {
        g_openRequests.fetch_sub(1, std::memory_order_relaxed);
        // Null when easy_init failed in submit.
        if (m_easy != nullptr)
            curl().easy_cleanup(m_easy);
        curl().mime_free(m_form);
    }

    sHttpRequest m_request;
    CURL* m_easy = nullptr;
    curl_mime* m_form = nullptr;
    // Submission order. It also tells a transfer apart from a later one that received the same
    // easy handle address.
    uint64_t m_serial = 0;
    size_t m_maxBytes = 0;
    bool m_tooLarge = false;
    bool m_outOfMemory = false;
    const char* m_method = "GET";
    std::string m_url;
    // libcurl writes into this buffer while the easy handle lives, which is why it belongs to the
    // transfer that owns the handle.
    char m_errorText[CURL_ERROR_SIZE] = {};
};

// Returning less than libcurl gave aborts the transfer, which is how the size cap
// and a failed allocation stop it.
size_t cCurlHttpTransport::onReplyData(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<sTransfer*>(user);
    const size_t bytes = size * count;
    std::vector<uint8_t>& body = transfer->m_request.m_body;
    // Comparing against the room left, rather than body size plus bytes, cannot overflow. With a
    // cap of 1000, 900 bytes stored and 200 arriving, 200 > 100, so the reply is too large.
    if (bytes > transfer->m_maxBytes - body.size()) {
        transfer->m_tooLarge = true;
        return 0;
    }
    try {
        // bad_alloc is caught here because an exception must not unwind through libcurl's C
        // frames.
        body.insert(body.end(), data, data + bytes);
    } catch (const std::bad_alloc&) {
        transfer->m_outOfMemory = true;
        return 0;
    }
    return bytes;
}

// m_lifeToken exists only to expire when the transport is destroyed.
cCurlHttpTransport::cCurlHttpTransport(const sHttpTransportOptions& options)
    : m_options(options), m_lifeToken(std::make_shared<char>('\0'))
{
    // A time-out of 0 would mean none at all to libcurl.
    if (m_options.m_connectTimeoutMs < 1)
        m_options.m_connectTimeoutMs = 1;
    if (m_options.m_totalTimeoutMs < 1)
        m_options.m_totalTimeoutMs = 1;
}

// Creates the single multi handle lazily. m_multiRefused remembers a refusal so that later
// requests fail at once instead of asking libcurl again.
bool cCurlHttpTransport::openMulti()
{
    if (m_multi != nullptr)
        return true;
    if (m_multiRefused || !curlReady())
        return false;
    m_multi = curl().multi_init();
    m_multiRefused = m_multi == nullptr;
    if (m_multiRefused)
        logHttpError("libcurl refused a multi handle; no HTTP request will be sent");
    return !m_multiRefused;
}

cCurlHttpTransport::~cCurlHttpTransport()
{
    // Expiring the token first lets a complete() further up the stack, whose completion function
    // is deleting the transport, see that and stop touching members.
    m_lifeToken.reset();
    // Each handle leaves the multi handle before clear destroys its transfer, as sTransfer's
    // destructor requires. m_pending is empty whenever m_multi is null, so curl() is only reached
    // after libcurl is loaded.
    for (const auto& entry : m_pending)
        curl().multi_remove_handle(m_multi, entry.first);
    m_pending.clear();
    if (m_multi != nullptr)
        curl().multi_cleanup(m_multi);
}

bool cCurlHttpTransport::isAllowedUrl(const char* url)
{
    if (url == nullptr)
        return false;
    const size_t length = std::strlen(url);
    size_t prefix = 0;
    if (length > 7 && strncasecmp(url, "http://", 7) == 0)
        prefix = 7;
    else if (length > 8 && strncasecmp(url, "https://", 8) == 0)
        prefix = 8;
    if (prefix == 0 || url[prefix] == '/')
        return false;
    for (size_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        // Bytes of 0x80 and above pass unchanged.
        if (c <= ' ' || c == 0x7f)
            return false;
    }
    return true;
}

bool cCurlHttpTransport::get(const char* url, int32_t tag, tHttpCompletion completion,
                             void* userData)
{
    return submit(url, tag, completion, userData, nullptr);
}

bool cCurlHttpTransport::postForm(const char* url, int32_t tag, tHttpCompletion completion,
                                  void* userData, const std::vector<sHttpFormField>& fields)
{
    return submit(url, tag, completion, userData, &fields);
}

bool cCurlHttpTransport::submit(const char* url, int32_t tag, tHttpCompletion completion,
                                void* userData, const std::vector<sHttpFormField>* fields)
{
    const char* method = fields != nullptr ? "POST" : "GET";
    if (!isAllowedUrl(url)) {
        logHttpError(std::string("HTTP ") + method + " refused for " +
                     urlForLog(url != nullptr ? url : "(null)") +
                     ": only http and https URLs are fetched");
        return false;
    }
    // The reasons were logged when loading or the multi handle failed, so nothing is logged again
    // here.
    if (!openMulti())
        return false;

    // Made first so that every early return below destroys it through unique_ptr, freeing whatever
    // easy handle and form were created.
    auto transfer = std::make_unique<sTransfer>();
    transfer->m_request.m_tag = tag;
    transfer->m_request.m_completion = completion;
    transfer->m_request.m_userData = userData;
    transfer->m_serial = m_nextSerial++;
    transfer->m_maxBytes = m_options.m_maxReplyBytes;
    transfer->m_method = method;
    transfer->m_url = url;
    transfer->m_easy = curl().easy_init();
    CURL* easy = transfer->m_easy;
    if (easy == nullptr) {
        logHttpError(std::string("HTTP ") + method + " " + urlForLog(url) +
                     ": libcurl refused a new transfer");
        return false;
    }

    // ok latches the first failure. Later setopt calls still run, but ok stays false.
    bool ok = true;
    const auto set = [&ok](CURLcode result) { ok = ok && result == CURLE_OK; };
    set(curl().easy_setopt(easy, CURLOPT_URL, url));
    set(curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kAllowedProtocols));
    set(curl().easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols));
    // Signals cannot interrupt a resolve on the main thread; the threaded resolver
    // and the time-outs below do that job.
    set(curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L));
    // Abandoning a transfer mid-resolve must not wait for the resolver thread.
    set(curl().easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L));
    set(curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, &onReplyData));
    set(curl().easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get()));
    set(curl().easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->m_errorText));
    set(curl().easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, m_options.m_connectTimeoutMs));
    set(curl().easy_setopt(easy, CURLOPT_TIMEOUT_MS, m_options.m_totalTimeoutMs));
    // Refuses a reply whose announced length is over the cap before its body
    // arrives; the data callback enforces the cap on what actually arrives.
    if (m_options.m_maxReplyBytes > 0)
        set(curl().easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                               static_cast<curl_off_t>(m_options.m_maxReplyBytes)));
    set(curl().easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L));
    set(curl().easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L));
    // An empty bundle leaves libcurl's default CA store in use.
    if (!m_options.m_caBundle.empty())
        set(curl().easy_setopt(easy, CURLOPT_CAINFO, m_options.m_caBundle.c_str()));

    if (fields != nullptr) {
        transfer->m_form = curl().mime_init(easy);
        ok = ok && transfer->m_form != nullptr;
        for (const sHttpFormField& field : *fields) {
            // Stops at the first failure or at the first field with a null name or value.
            if (!ok || field.m_name == nullptr || field.m_value == nullptr)
                break;
            curl_mimepart* part = curl().mime_addpart(transfer->m_form);
            ok = part != nullptr;
            if (ok)
                set(curl().mime_name(part, field.m_name));
            // Binary fields send m_size bytes as a file part named after the field. Text fields
            // are sent up to their terminating zero.
            if (ok && field.m_binary) {
                set(curl().mime_data(part, field.m_value, field.m_size));
                set(curl().mime_filename(part, field.m_name));
                set(curl().mime_type(part, "application/octet-stream"));
            } else if (ok) {
                set(curl().mime_data(part, field.m_value, CURL_ZERO_TERMINATED));
            }
        }
        if (ok)
            set(curl().easy_setopt(easy, CURLOPT_MIMEPOST, transfer->m_form));
    }

    // Returning false destroys the transfer, and with it the easy handle and the form.
    if (!ok) {
        logHttpError(std::string("HTTP ") + method + " " + urlForLog(url) +
                     ": libcurl refused the transfer's settings");
        return false;
    }
    if (curl().multi_add_handle(m_multi, easy) != CURLM_OK) {
        logHttpError(std::string("HTTP ") + method + " " + urlForLog(url) +
                     ": libcurl refused to start the transfer");
        return false;
    }
    // From here m_pending owns the transfer. update and complete find it again by its easy handle.
    m_pending.emplace(easy, std::move(transfer));
    // Scripted runs see every request that leaves the program.
    if (traceEnabled())
        traceEvent("http", std::string(method) + " " + urlForLog(url));
    return true;
}

// Compares userData by pointer and destroys each matching transfer without calling its completion
// function. Returns how many were cancelled.
size_t cCurlHttpTransport::cancel(void* userData)
{
    size_t cancelled = 0;
    for (auto entry = m_pending.begin(); entry != m_pending.end();) {
        if (entry->second->m_request.m_userData != userData) {
            ++entry;
            continue;
        }
        curl().multi_remove_handle(m_multi, entry->first);
        entry = m_pending.erase(entry);
        ++cancelled;
    }
    return cancelled;
}

void cCurlHttpTransport::update()
{
    // Also keeps curl() from being reached before any request exists.
    if (m_pending.empty())
        return;

    std::vector<sFinished> finished;
    // A configured m_networkCheck replaces the engine's check.
    if (!(m_options.m_networkCheck ? m_options.m_networkCheck() : engineNetworkAvailable())) {
        // Every open request fails now, in the order of submission rather than of
        // the map's handle addresses. Requests submitted by the completion functions
        // of this flush wait for the next update.
        finished.reserve(m_pending.size());
        for (const auto& [easy, transfer] : m_pending)
            finished.push_back({easy, transfer->m_serial, kOfflineResult});
        std::sort(finished.begin(), finished.end(),
                  [](const sFinished& a, const sFinished& b) { return a.m_serial < b.m_serial; });
        complete(finished);
        return;
    }

    // Advances every transfer without blocking. The running count is not used.
    int running = 0;
    curl().multi_perform(m_multi, &running);
    int queued = 0;
    // Reads messages until none are left. Completion is deferred until after the loop, so
    // completion functions that submit or cancel cannot disturb the reading.
    while (CURLMsg* message = curl().multi_info_read(m_multi, &queued)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        // A handle that is no longer in m_pending is skipped.
        const auto entry = m_pending.find(message->easy_handle);
        if (entry != m_pending.end())
            finished.push_back({message->easy_handle, entry->second->m_serial,
                                static_cast<int>(message->data.result)});
    }
    complete(finished);
}

// The handle has to leave the multi handle before the transfer that owns it is destroyed. The map
// entry is erased and ownership goes to the caller.
std::unique_ptr<cCurlHttpTransport::sTransfer> cCurlHttpTransport::detach(tPending::iterator entry)
{
    curl().multi_remove_handle(m_multi, entry->first);
    std::unique_ptr<sTransfer> transfer = std::move(entry->second);
    m_pending.erase(entry);
    return transfer;
}

void cCurlHttpTransport::complete(const std::vector<sFinished>& finished)
{
    // The weak copy observes the token and expires once the destructor resets it.
    const std::weak_ptr<char> alive = m_lifeToken;
    for (const sFinished& item : finished) {
        // A completion function earlier in the list may have cancelled this one,
        // and a new transfer may have been given the freed easy handle's address.
        const auto entry = m_pending.find(item.m_easy);
        if (entry == m_pending.end() || entry->second->m_serial != item.m_serial)
            continue;
        // Detached before the call, so that the completion function may submit,
        // cancel or even delete the transport.
        const std::unique_ptr<sTransfer> transfer = detach(entry);
        judge(*transfer, item.m_result);
        deliver(*transfer);
        // Once the transport is gone, its members must not be touched, so the rest of the list is
        // dropped.
        if (alive.expired())
            return;
    }
}

// Checks in a fixed order: offline, size cap, memory, libcurl error, then status. Only a 2xx
// status succeeds, so a 404 with CURLE_OK yields "HTTP status 404".
void cCurlHttpTransport::judge(sTransfer& transfer, int curlResult)
{
    sHttpRequest& request = transfer.m_request;
    long status = 0;
    // An offline transfer never finished, so no response code is read and the status stays 0.
    if (curlResult != kOfflineResult)
        curl().easy_getinfo(transfer.m_easy, CURLINFO_RESPONSE_CODE, &status);
    request.m_status = static_cast<int32_t>(status);

    if (curlResult == kOfflineResult) {
        request.m_error = "no network connection";
    } else if (transfer.m_tooLarge || curlResult == CURLE_FILESIZE_EXCEEDED) {
        request.m_error = "reply larger than " + std::to_string(transfer.m_maxBytes) + " bytes";
        request.m_replyTooLarge = true;
    } else if (transfer.m_outOfMemory) {
        request.m_error = "out of memory for the reply";
    } else if (curlResult != CURLE_OK) {
        // The error buffer holds the more specific text; the generic text for the code is used
        // only when the buffer is empty.
        request.m_error =
            transfer.m_errorText[0] != '\0'
                ? std::string(transfer.m_errorText)
                : std::string(curl().easy_strerror(static_cast<CURLcode>(curlResult)));
    } else if (status < 200 || status > 299) {
        request.m_error = "HTTP status " + std::to_string(status);
    } else {
        request.m_succeeded = true;
    }
}

// A failed reply loses its body and is logged. The body belongs to the transfer, which complete
// destroys right after this call, so the pointers handed over are valid only during the call.
void cCurlHttpTransport::deliver(sTransfer& transfer)
{
    sHttpRequest& request = transfer.m_request;
    if (!request.m_succeeded) {
        request.m_body.clear();
        request.m_body.shrink_to_fit();
        logHttpError(std::string("HTTP ") + transfer.m_method + " " + urlForLog(transfer.m_url) +
                     " failed: " + printableExcerpt(request.m_error));
    }
    // A request without a completion function just ends.
    if (request.m_completion != nullptr)
        request.m_completion(&request, &request.m_body, request.m_userData);
}

iHttpTransport* createHttpTransport()
{
    return createHttpTransport(defaultHttpTransportOptions());
}

// The caller owns the returned transport. Creating it does not load libcurl; the first request
// does.
iHttpTransport* createHttpTransport(const sHttpTransportOptions& options)
{
    return new cCurlHttpTransport(options);
}

} // namespace Engine
