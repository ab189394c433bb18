// The profile backup service's client, a component of the network registry
// ("profileBackupService"): sends a saved profile with the player's label and
// score, and announces every reply of the service on its signals. The wire form
// (a multipart POST of the parameters, JSON replies) is the registry's; see
// HttpNetworkService.h and the README's network section.
#pragma once

#include "Signal.h"
#include "friends/NetworkService.h"

#include <cstdint>
#include <string>
#include <vector>

namespace diz
{
class iSavedProfile;
}

namespace Engine
{
class cJsonValue;
}

enum eBackupRequest : int32_t {
    kListSavedProfiles = 0,
    kLoadSavedProfile = 1,
    kSaveProfile = 2,
};

struct sSavedProfileInfo {
    std::u16string name;
    std::string updated;
    std::string created;
    std::string profileId;
    int32_t score = 0;
};

class cProfileBackupClient : public iNetworkComponent
{
  public:
    // url: where saves go; set by whoever makes the component.
    explicit cProfileBackupClient(std::string url = {});

    // Sends the profile through the registry: app_id, human_name (UTF-8),
    // profile_data (the compressed blob), profile_hash and score. Nothing without
    // a registry or when the blob could not be made.
    virtual void saveProfile(const std::u16string& humanName, int32_t score,
                             const diz::iSavedProfile& profile);

    // The registry's completion function; userData is the client.
    static void onResponse(const sNetworkRequest* request, std::vector<uint8_t>* body,
                           void* userData);
    // Reads a reply to a request of that kind and announces it. An empty or
    // non-JSON body, and an object whose "errorCode" is a number within the int32
    // range (its whole part is the code), announce m_onBackupError. Any other
    // "errorCode" (a text, a number out of range) is no error. A reply of the
    // wrong shape for its kind (a list that is no array, a load reply without
    // its hash and data, a save reply without its id) announces nothing.
    void handleResponse(int32_t kind, const std::vector<uint8_t>& body);

    const std::string& getUrl() const { return m_url; }

    Engine::cSignal<const std::vector<sSavedProfileInfo>&> m_onProfilesListed;
    // The reply's root object, valid during the call.
    Engine::cSignal<const Engine::cJsonValue&> m_onProfileLoaded;
    Engine::cSignal<int32_t> m_onProfileSaved;
    // (request kind, error code, message).
    Engine::cSignal<int32_t, int32_t, const std::string&> m_onBackupError;

  private:
    void reportError(int32_t kind, int32_t code, const std::string& message);
    void dispatchResponse(int32_t kind, const Engine::cJsonValue& root);

    std::string m_url;
};
