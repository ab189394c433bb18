// The saved-profile blob and the profile backup over the network registry: the
// blob's records (compared through a round trip, zlib's bytes differ between
// versions), relative names, a missing file, and a loopback backup server that
// checks the multipart fields, the SHA-1 of profile_data and the files inside it;
// every reply of the service announced on the client's signals.
#include "support/WaitUntil.h"
#include "support/logic/SettingsTestSupport.h"
#include "support/net/FormParts.h"
#include "support/net/LoopbackServer.h"
#include "support/platform/ScopedEnv.h"

#include "Platform.h"
#include "friends/HttpNetworkService.h"
#include "friends/ProfileBackupClient.h"
#include "friends/SavedProfile.h"
#include "logic/Settings.h"
#include "net/DataCodec.h"
#include "net/IHttpTransport.h"
#include "net/JsonResponse.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Multipart parts come back as strings; this copies the bytes so that sha1Hex and inflateZlib can
// take them.
std::vector<uint8_t> backupBytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// The records of a raw blob: (name, data) in order; false when the bytes do
// not split into whole records after the version byte 1.
bool readRecords(const std::vector<uint8_t>& raw,
                 std::vector<std::pair<std::string, std::string>>& records)
{
    // Layout: version byte 1, then for each file a 4-byte little-endian name length, the name, a
    // 4-byte little-endian data length and the data. {1, 1,0,0,0,'a', 2,0,0,0,'x','y'} reads as
    // ("a", "xy").
    if (raw.empty() || raw[0] != 1)
        return false;
    size_t at = 1;
    const auto length = [&raw, &at](uint32_t& out) {
        if (raw.size() - at < 4)
            return false;
        // The top byte is widened to uint32_t before the 24-bit shift, so a byte at or above 0x80
        // cannot reach the sign bit of a promoted int.
        out = raw[at] | raw[at + 1] << 8 | raw[at + 2] << 16 | uint32_t(raw[at + 3]) << 24;
        at += 4;
        // The check compares against the bytes that remain. Since at never passes raw.size(), the
        // subtraction cannot wrap.
        return raw.size() - at >= out;
    };
    // The loop succeeds only when the last record ends exactly at the end. A truncated tail
    // returns false, with the earlier records already pushed.
    while (at < raw.size()) {
        uint32_t n = 0;
        if (!length(n))
            return false;
        std::string name(raw.begin() + long(at), raw.begin() + long(at + n));
        at += n;
        uint32_t m = 0;
        if (!length(m))
            return false;
        records.emplace_back(name, std::string(raw.begin() + long(at), raw.begin() + long(at + m)));
        at += m;
    }
    return true;
}

using zdtest::readForm;
using zdtest::sFormParts;

// One vector per client signal; count sums them, so a test can demand exactly one announcement of
// any kind.
struct sBackupHeard {
    std::vector<int32_t> saved;
    std::vector<std::vector<sSavedProfileInfo>> listed;
    std::vector<std::string> loaded;
    struct sError {
        int32_t kind;
        int32_t code;
        std::string message;
    };
    std::vector<sError> errors;

    void onSaved(int32_t id) { saved.push_back(id); }
    void onListed(const std::vector<sSavedProfileInfo>& list) { listed.push_back(list); }
    void onLoaded(const Engine::cJsonValue& root)
    {
        // A loaded profile is recorded by its profile_hash string alone.
        loaded.push_back(root["profile_hash"].getString());
    }
    void onError(int32_t kind, int32_t code, const std::string& message)
    {
        errors.push_back({kind, code, message});
    }
    size_t count() const { return saved.size() + listed.size() + loaded.size() + errors.size(); }
};

class ProfileBackupClientTest : public ::testing::Test
{
  protected:
    // The two profile files are written before world.start, and the settings are loaded from
    // sys/settings.xml for the registry test.
    void SetUp() override
    {
        env.set("ZIRUDORAVE_NETWORK", "on");
        world.writeUser("profiles/ada.xml", "<profile stars=\"5\"/>");
        world.writeUser("profiles/ada_event_storage.xml", "<events><e id=\"1\"/></events>");
        world.start();
        settings = std::make_unique<Engine::cSettings>("sys/settings.xml");
    }
    void TearDown() override
    {
        // deleteNetworkService removes a registry made by createNetworkServiceIfConfigured. The
        // instance is cleared before the owned service is reset, so it never points at a freed
        // service.
        deleteNetworkService();
        iNetworkService::setInstance(nullptr);
        service.reset();
        settings.reset();
    }

