// Fuzz target: the gift list a server message carries ("100M;5S"), read
// directly from the bytes; see GiftListCheck.h for what it promises.
#include "fuzz/FuzzTarget.h"

#include "fuzz/targets/GiftListCheck.h"

#include <string>

namespace
{

int fuzzGiftList(const uint8_t* data, size_t size)
{
    fuzz::checkGiftList(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}

} // namespace

ZD_FUZZ_TARGET("gift_list", fuzzGiftList)
