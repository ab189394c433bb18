// The game's network registry over HTTP, made at start only when the user setting
// "backup_server" or "tournament_server" (section "network" of sys/settings.xml)
// is set. It owns one HTTP transport, polled by the frame, and its components:
//   "profileBackupService"  with a backup server: the profile backup client,
//                           saving to <backup_server>/save_profile;
//   "tournament", "tournamentLogin"
//                           with a tournament server: the tournament service
//                           and its login (tournament/HttpTournamentComponent.h).
// A request is a multipart/form-data POST to its URL with one part per parameter in
// name order: text parameters as plain fields, byte parameters as file parts
// (application/octet-stream, the file name is the parameter's name). The reply
// body goes to the request's completion function; a failed request (refused, no
// network, an error status, a time-out, a reply over the size cap) completes once
// with an empty body.
#pragma once

#include "friends/NetworkService.h"
#include "friends/PendingRequests.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class iHttpTransport;
struct sHttpRequest;
struct sHttpTransportOptions;
} // namespace Engine

// Replies larger than this are refused by the transport.
inline constexpr size_t kMaxNetworkServiceReplyBytes = 256 * 1024;
inline constexpr const char* profileBackupSavePath = "/save_profile";

class cHttpNetworkService final : public iNetworkService
{
  public:
    // base: the backup server's address, trailing slashes ignored; empty, no
    // backup client.
    explicit cHttpNetworkService(const std::string& base);
    cHttpNetworkService(const std::string& base, const Engine::sHttpTransportOptions& options);
    ~cHttpNetworkService() override;

    iNetworkComponent* getComponent(const std::string& name) override;
    void sendRequest(const std::string& url, int32_t kind, tRequestCompletion completion,
                     void* userData, tRequestParams params) override;
    void update() override;

    // Adds or replaces a component; the registry owns it.
    void registerComponent(const std::string& name, std::unique_ptr<iNetworkComponent> component);
    bool hasPendingRequests() const { return !m_pending.empty(); }

  private:
    struct sPending {
        cHttpNetworkService* owner = nullptr;
        sNetworkRequest record;
        tRequestCompletion completion = nullptr;
        void* userData = nullptr;
        // The transport would not take it; it completes at the next update.
        bool refused = false;
    };
    static void onReply(Engine::sHttpRequest* request, std::vector<uint8_t>* body, void* userData);
    void complete(sPending* pending, std::vector<uint8_t>& body);

    // Declared before the transport, so that the transport, deleted first,
    // completes nothing into deleted components.
    std::map<std::string, std::unique_ptr<iNetworkComponent>> m_components;
    cPendingRequests<sPending> m_pending;
    std::unique_ptr<Engine::iHttpTransport> m_transport;
};

// The address of that entry of the settings' section "network", without
// trailing slashes; empty when unset.
std::string networkServerAddress(const char* key);
// The backup server's address from the settings, without trailing slashes; empty
// when unset.
std::string backupServerAddress();
// Makes the registry and sets it as the instance when "backup_server" or
// "tournament_server" is set; nothing otherwise.
void createNetworkServiceIfConfigured();
// Deletes the registry made above and clears the instance.
void deleteNetworkService();
