// A row of a tournament's rating: a friends' ranking row that also shows the
// coins and the stars the place earns. The row layout may hold the texts
// "tournament_award_coins_text" and "tournament_award_stars_text"; they stay
// hidden until an award is set, and a row without them shows no award.
#pragma once

#include "friends/FriendRow.h"

class cTournamentFriend : public cFriend
{
  public:
    cTournamentFriend(int id, const Engine::cXML* row, const sSocialUser& user, int score,
                      bool isMe, std::string_view layout = {});

    // Shows the number in its text; zero (no award) hides the text.
    void setAwardCoins(int coins);
    void setAwardStars(int stars);

  private:
    void showAward(const char* textName, int amount);
};
