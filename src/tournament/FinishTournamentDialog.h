// The end of a tournament: the player's places in the friends' rating and the
// general rating of the finished tournament, the coins and stars they earned
// (granted once, when both answers are in, which lowers the two award flags of
// the profile), and a percentage more for sharing the result.
#pragma once

#include "friends/SocialEvents.h"
#include "tournament/TournamentDialogParts.h"
#include "tournament/TournamentManager.h"
#include "tournament/TournamentShare.h"
#include "ui/TemplateDialog.h"

#include <cstdint>

class cFinishTournamentDialog : public cTemplateDialog,
                                public iTournametFriendsScoresListener,
                                public Social::iSocialListener<cGeneralRetingPlayerNeighborsEvent>,
                                public Social::iSocialListener<Social::Facebook::cPostEvent>
{
  public:
    static constexpr const char* kLayoutPath =
        "missionselector/tournament/finish_tournament_dialog.xml";

    cFinishTournamentDialog();
    ~cFinishTournamentDialog() override;

    // Reads the layout; with requests (and the manager and a finished
    // tournament) asks for the player's general place and the friends' scores
    // of the finished tournament.
    void loadLayout(bool withRequests);
    void reload() override;
    guiObject* createObject(const Engine::cXML* node, const std::string& elementName) override;
    void setVisible(bool visible) override;
    int update(float dt) override;

    void onFriendsScores(const tFriendsScores& scores) override;
    void onEvent(const cGeneralRetingPlayerNeighborsEvent& event) override;
    // Only the answer to this dialog's own post pays.
    void onEvent(const Social::Facebook::cPostEvent& event) override;

    // The tweet page's result; acts on the open dialog, if any.
    static void onTweetResult(int result);

    void shareOnFacebook();
    void shareOnTwitter();

    float getBonusPercent() const { return m_bonusPercent; }

  private:
    void grantWhenDone();
    void refreshAwardTexts();
    // Pays the share bonus of a button that shared.
    void payShareBonus();

    float m_bonusPercent = 0.0f;
    sSocialPost m_facebookPost;
    sSocialPost m_twitterPost;
    int32_t m_generalCoins = 0;
    int32_t m_generalStars = 0;
    int32_t m_friendsCoins = 0;
    int32_t m_friendsStars = 0;
    bool m_generalDone = false;
    bool m_friendsDone = false;
    int32_t m_generalPlace = 0;
    int32_t m_shownStars = 0;
    int32_t m_shownCoins = 0;
    // Share bonuses paid so far, shown with the awards.
    int32_t m_bonusCoins = 0;
    int32_t m_bonusStars = 0;
    bool m_granted = false;
    cTournamentShare m_share{*this, kFinishShareNames};
};

// With the manager, outside the splash and the battle, a player state, one of
// the two award flags raised, a network connection and a logged-in player:
// shows the dialog and asks for the answers. True when it opened (never a
// second one while one is open).
bool showFinishTournamentDialog();
