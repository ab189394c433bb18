// The HTTP network registry (see HttpNetworkService.h).
#include "friends/HttpNetworkService.h"

#include "Platform.h"
#include "friends/ProfileBackupClient.h"
#include "interfaces/ISettings.h"
#include "net/IHttpTransport.h"
#include "tournament/HttpTournamentComponent.h"

#include <algorithm>

namespace
{

std::string trimmedBase(std::string base)
{
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base;
}

// Set by createNetworkServiceIfConfigured, null again after deleteNetworkService.
cHttpNetworkService* g_httpNetworkService = nullptr;

} // namespace

cHttpNetworkService::cHttpNetworkService(const std::string& base)
    : cHttpNetworkService(base, Engine::defaultHttpTransportOptions())
{
}

cHttpNetworkService::cHttpNetworkService(const std::string& base,
                                         const Engine::sHttpTransportOptions& options)
{
    Engine::sHttpTransportOptions capped = options;
    // The cap only shrinks: asking for 1 MiB gives 256 KiB, asking for 64 KiB keeps 64 KiB.
    capped.m_maxReplyBytes = std::min(capped.m_maxReplyBytes, kMaxNetworkServiceReplyBytes);
    m_transport.reset(Engine::createHttpTransport(capped));
    if (!trimmedBase(base).empty())
        registerComponent(profileBackupServiceKey, std::make_unique<cProfileBackupClient>(
                                                       trimmedBase(base) + profileBackupSavePath));
}

cHttpNetworkService::~cHttpNetworkService()
{
    // The transport goes first, while the records its callbacks reach through userData still
    // exist; then the records left waiting are dropped.
    m_transport.reset();
    m_pending.clear();
}

iNetworkComponent* cHttpNetworkService::getComponent(const std::string& name)
{
    const auto found = m_components.find(name);
    return found == m_components.end() ? nullptr : found->second.get();
}

void cHttpNetworkService::registerComponent(const std::string& name,
                                            std::unique_ptr<iNetworkComponent> component)
{
    m_components[name] = std::move(component);
}

void cHttpNetworkService::sendRequest(const std::string& url, int32_t kind,
                                      tRequestCompletion completion, void* userData,
                                      tRequestParams params)
{
    // Its address becomes the transport's userData; moving the unique_ptr into m_pending keeps
    // that address.
    auto pending = std::make_unique<sPending>();
    pending->owner = this;
    pending->record.kind = kind;
    pending->completion = completion;
    pending->userData = userData;
    std::vector<Engine::sHttpFormField> fields;
    fields.reserve(params.size());
    for (const auto& [name, param] : params) {
        // Kind 1 becomes a binary part with the bytes and their count; every other kind becomes a
        // text field. Names point into params, which stays alive through postForm.
        if (param.kind == 1)
            fields.push_back({name.c_str(), reinterpret_cast<const char*>(param.data.data()), true,
                              param.data.size()});
        else
            fields.push_back({name.c_str(), param.text.c_str()});
    }
    // Bytes of an empty binary part still need a pointer that is not null.
    static const char noBytes = 0;
    for (Engine::sHttpFormField& field : fields) {
        if (field.m_value == nullptr)
            field.m_value = &noBytes;
    }
    // A refused post is kept too, so its completion runs at the next update with an empty body,
    // never inside sendRequest.
    pending->refused = !m_transport->postForm(url.c_str(), kind, onReply, pending.get(), fields);
    m_pending.add(std::move(pending));
}

void cHttpNetworkService::update()
{
    if (m_pending.empty())
        return;
    // Refused requests complete first, then the transport may deliver replies through onReply.
    m_pending.completeRefused([this](sPending* pending) {
        std::vector<uint8_t> empty;
        complete(pending, empty);
    });
    m_transport->update();
}

void cHttpNetworkService::onReply(Engine::sHttpRequest*, std::vector<uint8_t>* body, void* userData)
{
    // The transport belongs to the registry, so the registry is alive here.
    auto* pending = static_cast<sPending*>(userData);
    std::vector<uint8_t> empty;
    // A null body is handed on as an empty one.
    pending->owner->complete(pending, body != nullptr ? *body : empty);
}

void cHttpNetworkService::complete(sPending* pending, std::vector<uint8_t>& body)
{
    // A record already taken answers null, so each completion runs at most once; the record is
    // deleted after its completion returns.
    const std::unique_ptr<sPending> taken = m_pending.take(pending);
    if (taken == nullptr)
        return;
    if (taken->completion != nullptr)
        taken->completion(&taken->record, &body, taken->userData);
}

std::string networkServerAddress(const char* key)
{
    std::string base;
    if (Engine::iSettings* settings = Engine::iSettings::instance())
        settings->getString("network", key, base);
    return trimmedBase(base);
}

std::string backupServerAddress()
{
    return networkServerAddress("backup_server");
}

void createNetworkServiceIfConfigured()
{
    // A second call keeps the first registry.
    if (g_httpNetworkService != nullptr)
        return;
    const std::string base = backupServerAddress();
    // Either address suffices; with only a tournament server, base is empty and no backup client
    // is registered.
    if (base.empty() && tournamentServerAddress().empty())
        return;
    g_httpNetworkService = new cHttpNetworkService(base);
    registerTournamentComponents(*g_httpNetworkService);
    iNetworkService::setInstance(g_httpNetworkService);
}

void deleteNetworkService()
{
    // The base destructor also clears the instance pointer, which points at this registry.
    delete g_httpNetworkService;
    g_httpNetworkService = nullptr;
}
