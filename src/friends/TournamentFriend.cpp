// A tournament's rating row; see TournamentFriend.h.
#include "friends/TournamentFriend.h"

#include "Conversions.h"
#include "ui/guiText.h"

namespace
{
constexpr const char* kAwardCoinsText = "tournament_award_coins_text";
constexpr const char* kAwardStarsText = "tournament_award_stars_text";
} // namespace

cTournamentFriend::cTournamentFriend(int id, const Engine::cXML* row, const sSocialUser& user,
                                     int score, bool isMe, std::string_view layout)
    : cFriend(id, row, user, score, isMe, layout)
{
    // Both award texts start hidden, so a row that never gets an award shows none.
    showWidget(getChild(kAwardCoinsText), false);
    showWidget(getChild(kAwardStarsText), false);
}

void cTournamentFriend::setAwardCoins(int coins)
{
    showAward(kAwardCoinsText, coins);
}

void cTournamentFriend::setAwardStars(int stars)
{
    showAward(kAwardStarsText, stars);
}

void cTournamentFriend::showAward(const char* textName, int amount)
{
    // A layout without this text, or with a widget of another type under that name, leaves the row
    // unchanged.
    auto* text = dynamic_cast<guiText*>(getChild(textName));
    if (text == nullptr)
        return;
    // Zero leaves the old number in place but hides it, so setting 0 after 5 clears the visible
    // award.
    if (amount != 0)
        text->setText(toWString(amount));
    showWidget(text, amount != 0);
}
