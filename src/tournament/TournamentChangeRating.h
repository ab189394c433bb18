// The main menu's rating watcher: made at the first preparation of the main
// menu in a run at which a tournament manager exists (cMainMenu owns it until
// its screen unloads). Online, with the player logged in and before the
// manager has sent anything, it asks for the player's own row in the general
// rating of the running tournament and for the friends' scores. It takes the
// first neighbours' page that holds the player's single row of the running
// tournament, and the first friends' scores of the running tournament that
// arrive while the manager's request count is still 0; each reply heard is
// traced ("tournament rating neighbours taken|ignored", "... friends ...").
#pragma once

#include "friends/SocialEvents.h"
#include "tournament/TournamentManager.h"

class cTournamentChangeRating : public Social::iSocialListener<cGeneralRetingPlayerNeighborsEvent>,
                                public iTournametFriendsScoresListener
{
  public:
    cTournamentChangeRating();
    ~cTournamentChangeRating() override;
    cTournamentChangeRating(const cTournamentChangeRating&) = delete;
    cTournamentChangeRating& operator=(const cTournamentChangeRating&) = delete;

    void onEvent(const cGeneralRetingPlayerNeighborsEvent& event) override;
    void onFriendsScores(const tFriendsScores& scores) override;

    bool isFriendsReplyTaken() const { return m_friendsTaken; }
    bool isGeneralReplyTaken() const { return m_generalTaken; }
    // Whether the construction sent the two requests.
    bool hasAsked() const { return m_asked; }

  private:
    bool m_friendsTaken = false;
    bool m_generalTaken = false;
    bool m_asked = false;
};
