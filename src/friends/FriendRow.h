// One row of a friends' ranking (the briefing's and the mission result's
// friends' places, the tournament ratings): the user's avatar in its frame,
// name, score and place. A union built from the layout's row section:
// "avatar" and optional "avatar_frame" (images, the frame drawn over the
// picture; while round avatars' batch is open, the frame waits in it until
// the pictures are drawn), "user_name", "score" and "place" (texts), optional "prize_place"
// (the medal strip: three frames side by side, gold, silver and bronze, shown
// instead of the number for the places 1 to 3), optional "separator_img" and
// optional "me_back" (an image shown only behind the player's own row).
// The row's attributes: "position" and "anchor" as for any union,
// "circled_avatar" (non-zero: a round picture) and, for the player's own row,
// "scale_player" (the font scale of its name and score), "player_name_position"
// and "player_score_position" (where its name and score go instead) and
// "scale_avatar" (the scale of its picture and frame).
#pragma once

#include "common/gfxSprite.h"
#include "friends/SocialUser.h"
#include "ui/guiUnion.h"

#include <string_view>

class cFriend : public guiUnion
{
  public:
    // layout: the file the row comes from, named in the log when the player's
    // row lacks its "scale_player".
    cFriend(int id, const Engine::cXML* row, const sSocialUser& user, int score, bool isMe,
            std::string_view layout = {});

    // The place shown, 1 for the first; 0 until set. The places 1 to 3 show
    // their medal when the row has the strip, the number otherwise.
    void setPlace(int place);
    void draw() override;
    int getPlace() const { return m_place; }
    int getScore() const { return m_score; }
    bool isMe() const { return m_isMe; }
    const sSocialUser& getUser() const { return m_user; }

  private:
    void scaleOwnRow(const Engine::cXML& row, std::string_view layout);

    sSocialUser m_user;
    int m_score;
    int m_place = 0;
    bool m_isMe;
    // The medal strip's first frame as loaded.
    sSpriteRect m_medalRect;
    guiObject* m_frame = nullptr;
};
