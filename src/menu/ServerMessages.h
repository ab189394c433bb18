// The message server's gifts: every entry into the main menu asks the server
// (the setting "message_server" of the section "network", empty by default:
// then nothing is sent) for a message to this game. A reply with a text opens
// the gift dialog (common/gift_msg.xml); its gift list ("100M;5S": coins and
// stars) is credited at once and announced by one pop-up per gift when the
// player closes the dialog.
//
// The reply is untrusted: anything but the exact expected shape, an amount out
// of bounds or a malformed token credits nothing of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{
class iHttpTransport;
struct sHttpRequest;
} // namespace Engine

inline constexpr const char* kGiftDialogPath = "common/gift_msg.xml";
// The widget of the gift dialog that shows the message.
inline constexpr int kGiftTextId = 100;
// Pop-ups of a coins gift and of a stars gift.
inline constexpr int kCoinsGiftPopup = 117;
inline constexpr int kStarsGiftPopup = 116;
// The largest amount a single gift token may carry.
inline constexpr int kMaxGiftAmount = 100000;
// Replies larger than this are refused by the transport.
inline constexpr size_t kMaxMessageReplyBytes = 64 * 1024;

struct sGiftToken {
    char kind = 0; // 'M' coins, 'S' stars
    int amount = 0;
};

// The usable tokens of a gift list, in order: 1 to 9 decimal digits read as 1
// to kMaxGiftAmount, then "M" or "S"; every other token is skipped.
std::vector<sGiftToken> parseGiftList(const std::string& list);

struct sServerMessage {
    std::string text;
    std::string gift;
};
// True for a reply of exactly the shape {"messages": {"msg": "...", "gift":
// "..."}} ("gift" optional); any other member, type or a server error reply
// is refused.
bool readServerMessage(const std::vector<uint8_t>& body, sServerMessage& message);

// Adds the gifts to the player's coins and stars, each sum held to the int range.
void creditGifts(const std::vector<sGiftToken>& gifts);
// Queues one pop-up per gift with its amount.
void queueGiftPopups(const std::vector<sGiftToken>& gifts);

// "<server>/get_messages", or empty when no server is set.
std::string getMessagesUrl();
// Posts the request (device id, application id, locale); false when no
// server is set or the transport refuses it.
bool postMessagesRequest(Engine::iHttpTransport& transport,
                         void (*completion)(Engine::sHttpRequest*, std::vector<uint8_t>*, void*),
                         void* userData);
