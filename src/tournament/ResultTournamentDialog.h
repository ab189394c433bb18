// The result of a tournament battle: the score just made, the player's places
// in the friends' rating and the general rating with the coins and stars they
// would earn, the two ratings in tabs, shares that raise the score by a
// percentage (each once, and only for this dialog's own post), an invitation,
// a replay and the way back to the world map.
#pragma once

#include "friends/SocialEvents.h"
#include "tournament/TournamentDialogParts.h"
#include "tournament/TournamentManager.h"
#include "tournament/TournamentShare.h"
#include "ui/TemplateDialog.h"

#include <cstdint>

class cResultTournamentDialog : public cTemplateDialog,
                                public iTournametFriendsScoresListener,
                                public Social::iSocialListener<cGeneralRatingPageEvent>,
                                public Social::iSocialListener<cGeneralRetingPlayerNeighborsEvent>,
                                public Social::iSocialListener<Social::Facebook::cPostEvent>,
                                public Social::iSocialListener<cTournamentScoreUploaded>
{
  public:
    static constexpr const char* kLayoutPath =
        "missionselector/tournament/result_tournament/result_tournament_dialog.xml";
    static constexpr const char* kFriendsTabPath =
        "missionselector/tournament/result_tournament/friends_rating_for_result_dlg.xml";
    static constexpr const char* kGlobalTabPath =
        "missionselector/tournament/result_tournament/global_rating_for_result_dlg.xml";
    // Place of no answer yet.
    static constexpr int32_t kNoPlace = 1000;

    explicit cResultTournamentDialog(int32_t score);
    ~cResultTournamentDialog() override;

    // Reads the layout; a missing layout leaves the dialog empty.
    void loadLayout();
    void reload() override;
    guiObject* createObject(const Engine::cXML* node, const std::string& elementName) override;
    void setActive(bool active) override;
    int update(float dt) override;

    void onFriendsScores(const tFriendsScores& scores) override;
    void onEvent(const cGeneralRatingPageEvent& event) override;
    void onEvent(const cGeneralRetingPlayerNeighborsEvent& event) override;
    // Only the answer to this dialog's own post raises the score.
    void onEvent(const Social::Facebook::cPostEvent& event) override;
    void onEvent(const cTournamentScoreUploaded& event) override;

    static void onTweetResult(int result);

    void shareOnFacebook();
    void shareOnTwitter();
    // Plays the tournament's battle again; false (the dialog stays) without a
    // known tournament.
    bool replay();
    // Back to the world map; the leader dialog follows for a top place.
    void leave();

    int32_t getScore() const { return m_score; }
    int32_t getFriendsPlace() const { return m_friendsPlace; }
    int32_t getGeneralPlace() const { return m_generalPlace; }
    int32_t getAnticipatedCoins() const;
    int32_t getAnticipatedStars() const;
    float getBonusPercent() const { return m_bonusPercent; }

  private:
    void takeGeneralPage(const sRatingPage& page);
    void refreshAnticipated();
    // Raises the score by the share bonus of a button that shared.
    void raiseScore();

    int32_t m_score = 0;
    float m_bonusPercent = 0.0f;
    sSocialPost m_facebookPost;
    sSocialPost m_twitterPost;
    int32_t m_generalCoins = 0;
    int32_t m_generalStars = 0;
    int32_t m_friendsCoins = 0;
    int32_t m_friendsStars = 0;
    int32_t m_friendsPlace = kNoPlace;
    int32_t m_generalPlace = kNoPlace;
    cTournamentShare m_share{*this, kResultShareNames};
};

// The result of a tournament battle that just ended, its score already handed
// to the manager. Nothing without the manager. True when it opened.
bool showResultTournamentDialog(int32_t score);