    // A registry on the server's address, set as the instance, its client heard.
    cProfileBackupClient& makeService(const std::string& base)
    {
        // The client is found under profileBackupServiceKey, and each of its four signals is
        // connected to heard.
        service = std::make_unique<cHttpNetworkService>(base);
        iNetworkService::setInstance(service.get());
        auto* client =
            dynamic_cast<cProfileBackupClient*>(service->getComponent(profileBackupServiceKey));
        EXPECT_NE(client, nullptr);
        client->m_onProfileSaved.connect(&heard, &sBackupHeard::onSaved);
        client->m_onProfilesListed.connect(&heard, &sBackupHeard::onListed);
        client->m_onProfileLoaded.connect(&heard, &sBackupHeard::onLoaded);
        client->m_onBackupError.connect(&heard, &sBackupHeard::onError);
        return *client;
    }
    bool settled()
    {
        // The client's requests are pumped through service->update until none is pending; the
        // result is false if waitUntil gives up first.
        return zdtest::waitUntil([&] {
            if (!service->hasPendingRequests())
                return true;
            service->update();
            return !service->hasPendingRequests();
        });
    }

    cScopedEnv env;
    settingsTest::cWorld world;
    std::unique_ptr<Engine::cSettings> settings;
    std::unique_ptr<cHttpNetworkService> service;
    sBackupHeard heard;
};

TEST_F(ProfileBackupClientTest, TheBlobHoldsEachFilesRecordAndItsHashIsOverTheCompressedBytes)
{
    world.writeUser("a", "xy");
    world.start();
    struct sBlobCase {
        std::vector<std::string> paths;
        std::vector<uint8_t> raw;
        bool valid;
    };
    // Each file gives one record. An empty list gives just the version byte. The third path is
    // never reached, because the copy stops at "missing". The blob is compared after inflating it,
    // and the hash is checked as the SHA-1 of the compressed bytes, in 40 lowercase hex digits.
    const std::vector<sBlobCase> cases = {
        {{"a"}, {0x01, 0x01, 0x00, 0x00, 0x00, 'a', 0x02, 0x00, 0x00, 0x00, 'x', 'y'}, true},
        {{}, {0x01}, true},
        // The second file is missing: the copy stops there and is invalid.
        {{"a", "missing", "a"},
         {0x01, 0x01, 0x00, 0x00, 0x00, 'a', 0x02, 0x00, 0x00, 0x00, 'x', 'y'},
         false},
    };
    for (const sBlobCase& c : cases) {
        const diz::cSavedProfile profile(c.paths);
        EXPECT_EQ(profile.isValid(), c.valid);
        EXPECT_EQ(profile.rawBlob(), c.raw);
        const sSavedProfileData data = profile.getData();
        std::vector<uint8_t> unpacked;
        ASSERT_TRUE(Engine::inflateZlib(data.data.data(), data.data.size(), unpacked, 1 << 20));
        EXPECT_EQ(unpacked, c.raw);
        EXPECT_EQ(data.hash, Engine::sha1Hex(data.data.data(), data.data.size()));
        EXPECT_EQ(data.hash.size(), 40u);
        EXPECT_EQ(data.hash.find_first_not_of("0123456789abcdef"), std::string::npos);
    }
}

TEST_F(ProfileBackupClientTest, NamesNeverCarryAnAbsolutePath)
{
    env.set("ZIRUDORAVE_USER_DIR", "/home/ada/.zd");
    // A relative name stays as it is, and the user-data folder prefix is stripped. Any other
    // absolute path is cut down to its file name.
    EXPECT_EQ(diz::savedFileName("profiles/ada.xml"), "profiles/ada.xml");
    EXPECT_EQ(diz::savedFileName(Engine::platform::userDataFolder() + "/profiles/ada.xml"),
              "profiles/ada.xml");
    EXPECT_EQ(diz::savedFileName("/etc/elsewhere/ada.xml"), "ada.xml");
}

