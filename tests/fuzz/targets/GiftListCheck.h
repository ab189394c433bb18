// The promise of the gift list reader shared by the server message and gift
// list targets: every gift it yields is coins ('M') or stars ('S') of 1 to
// kMaxGiftAmount, and no more gifts than the list has tokens.
#pragma once

#include "fuzz/FuzzTarget.h"

#include "menu/ServerMessages.h"

#include <algorithm>
#include <string>
#include <vector>

namespace fuzz
{

inline void checkGiftList(const std::string& list)
{
    const std::vector<sGiftToken> gifts = parseGiftList(list);
    const size_t tokens = size_t(std::count(list.begin(), list.end(), ';')) + 1;
    if (gifts.size() > tokens)
        fail("more gifts than tokens in '" + list.substr(0, 64) + "'");
    for (const sGiftToken& gift : gifts) {
        if ((gift.kind != 'M' && gift.kind != 'S') || gift.amount < 1 ||
            gift.amount > kMaxGiftAmount)
            fail("a gift of " + std::to_string(gift.amount) + " '" + std::string(1, gift.kind) +
                 "' from '" + list.substr(0, 64) + "'");
    }
}

} // namespace fuzz
