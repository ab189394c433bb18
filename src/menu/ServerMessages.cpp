// Server messages and gifts (see ServerMessages.h).
#include "menu/ServerMessages.h"

#include "Platform.h"
#include "events/Notification.h"
#include "interfaces/ISettings.h"
#include "net/IHttpTransport.h"
#include "net/JsonResponse.h"
#include "system/GameState.h"

#include <climits>
#include <sstream>

namespace
{

int saturatedSum(int a, int b)
{
    // The sum is taken in long long, which two ints cannot overflow, and is then clamped: INT_MAX
    // - 5 plus 100 gives INT_MAX.
    const long long sum = static_cast<long long>(a) + b;
    return sum > INT_MAX ? INT_MAX : (sum < INT_MIN ? INT_MIN : static_cast<int>(sum));
}

bool readToken(const std::string& token, sGiftToken& out)
{
    // The token needs at least one digit plus the kind letter. With at most nine digits the value
    // stays below 10^9, so amount * 10 never overflows int before the bounds check.
    if (token.size() < 2 || token.size() > 10)
        return false;
    const char kind = token.back();
    if (kind != 'M' && kind != 'S')
        return false;
    int amount = 0;
    for (size_t i = 0; i + 1 < token.size(); ++i) {
        if (token[i] < '0' || token[i] > '9')
            return false;
        amount = amount * 10 + (token[i] - '0');
    }
    // Zero ("0M", "000S") and amounts above kMaxGiftAmount are refused; "100M" gives {'M', 100}.
    if (amount < 1 || amount > kMaxGiftAmount)
        return false;
    out = {kind, amount};
    return true;
}

} // namespace

std::vector<sGiftToken> parseGiftList(const std::string& list)
{
    std::vector<sGiftToken> gifts;
    std::istringstream in(list);
    // Each piece between ';' is read on its own. Empty pieces, as between ";;", are skipped
    // without a warning: "100M;x;5S" gives two gifts and one warning.
    for (std::string token; std::getline(in, token, ';');) {
        sGiftToken gift;
        if (readToken(token, gift))
            gifts.push_back(gift);
        else if (!token.empty())
            Engine::debugPrintString("(WW) Gift token refused: '" + token.substr(0, 32) + "'");
    }
    return gifts;
}

bool readServerMessage(const std::vector<uint8_t>& body, sServerMessage& message)
{
    Engine::cJsonDocument document;
    if (body.empty() || !Engine::parseJsonResponse(body, document))
        return false;
    const Engine::cJsonValue root = document.root();
    // The root must be an object with exactly one member, and that member must be "messages".
    if (!root.isObject() || root.size() != 1 || !root.hasMember("messages"))
        return false;
    const Engine::cJsonValue messages = root["messages"];
    if (!messages.isObject() || !messages["msg"].isString())
        return false;
    // Each member of "messages" must be "msg" or "gift" and must be a string; any other member
    // refuses the whole reply, not just that member.
    for (size_t i = 0; i < messages.size(); ++i) {
        const std::string name = messages.memberName(i);
        if ((name != "msg" && name != "gift") || !messages.memberValue(i).isString()) {
            Engine::debugPrintString("(WW) Server message refused: unexpected member '" +
                                     name.substr(0, 32) + "'");
            return false;
        }
    }
    message.text = messages["msg"].getString();
    message.gift = messages["gift"].getString();
    return true;
}

void creditGifts(const std::vector<sGiftToken>& gifts)
{
    // Without a game state, nothing is credited.
    if (g_gameState == nullptr)
        return;
    for (const sGiftToken& gift : gifts) {
        // parseGiftList yields only 'M' and 'S' tokens; any other kind adds nothing here.
        if (gift.kind == 'M')
            g_gameState->setCoins(saturatedSum(g_gameState->getCoins(), gift.amount));
        else if (gift.kind == 'S')
            g_gameState->setStars(saturatedSum(g_gameState->getStars(), gift.amount));
    }
}

void queueGiftPopups(const std::vector<sGiftToken>& gifts)
{
    // Pop-ups are queued only when the game state has a notification object.
    cNotification* notification = g_gameState != nullptr ? g_gameState->getNotification() : nullptr;
    if (notification == nullptr)
        return;
    for (const sGiftToken& gift : gifts) {
        sAchievementPopup popup;
        // 'M' maps to the coins pop-up; every other kind maps to the stars pop-up.
        popup.id = gift.kind == 'M' ? kCoinsGiftPopup : kStarsGiftPopup;
        popup.textCallback = fillAmountText;
        popup.amount = gift.amount;
        notification->completeAchievement(popup);
    }
}

std::string getMessagesUrl()
{
    std::string server;
    if (Engine::iSettings* settings = Engine::iSettings::instance())
        settings->getString("network", "message_server", server);
    // Trailing slashes are removed, so "srv//" and "srv" both give "srv/get_messages".
    while (!server.empty() && server.back() == '/')
        server.pop_back();
    return server.empty() ? std::string() : server + "/get_messages";
}

bool postMessagesRequest(Engine::iHttpTransport& transport,
                         void (*completion)(Engine::sHttpRequest*, std::vector<uint8_t>*, void*),
                         void* userData)
{
    const std::string url = getMessagesUrl();
    if (url.empty())
        return false;
    // The strings are held in locals, so the c_str pointers passed to postForm stay valid for the
    // whole call.
    const std::string deviceId = Engine::getDeviceId();
    const std::string appId = Engine::getAppId();
    const std::string locale = Engine::getLanguage();
    return transport.postForm(
        url.c_str(), 0, completion, userData,
        {{"device_id", deviceId.c_str()}, {"app_id", appId.c_str()}, {"locale", locale.c_str()}});
}
