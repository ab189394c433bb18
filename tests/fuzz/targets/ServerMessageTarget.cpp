// Fuzz target: the message server's reply to the main menu's request. The
// reader takes only the exact shape {"messages": {"msg": ..., "gift": ...}};
// a refusal leaves the message as it was. The gift list of a taken reply
// yields only coins or stars gifts of 1 to kMaxGiftAmount.
#include "fuzz/FuzzTarget.h"

#include "fuzz/targets/GiftListCheck.h"
#include "menu/ServerMessages.h"

#include <vector>

namespace
{

int fuzzServerMessage(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> body(data, data + size);
    sServerMessage message;
    message.text = "before";
    message.gift = "1M";
    if (!readServerMessage(body, message)) {
        if (message.text != "before" || message.gift != "1M")
            fuzz::fail("a refused reply changed the message");
        return 0;
    }
    fuzz::checkGiftList(message.gift);
    return 0;
}

} // namespace

ZD_FUZZ_TARGET("server_message", fuzzServerMessage)