TEST_F(ProfileBackupClientTest, TheServerGetsTheFieldsTheHashedBlobAndTheFilesInside)
{
    // Every request gets status 200 with profile_id 7. The client's URL is the base followed by
    // save_profile.
    zdtest::cLoopbackServer server(zdtest::answering(200, R"({"profile_id": 7})"));
    ASSERT_TRUE(server.running());
    cProfileBackupClient& client = makeService(server.url("/"));
    EXPECT_EQ(client.getUrl(), server.url("/save_profile"));
    const diz::cSavedProfile profile({"profiles/ada.xml", "profiles/ada_event_storage.xml"});
    ASSERT_TRUE(profile.isValid());
    // The UTF-16 name goes out as UTF-8: each é becomes the bytes C3 A9, as the human_name check
    // shows.
    client.saveProfile(u"Forest edge 3 \u00e9t\u00e9", 4321, profile);
    ASSERT_TRUE(settled());

    ASSERT_EQ(server.requests().size(), 1u);
    const std::string request = server.requests()[0];
    EXPECT_EQ(request.rfind("POST /save_profile ", 0), 0u) << request.substr(0, 200);
    const sFormParts form = readForm(request);
    EXPECT_EQ(form.order, (std::vector<std::string>{"app_id", "human_name", "profile_data",
                                                    "profile_hash", "score"}));
    EXPECT_EQ(form.parts.at("app_id").second, Engine::getAppId());
    EXPECT_EQ(form.parts.at("human_name").second, "Forest edge 3 \xC3\xA9t\xC3\xA9");
    EXPECT_EQ(form.parts.at("score").second, "4321");
    const auto& [blobHeaders, blob] = form.parts.at("profile_data");
    EXPECT_NE(blobHeaders.find("Content-Type: application/octet-stream"), std::string::npos);
    const std::vector<uint8_t> blobBytes = backupBytes(blob);
    // The hash field is the SHA-1 of the compressed blob exactly as it was sent.
    EXPECT_EQ(form.parts.at("profile_hash").second,
              Engine::sha1Hex(blobBytes.data(), blobBytes.size()));
    std::vector<uint8_t> raw;
    ASSERT_TRUE(Engine::inflateZlib(blobBytes.data(), blobBytes.size(), raw, 1 << 20));
    std::vector<std::pair<std::string, std::string>> records;
    ASSERT_TRUE(readRecords(raw, records));
    EXPECT_EQ(records, (std::vector<std::pair<std::string, std::string>>{
                           {"profiles/ada.xml", "<profile stars=\"5\"/>"},
                           {"profiles/ada_event_storage.xml", "<events><e id=\"1\"/></events>"}}));
    // The reply's profile_id reaches m_onProfileSaved, and nothing else is announced.
    EXPECT_EQ(heard.saved, std::vector<int32_t>{7});
    EXPECT_EQ(heard.count(), 1u);
}

// One reply to a request of the given kind: the status and body the server answers with, and the
// single announcement it must give.
struct sBackupReplyCase {
    const char* name;
    int32_t kind;
    int status;
    const char* body;
    // What is heard: "saved N", "listed N", "loaded HASH", "error KIND CODE MESSAGE",
    // or "" for nothing at all.
    const char* heard;
};

class ProfileBackupReplyTest : public ProfileBackupClientTest,
                               public ::testing::WithParamInterface<sBackupReplyCase>
{
};

TEST_P(ProfileBackupReplyTest, EachReplyIsAnnouncedOnceOnItsSignal)
{
    const sBackupReplyCase& c = GetParam();
    zdtest::cLoopbackServer server(zdtest::answering(c.status, c.body));
    ASSERT_TRUE(server.running());
    cProfileBackupClient& client = makeService(server.url(""));
    // The request goes straight to the service with the case's kind, and
    // cProfileBackupClient::onResponse as completion with the client as context, bypassing the
    // client's save, list and load methods.
    service->sendRequest(client.getUrl(), c.kind, cProfileBackupClient::onResponse, &client, {});
    ASSERT_TRUE(settled());
    // At most one announcement; the chain below turns whichever one came into the case's text.
    ASSERT_LE(heard.count(), 1u);
    std::string text;
    if (heard.count() == 0)
        text = "";
    else if (!heard.saved.empty())
        text = "saved " + std::to_string(heard.saved[0]);
    else if (!heard.listed.empty())
        text = "listed " + std::to_string(heard.listed[0].size());
    else if (!heard.loaded.empty())
        text = "loaded " + heard.loaded[0];
    else
        text = "error " + std::to_string(heard.errors[0].kind) + " " +
               std::to_string(heard.errors[0].code) + " " + heard.errors[0].message;
    EXPECT_EQ(text, c.heard);
}

