// The registry of named network components (the profile backup, the friends'
// progress exchange), reached through one instance pointer. The game creates one,
// an HTTP registry (HttpNetworkService.h), only when the setting "backup_server"
// is set; every caller checks the pointer and the component it asks for and does
// nothing while either is missing.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// One parameter of a request: text (kind 0) or bytes (kind 1).
struct sRequestParam {
    int32_t kind = 0;
    std::string text;
    std::vector<uint8_t> data;
};

// Ordered by name: a request's parameters travel in this order.
using tRequestParams = std::map<std::string, sRequestParam>;

// What a completed request hands back: the kind it was sent with first.
struct sNetworkRequest {
    int32_t kind = 0;
};

// Called once per request, on the main thread, with the reply body (empty when
// the request failed).
using tRequestCompletion = void (*)(const sNetworkRequest* request, std::vector<uint8_t>* body,
                                    void* userData);

class iNetworkComponent
{
  public:
    virtual ~iNetworkComponent() = default;
};

// The friends' progress exchange of the tournaments.
class iTournamentComponent : public iNetworkComponent
{
  public:
    // Reports the player's progress (the game-state integer "main_mission_opened").
    virtual void sendProgress(const std::string& key, const std::string& playerUid,
                              int32_t progress) = 0;
    // Asks for the progress of these friends.
    virtual void requestProgress(const std::string& key, std::vector<std::string> friendUids) = 0;
};

class iNetworkService
{
  public:
    virtual ~iNetworkService()
    {
        if (slot() == this)
            slot() = nullptr;
    }

    // The component registered under that name, or null; the registry keeps it.
    virtual iNetworkComponent* getComponent(const std::string& name) = 0;
    // Carries the request to the web service; the completion runs once, later,
    // on the main thread.
    virtual void sendRequest(const std::string& url, int32_t kind, tRequestCompletion completion,
                             void* userData, tRequestParams params) = 0;
    // The frame's poll.
    virtual void update() {}

    static iNetworkService* instance() { return slot(); }
    // Not owned; null removes it.
    static void setInstance(iNetworkService* service) { slot() = service; }

  private:
    static iNetworkService*& slot()
    {
        static iNetworkService* service = nullptr;
        return service;
    }
};

inline constexpr const char* profileBackupServiceKey = "profileBackupService";
inline constexpr const char* tournamentServiceKey = "tournament";
