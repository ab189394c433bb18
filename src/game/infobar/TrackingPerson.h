// The battle info panel's chase widget: the avatar of the friend just above the
// player in the current mission's friends' scores ("avatar_person", the
// player's own avatar while the player leads), the player's battle score
// ("player_score") and a bar of that score against the player's best
// ("progress"). As the battle score passes a friend the player's row climbs
// and the next friend up is shown.
//
// Avatars are made once per user and kept, so once every friend above has been
// shown a score update allocates nothing.
#pragma once

#include "friends/MissionScores.h"
#include "ui/guiUnion.h"

#include <memory>
#include <vector>

class gfxSprite;

class cTrackingPerson : public guiUnion
{
  public:
    // Loaded from the node, or from its child of that name when one is given.
    cTrackingPerson(int id, const Engine::cXML* node, const char* childName);
    ~cTrackingPerson() override;

    void reloadResources() override {}

    // A copy of a mission's score table; the score shown starts at "0".
    void setRating(const tUserScoreRows& rows);
    // Follows the player's battle score.
    void updateScore(int score);

    // The player's index in the rows, -1 when the player has none.
    int getMyIndex() const { return m_myIndex; }
    const tUserScoreRows& getRows() const { return m_rows; }
    // The user whose avatar is on show; null while the layout's picture is.
    const sSocialUser* getShownUser() const;

  private:
    struct sAvatar {
        sSocialUser user;
        // Null while the picture is on show (the image owns it then).
        std::unique_ptr<gfxSprite> sprite;
    };

    void refresh();
    void showAvatar(const sSocialUser& user);
    // Moves the player's row up past every row it now outranks.
    void climb();

    tUserScoreRows m_rows;
    int m_myIndex = -1;
    std::vector<sAvatar> m_avatars;
    // The index in m_avatars on show, -1 for the layout's picture.
    int m_shown = -1;
    // The layout's picture while another is on show.
    std::unique_ptr<gfxSprite> m_placeholder;
};