// Examples: errorCode counts only as a JSON number that fits an int, and 3.75 gives 3; "3",
// 2147483648 and 1e300 do not count, so profile_id is read instead. A non-string errorMessage
// leaves the message empty. An empty body, non-JSON or status 500 gives code 0 with "Unknown
// error". An incomplete list entry is skipped.
INSTANTIATE_TEST_SUITE_P(
    Replies, ProfileBackupReplyTest,
    ::testing::Values(
        sBackupReplyCase{"Saved", kSaveProfile, 200, R"({"profile_id": 7})", "saved 7"},
        sBackupReplyCase{"ErrorCode", kSaveProfile, 200, R"({"errorCode": 3})", "error 2 3 "},
        sBackupReplyCase{"ErrorWithMessage", kSaveProfile, 200,
                         R"({"errorCode": 3, "errorMessage": "full"})", "error 2 3 full"},
        // Only a number is an error code; the whole part of a fraction is the code.
        sBackupReplyCase{"ErrorCodeText", kSaveProfile, 200,
                         R"({"errorCode": "3", "profile_id": 5})", "saved 5"},
        sBackupReplyCase{"ErrorCodeFraction", kSaveProfile, 200, R"({"errorCode": 3.75})",
                         "error 2 3 "},
        sBackupReplyCase{"ErrorCodeLowest", kListSavedProfiles, 200,
                         R"({"errorCode": -2147483648, "errorMessage": 7})",
                         "error 0 -2147483648 "},
        // A number no int holds is no error code either.
        sBackupReplyCase{"ErrorCodeHuge", kSaveProfile, 200, R"({"errorCode": 1e300})", ""},
        sBackupReplyCase{"ErrorCodeHugeSaved", kSaveProfile, 200,
                         R"({"errorCode": 1e300, "profile_id": 5})", "saved 5"},
        sBackupReplyCase{"ErrorCodeJustPastTheTop", kSaveProfile, 200,
                         R"({"errorCode": 2147483648, "profile_id": 6})", "saved 6"},
        sBackupReplyCase{"ErrorCodeFarBelow", kLoadSavedProfile, 200,
                         R"({"errorCode": -3e9, "profile_hash": "h2", "profile_data": "d"})",
                         "loaded h2"},
        sBackupReplyCase{"EmptyBody", kSaveProfile, 200, "", "error 2 0 Unknown error"},
        sBackupReplyCase{"NotJson", kSaveProfile, 200, "<html/>", "error 2 0 Unknown error"},
        sBackupReplyCase{"Status500", kSaveProfile, 500, R"({"profile_id": 7})",
                         "error 2 0 Unknown error"},
        // A reply of the wrong shape for its request announces nothing.
        sBackupReplyCase{"NoProfileId", kSaveProfile, 200, R"({"id": 7})", ""},
        sBackupReplyCase{"SavedAsAnArray", kSaveProfile, 200, R"([{"profile_id": 7}])", ""},
        sBackupReplyCase{"ListOneGoodOneIncomplete", kListSavedProfiles, 200,
                         R"([{"human_name": "Ada", "updated": "u", "created": "c",
                             "profile_id": 4, "score": 10}, {"human_name": "Bo"}])",
                         "listed 1"},
        sBackupReplyCase{"ListEmpty", kListSavedProfiles, 200, "[]", "listed 0"},
        sBackupReplyCase{"ListNotArray", kListSavedProfiles, 200, "{}", ""},
        sBackupReplyCase{"Load", kLoadSavedProfile, 200,
                         R"({"profile_hash": "h1", "profile_data": "d"})", "loaded h1"},
        sBackupReplyCase{"LoadWithoutData", kLoadSavedProfile, 200, R"({"profile_hash": "h1"})",
                         ""},
        sBackupReplyCase{"LoadWithoutHash", kLoadSavedProfile, 200, R"({"profile_data": "d"})",
                         ""}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(ProfileBackupClientTest, ARefusedRequestCompletesOnceAtTheNextUpdateWithNothing)
{
    // The ftp URL cannot be sent. Nothing is announced at the call, the first update announces one
    // "Unknown error", and a second update adds nothing.
    cProfileBackupClient& client = makeService("ftp://127.0.0.1:9");
    client.saveProfile(u"x", 1, diz::cSavedProfile({"profiles/ada.xml"}));
    EXPECT_EQ(heard.count(), 0u);
    service->update();
    ASSERT_EQ(heard.errors.size(), 1u);
    EXPECT_EQ(heard.errors[0].message, "Unknown error");
    service->update();
    EXPECT_EQ(heard.count(), 1u);
}

TEST_F(ProfileBackupClientTest, TheRegistryExistsOnlyWithABackupServer)
{
    // With no backup_server setting no registry is made. With one, the client's URL is that base
    // followed by save_profile, and the registry offers no tournament component.
    createNetworkServiceIfConfigured();
    EXPECT_EQ(iNetworkService::instance(), nullptr);
    settings->setString("network", "backup_server", "http://127.0.0.1:9/b/");
    createNetworkServiceIfConfigured();
    iNetworkService* made = iNetworkService::instance();
    ASSERT_NE(made, nullptr);
    auto* client = dynamic_cast<cProfileBackupClient*>(made->getComponent(profileBackupServiceKey));
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->getUrl(), "http://127.0.0.1:9/b/save_profile");
    EXPECT_EQ(made->getComponent(tournamentServiceKey), nullptr);
    deleteNetworkService();
    EXPECT_EQ(iNetworkService::instance(), nullptr);
}

} // namespace
