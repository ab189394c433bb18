// The registry of named network components (the profile backup, the friends'
// progress exchange), reached through one instance pointer that nothing sets
// in this game. Every caller checks the pointer and the component it asks for
// and does nothing while either is missing, so the backup after a better
// mission score rests.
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

using tRequestParams = std::map<std::string, sRequestParam>;

// What a completed request hands back: the kind it was sent with first.
struct sNetworkRequest {
    int32_t kind = 0;
};

using tRequestCompletion = void (*)(const sNetworkRequest* request, std::vector<uint8_t>* body,
                                    void* userData);

class iNetworkComponent
{
  public:
    virtual ~iNetworkComponent() = default;
};

class iNetworkService
{
  public:
    virtual ~iNetworkService() = default;

    // The component registered under that name, or null; the registry keeps it.
    virtual iNetworkComponent* getComponent(const std::string& name) = 0;
    // Carries the request to the web service; the completion runs once, later,
    // on the main thread.
    virtual void sendRequest(const std::string& url, int32_t kind, tRequestCompletion completion,
                             void* userData, tRequestParams params) = 0;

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

inline constexpr const char* profileBackupServiceName = "profileBackupService";
