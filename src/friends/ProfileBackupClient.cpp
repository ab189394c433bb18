// The profile backup service's client (see ProfileBackupClient.h).
#include "friends/ProfileBackupClient.h"

#include "Platform.h"
#include "TextConversions.h"
#include "friends/SavedProfile.h"
#include "net/JsonResponse.h"

#include <optional>
#include <utility>

namespace
{

// The printable start of a short reply, for the log.
constexpr size_t kLoggedReplyBytes = 800;

// The code of an "errorCode" member: a number whose whole part fits an int32 (a
// fraction is dropped). Anything else (a text, or a number out of that range)
// is no error code, and the reply is read as the request's own reply.
std::optional<int32_t> errorCodeOf(const Engine::cJsonValue& value)
{
    // An integer member is taken as it is; only a non-integer number goes through the range test
    // below.
    if (value.isInt())
        return value.getInt();
    if (!value.isNumber())
        return std::nullopt;
    const double code = value.getDouble();
    // Written as a negated conjunction so that NaN, for which both comparisons are false, is
    // refused too; 2147483647.9 passes and truncates toward zero to 2147483647, and -2147483648.7
    // to -2147483648.
    if (!(code > -2147483649.0 && code < 2147483648.0))
        return std::nullopt;
    return static_cast<int32_t>(code);
}

// All five members are checked before any is assigned, so a refused entry leaves info untouched;
// the integer profile id is kept as decimal text.
bool readSavedProfileInfo(const Engine::cJsonValue& entry, sSavedProfileInfo& info)
{
    if (!entry["human_name"].isString() || !entry["updated"].isString() ||
        !entry["created"].isString() || !entry["profile_id"].isInt() || !entry["score"].isInt())
        return false;
    info.name = utf8ToWide(entry["human_name"].getString());
    info.updated = entry["updated"].getString();
    info.created = entry["created"].getString();
    info.profileId = std::to_string(entry["profile_id"].getInt());
    info.score = entry["score"].getInt();
    return true;
}

} // namespace

cProfileBackupClient::cProfileBackupClient(std::string url) : m_url(std::move(url)) {}

void cProfileBackupClient::saveProfile(const std::u16string& humanName, int32_t score,
                                       const diz::iSavedProfile& profile)
{
    // Without a registry nothing is sent and no signal is ever announced for this save.
    iNetworkService* service = iNetworkService::instance();
    if (service == nullptr)
        return;
    sSavedProfileData data = profile.getData();
    // An empty hash is how getData reports a blob that could not be compressed.
    if (data.hash.empty()) {
        Engine::debugPrint("Profile backup: no blob; nothing is sent");
        return;
    }
    tRequestParams params;
    params["app_id"].text = Engine::getAppId();
    params["human_name"].text = wideToUtf8(humanName);
    params["score"].text = std::to_string(score);
    params["profile_hash"].text = data.hash;
    sRequestParam& blob = params["profile_data"];
    blob.kind = 1;
    blob.data = std::move(data.data);
    // The client itself travels as userData, and onResponse casts it back to reach handleResponse.
    service->sendRequest(m_url, kSaveProfile, onResponse, this, std::move(params));
}

void cProfileBackupClient::onResponse(const sNetworkRequest* request, std::vector<uint8_t>* body,
                                      void* userData)
{
    auto* client = static_cast<cProfileBackupClient*>(userData);
    if (client == nullptr || request == nullptr)
        return;
    // A null body is read as an empty one, which handleResponse announces as an error with code 0
    // and "Unknown error".
    client->handleResponse(request->kind, body != nullptr ? *body : std::vector<uint8_t>());
}

void cProfileBackupClient::handleResponse(int32_t kind, const std::vector<uint8_t>& body)
{
    // Only replies under 800 bytes are logged; every byte outside printable ASCII becomes '?', and
    // one of the two tests catches bytes above 0x7e whether char is signed or not.
    if (body.size() < kLoggedReplyBytes) {
        std::string text(body.begin(), body.end());
        for (char& c : text) {
            if (c < 0x20 || c > 0x7e)
                c = '?';
        }
        Engine::debugPrint("cProfileBackupClient reply: %s", text.c_str());
    }
    Engine::cJsonDocument document;
    if (body.empty() || !document.parse(body)) {
        reportError(kind, 0, "Unknown error");
        return;
    }
    const Engine::cJsonValue root = document.root();
    // The error test comes before the kind's own reading, so an object with a valid "errorCode"
    // never reaches dispatchResponse, even when it also holds the members its kind expects.
    if (const std::optional<int32_t> code = errorCodeOf(root["errorCode"])) {
        reportError(kind, *code, root["errorMessage"].getString());
        return;
    }
    dispatchResponse(kind, root);
}

void cProfileBackupClient::reportError(int32_t kind, int32_t code, const std::string& message)
{
    Engine::debugPrint("cProfileBackupClient error: %d (%s), type: %d", code, message.c_str(),
                       kind);
    m_onBackupError.emit(kind, code, message);
}

void cProfileBackupClient::dispatchResponse(int32_t kind, const Engine::cJsonValue& root)
{
    switch (kind) {
    case kListSavedProfiles: {
        if (!root.isArray()) {
            Engine::debugPrint("list of saved profiles response is not an array");
            return;
        }
        std::vector<sSavedProfileInfo> list;
        // A malformed entry is logged and skipped, so the announced list can be shorter than the
        // array, or empty, and is announced all the same.
        for (size_t i = 0; i < root.size(); ++i) {
            sSavedProfileInfo info;
            if (readSavedProfileInfo(root.at(i), info))
                list.push_back(std::move(info));
            else
                Engine::debugPrint("invalid json description of saved profile");
        }
        m_onProfilesListed.emit(list);
        return;
    }
    case kLoadSavedProfile:
        // Only the presence of both strings is checked here; the root is passed on whole for the
        // listener to read.
        if (root["profile_hash"].isString() && root["profile_data"].isString())
            m_onProfileLoaded.emit(root);
        else
            Engine::debugPrint("saved profile response without profile_hash and profile_data");
        return;
    case kSaveProfile:
        if (root["profile_id"].isInt())
            m_onProfileSaved.emit(root["profile_id"].getInt());
        else
            Engine::debugPrint("save profile response without profile_id");
        return;
    // A kind outside the three requests is logged and announces nothing.
    default:
        Engine::debugPrint("unknown response for cProfileBackupClient");
    }
}
