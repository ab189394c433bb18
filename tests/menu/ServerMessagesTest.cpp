// Gifts from the message server: the gift list's tokens, and a table of
// replies from a loopback HTTPS server (verified against a test certificate)
// with the currency credited, the dialog and the pop-ups that follow. Without
// a server set, nothing is sent.
#include "support/WaitUntil.h"
#include "support/menu/MenuTestSupport.h"
#include "support/net/LoopbackServer.h"
#include "support/platform/ScopedEnv.h"

#include "Profile.h"
#include "common/GameModes.h"
#include "events/Notification.h"
#include "logic/Settings.h"
#include "menu/ServerMessages.h"
#include "net/IHttpTransport.h"
#include "system/GameState.h"
#include "system/MainMenu.h"
#include "ui/Dialog.h"

namespace
{

using zdtest::menu::cMenuWorld;
using zdtest::menu::kDt;

struct sListCase {
    const char* name;
    const char* list;
    std::vector<std::pair<char, int>> gifts;
};

class GiftListTest : public ::testing::TestWithParam<sListCase>
{
};

// Gathers each parsed token's kind and amount in parse order and compares the whole vector, so a
// missing, extra or reordered token fails. The cases require tokens split by ';' with empty ones
// skipped, an upper-case M or S kind, and plain decimal digits from 1 to 100000: "100001M", "0M",
// "-3S", "+5S", " 5S", "5s" and "1e3M" all yield nothing.
TEST_P(GiftListTest, OnlyWellFormedTokensInBoundsCount)
{
    std::vector<std::pair<char, int>> got;
    for (const sGiftToken& token : parseGiftList(GetParam().list))
        got.emplace_back(token.kind, token.amount);
    EXPECT_EQ(got, GetParam().gifts);
}

// Each instance takes its case's name as its suffix, so a failure reads as, for example,
// Lists/GiftListTest.OnlyWellFormedTokensInBoundsCount/NotDecimal.
INSTANTIATE_TEST_SUITE_P(
    Lists, GiftListTest,
    ::testing::Values(sListCase{"CoinsAndStars", "100M;5S", {{'M', 100}, {'S', 5}}},
                      sListCase{"NothingUsable", "0M;-3S;7X", {}},
                      sListCase{"OneToken", "25S", {{'S', 25}}},
                      sListCase{"EmptyTokens", ";;5M;", {{'M', 5}}},
                      sListCase{"AtTheBound", "100000M", {{'M', 100000}}},
                      sListCase{"AboveTheBound", "100001M;2147483648S;99999999999M", {}},
                      sListCase{"NotDecimal", "1e3M;+5S; 5S;5s;M", {}}, sListCase{"Empty", "", {}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The status and body the loopback server sends back, whether a gift dialog is expected, and the
// coins and stars expected to be credited on top of the profile's starting amounts.
struct sReplyCase {
    const char* name;
    int status;
    std::string body;
    bool dialog;
    int coins;
    int stars;
};

// With a message present, the dialog opens even when no token is usable ("Huge" has both amounts
// above the bound, so it credits 0 and 0). An unknown field, a gift that is not a string, a
// non-JSON body, an errorCode, status 500, or a body longer than kMaxMessageReplyBytes (its
// message alone is that long) gives no dialog and credits nothing.
const sReplyCase kReplies[] = {
    {"CoinsAndStars", 200, R"({"messages":{"msg":"Happy holidays!","gift":"100M;5S"}})", true, 100,
     5},
    {"NegativeAndUnknown", 200, R"({"messages":{"msg":"Oops","gift":"0M;-3S;7X"}})", true, 0, 0},
    {"StarsOnly", 200, R"({"messages":{"msg":"Stars","gift":"25S"}})", true, 0, 25},
    {"Huge", 200, R"({"messages":{"msg":"Huge","gift":"2147483647M;99999999S"}})", true, 0, 0},
    {"TextWithoutGift", 200, R"({"messages":{"msg":"Hello"}})", true, 0, 0},
    {"NoMessage", 200, R"({"messages":{"gift":"100M"}})", false, 0, 0},
    {"UnknownField", 200, R"({"messages":{"msg":"x","gift":"100M","bonus":"5S"}})", false, 0, 0},
    {"UnknownRootField", 200, R"({"messages":{"msg":"x","gift":"100M"},"extra":1})", false, 0, 0},
    {"GiftNotAString", 200, R"({"messages":{"msg":"x","gift":100}})", false, 0, 0},
    {"NotJson", 200, "<html>100M</html>", false, 0, 0},
    {"ErrorCode", 200, R"({"errorCode":3,"messages":{"msg":"x","gift":"100M"}})", false, 0, 0},
    {"ServerError", 500, R"({"messages":{"msg":"x","gift":"100M"}})", false, 0, 0},
    {"TooLarge", 200,
     R"({"messages":{"msg":")" + std::string(kMaxMessageReplyBytes, 'a') + R"(","gift":"100M"}})",
     false, 0, 0},
};

class ServerMessagesTest : public ::testing::TestWithParam<sReplyCase>
{
  protected:
    // Skips before anything starts if no certificate could be made. The CA bundle variable points
    // the game at the test certificate, so the loopback server passes verification. The menu world
    // starts before the settings and the profile are made, and the profile is loaded into the game
    // state last.
    void SetUp() override
    {
        if (!certificate.valid())
            GTEST_SKIP() << "OpenSSL could not make a test certificate";
        env.set("ZIRUDORAVE_CA_BUNDLE", certificate.pemPath());
        menu.start();
        settings = std::make_unique<Engine::cSettings>("sys/settings.xml");
        new Engine::cProfile("Ada");
        g_gameState->loadProfile();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the menu stops before the settings it read are dropped.
        menu.stop();
        settings.reset();
    }
    // Enters the main menu and polls until its request to the server is over
    // (answered, refused or failed): the reply has then been read, however
    // long the machine took.
    void enterMenu()
    {
        g_gameMode = 1;
        g_mainMenu->startLoading();
        // Steps the loading until prepare reports the menu ready; the server request is awaited
        // only after that.
        while (!g_mainMenu->prepare()) {
        }
        // The menu must be updated for the request to advance, so each poll checks for open
        // requests, steps the menu once only if one is still open, then checks again.
        EXPECT_TRUE(zdtest::waitUntil([] {
            if (Engine::openHttpRequests() == 0)
                return true;
            g_mainMenu->update(kDt);
            return Engine::openHttpRequests() == 0;
        })) << "the server never answered";
        // One more update after no request is open, because the poll can end on its first check
        // without stepping the menu at all.
        g_mainMenu->update(kDt);
    }

    zdtest::cTestCertificate certificate;
    cScopedEnv env;
    cMenuWorld menu;
    std::unique_ptr<Engine::cSettings> settings;
};

TEST_P(ServerMessagesTest, TheReplyDecidesWhatIsCreditedAndAnnounced)
{
    const sReplyCase& reply = GetParam();
    // Every request gets the case's fixed status and body, served under the test certificate that
    // the CA bundle names.
    zdtest::cLoopbackServer server(
        [&reply](const std::string&) {
            zdtest::sLoopbackReply out;
            out.m_status = reply.status;
            out.m_body = reply.body;
            return out;
        },
        &certificate);
    ASSERT_TRUE(server.running());
    // The base URL only; the game adds "get_messages" itself, as the last test shows.
    settings->setString("network", "message_server", server.url(""));
    const int coins = g_gameState->getCoins();
    const int stars = g_gameState->getStars();
    cNotification* notification = g_gameState->getNotification();
    ASSERT_NE(notification, nullptr);
    ASSERT_TRUE(notification->isIdle());
    // The notification is idle, so nothing is queued before the menu is entered.
    const size_t queued = 0;

    enterMenu();
    ASSERT_EQ(server.requests().size(), 1u);
    const std::string request = server.requests().front();
    EXPECT_NE(request.find("POST /get_messages"), std::string::npos) << request;
    // Each field is looked for as a form part named name="field" in the raw request.
    for (const char* field : {"device_id", "app_id", "locale"})
        EXPECT_NE(request.find(std::string("name=\"") + field + "\""), std::string::npos) << field;

    EXPECT_EQ(g_mainMenu->getGiftDialog() != nullptr, reply.dialog);
    EXPECT_EQ(g_gameState->getCoins(), coins + reply.coins);
    EXPECT_EQ(g_gameState->getStars(), stars + reply.stars);
    // Without a dialog nothing more happens, so the pop-up checks apply only to replies that open
    // one.
    if (!reply.dialog)
        return;
    // Credited and saved before the player has read the text.
    EXPECT_EQ(g_gameState->getInt("coins", -1), coins + reply.coins);
    // No pop-up is queued while the gift dialog is still open.
    EXPECT_EQ(notification->getQueueSize(), queued);
    // Asking for back closes the gift dialog on the next menu update, and its pop-ups are queued
    // then.
    setBackRequested(true);
    g_mainMenu->update(kDt);
    EXPECT_EQ(g_mainMenu->getGiftDialog(), nullptr);
    // One pop-up per currency credited: CoinsAndStars queues 1 + 1 = 2, StarsOnly 0 + 1 = 1, and
    // NegativeAndUnknown queues 0.
    const size_t gifts = size_t(reply.coins > 0) + size_t(reply.stars > 0);
    EXPECT_EQ(notification->getQueueSize(), queued + gifts);
    // Coins are announced first.
    if (gifts > 0) {
        // A single notification update makes the first queued pop-up the current one.
        notification->update(kDt);
        EXPECT_EQ(notification->getCurrentId(),
                  reply.coins > 0 ? kCoinsGiftPopup : kStarsGiftPopup);
    }
}

INSTANTIATE_TEST_SUITE_P(Replies, ServerMessagesTest, ::testing::ValuesIn(kReplies),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// A server whose certificate the game does not trust is never read: its gift
// credits nothing and opens no dialog.
TEST_F(ServerMessagesTest, AServerWithAnUntrustedCertificateCreditsNothing)
{
    // A second certificate that the CA bundle does not name, so verification of this server fails.
    zdtest::cTestCertificate stranger;
    ASSERT_TRUE(stranger.valid());
    zdtest::cLoopbackServer server(
        [](const std::string&) {
            zdtest::sLoopbackReply out;
            out.m_status = 200;
            out.m_body = R"({"messages":{"msg":"Free coins","gift":"100M;5S"}})";
            return out;
        },
        &stranger);
    ASSERT_TRUE(server.running());
    settings->setString("network", "message_server", server.url(""));
    const int coins = g_gameState->getCoins();
    const int stars = g_gameState->getStars();
    enterMenu();
    EXPECT_EQ(g_mainMenu->getGiftDialog(), nullptr);
    // The server records no request at all, so the gift body is never sent.
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(g_gameState->getCoins(), coins);
    EXPECT_EQ(g_gameState->getStars(), stars);
}

// No fixture here: no certificate and no CA variable, just the default settings.
TEST(ServerMessagesSettingTest, WithoutAServerNothingIsSent)
{
    cMenuWorld menu;
    menu.start();
    Engine::cSettings settings("sys/settings.xml");
    // With no message server in the settings the URL is empty, and once the menu is prepared it
    // holds no transport.
    EXPECT_EQ(getMessagesUrl(), "");
    g_mainMenu->startLoading();
    while (!g_mainMenu->prepare()) {
    }
    EXPECT_EQ(g_mainMenu->getTransport(), nullptr);
    settings.setString("network", "message_server", "https://example.invalid:8080/");
    // The configured base, trailing slash included, with "get_messages" appended.
    EXPECT_EQ(getMessagesUrl(), "https://example.invalid:8080/get_messages");
    menu.stop();
}

} // namespace
