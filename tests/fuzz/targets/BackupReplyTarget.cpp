// Fuzz target: the profile backup service's replies, read for each request kind
// (list, load, save, and one the client does not know). Whatever the bytes, a
// reply announces at most one signal, and only the one of its kind: an empty or
// broken body is the error 0 "Unknown error", an "errorCode" holding an int is
// that error, a text or a number no int holds is no error code at all; a listed
// profile has the integer id the service gave it.
#include "fuzz/FuzzTarget.h"

#include "friends/ProfileBackupClient.h"
#include "net/JsonResponse.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace
{

struct sBackupProbe {
    int listed = 0;
    int loaded = 0;
    int saved = 0;
    int errors = 0;
    int32_t errorKind = -1;
    int32_t errorCode = 0;
    std::string errorMessage;
    bool badEntry = false;

    void onListed(const std::vector<sSavedProfileInfo>& list)
    {
        ++listed;
        for (const sSavedProfileInfo& info : list) {
            int32_t id = 0;
            const char* end = info.profileId.data() + info.profileId.size();
            const auto read = std::from_chars(info.profileId.data(), end, id);
            badEntry = badEntry || info.profileId.empty() || read.ec != std::errc() ||
                       read.ptr != end || std::to_string(id) != info.profileId;
        }
    }
    void onLoaded(const Engine::cJsonValue& root)
    {
        ++loaded;
        badEntry = badEntry || !root.hasMember("profile_hash") || !root.hasMember("profile_data");
    }
    void onSaved(int32_t) { ++saved; }
    void onError(int32_t kind, int32_t code, const std::string& message)
    {
        ++errors;
        errorKind = kind;
        errorCode = code;
        errorMessage = message;
    }
    int count() const { return listed + loaded + saved + errors; }
};

int fuzzBackupReply(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> body(data, data + size);
    Engine::cJsonDocument document;
    const bool parsed = !body.empty() && document.parse(body);
    const Engine::cJsonValue code = parsed ? document.root()["errorCode"] : Engine::cJsonValue();

    for (int32_t kind = kListSavedProfiles; kind <= kSaveProfile + 1; ++kind) {
        cProfileBackupClient client;
        sBackupProbe probe;
        client.m_onProfilesListed.connect(&probe, &sBackupProbe::onListed);
        client.m_onProfileLoaded.connect(&probe, &sBackupProbe::onLoaded);
        client.m_onProfileSaved.connect(&probe, &sBackupProbe::onSaved);
        client.m_onBackupError.connect(&probe, &sBackupProbe::onError);
        client.handleResponse(kind, body);

        if (probe.count() > 1)
            fuzz::fail("a reply was announced more than once");
        else if (probe.errors == 1 && probe.errorKind != kind)
            fuzz::fail("an error was announced with another request kind");
        else if ((probe.listed != 0 && kind != kListSavedProfiles) ||
                 (probe.loaded != 0 && kind != kLoadSavedProfile) ||
                 (probe.saved != 0 && kind != kSaveProfile))
            fuzz::fail("a reply was announced on another kind's signal");
        else if (!parsed && (probe.errors != 1 || probe.errorCode != 0 ||
                             probe.errorMessage != "Unknown error"))
            fuzz::fail("an empty or broken reply was not the error 0 \"Unknown error\"");
        else if (parsed && code.isInt() && (probe.errors != 1 || probe.errorCode != code.getInt()))
            fuzz::fail("an int error code was not announced as that error");
        else if (parsed && !code.isNumber() && probe.errors != 0)
            fuzz::fail("a reply without a numeric error code was announced as an error");
        else if (parsed && code.isNumber() && std::fabs(code.getDouble()) >= 2147483649.0 &&
                 probe.errors != 0)
            fuzz::fail("an error code no int holds was announced as an error");
        else if (probe.badEntry)
            fuzz::fail("a listed profile's id or a loaded profile's members are wrong");
    }
    return 0;
}

} // namespace

ZD_FUZZ_TARGET("backup_reply", fuzzBackupReply)
