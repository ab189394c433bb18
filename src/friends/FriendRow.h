// One row of a friends' ranking (the briefing's and the mission result's
// friends' places): the user's avatar, name, score and place. A union built
// from the layout's row section: "avatar" (image), "user_name", "score" and
// "place" (texts), optional "prize_place" (an image shown for the places 1 to
// 3, tinted by the row's "place_colors", three ARGB values) and optional
// "me_back" (an image shown only behind the player's own row).
#pragma once

#include "friends/SocialUser.h"
#include "ui/guiUnion.h"

#include <cstdint>

class cFriend : public guiUnion
{
  public:
    cFriend(int id, const Engine::cXML* row, const sSocialUser& user, int score, bool isMe);

    // The place shown, 1 for the first; 0 until set.
    void setPlace(int place);
    int getPlace() const { return m_place; }
    int getScore() const { return m_score; }
    bool isMe() const { return m_isMe; }
    const sSocialUser& getUser() const { return m_user; }

  private:
    sSocialUser m_user;
    int m_score;
    int m_place = 0;
    bool m_isMe;
    uint32_t m_placeColors[3] = {0xFFFFD700u, 0xFFC8C8D0u, 0xFFCD7F32u};
};
