// The rows of a tournament rating list as text, for the rating tabs' tests:
// "place:name:score" per row (the player's name marked "*", then the coins
// and stars the place earns as "+<n>c" and "+<n>s" while their texts show)
// and "|" per separator image.
#pragma once

#include "TextConversions.h"
#include "friends/TournamentFriend.h"
#include "ui/guiImage.h"
#include "ui/guiList.h"
#include "ui/guiText.h"

#include <string>

namespace zdtest::tournament
{

inline std::string shownAwardOf(cTournamentFriend& row, const char* name, char unit)
{
    auto* text = dynamic_cast<guiText*>(row.getChild(name));
    if (text == nullptr || !text->isVisible())
        return "";
    return "+" + wideToUtf8(text->getText()) + unit;
}

inline std::string describeRatingRows(const guiList* list)
{
    if (list == nullptr)
        return "<no list>";
    std::string text;
    for (guiObject* item : list->getItems()) {
        if (!text.empty())
            text += ' ';
        if (auto* row = dynamic_cast<cTournamentFriend*>(item))
            text += std::to_string(row->getPlace()) + ':' + (row->isMe() ? "*" : "") +
                    row->getUser().name + ':' + std::to_string(row->getScore()) +
                    shownAwardOf(*row, "tournament_award_coins_text", 'c') +
                    shownAwardOf(*row, "tournament_award_stars_text", 's');
        else
            text += dynamic_cast<guiImage*>(item) != nullptr ? "|" : "?";
    }
    return text;
}

} // namespace zdtest::tournament
