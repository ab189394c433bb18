// The congratulation on a place among the first three of a tournament rating,
// with its medal; sharing it pays a fixed number of coins once per button.
// showLeaderTournamentDialog announces each place once.
#pragma once

#include "friends/SocialEvents.h"
#include "tournament/TournamentShare.h"
#include "ui/TemplateDialog.h"

#include <cstdint>
#include <string>

class cLeaderTournamentDialog : public cTemplateDialog,
                                public Social::iSocialListener<Social::Facebook::cPostEvent>
{
  public:
    static constexpr const char* kLayoutPath =
        "missionselector/tournament/leader_tournament_dialog.xml";

    // place: zero-based; general: in the general rating, else the friends'.
    cLeaderTournamentDialog(int32_t place, bool general);
    ~cLeaderTournamentDialog() override;

    // Reads the layout; a missing layout leaves the dialog empty.
    void loadLayout();
    void load(const Engine::cXML* node) override;
    void reload() override;
    guiObject* createObject(const Engine::cXML* node, const std::string& elementName) override;
    void setVisible(bool visible) override;
    int update(float dt) override;
    // Only the answer to this dialog's own post pays.
    void onEvent(const Social::Facebook::cPostEvent& event) override;

    static void onTweetResult(int result);

    void shareOnFacebook();
    void shareOnTwitter();

    int32_t getPlace() const { return m_place; }
    bool isGeneral() const { return m_general; }
    int32_t getCoinsForPost() const { return m_coinsForPost; }

  private:
    // The share text with the place and the best score put in.
    std::string shareText(const std::u16string& text) const;
    // Pays the coins for a button that shared.
    void payForShare();

    std::u16string m_facebookText;
    std::u16string m_twitterText;
    int32_t m_place = 0;
    bool m_general = false;
    int32_t m_coinsForPost = 1;
    cTournamentShare m_share{*this, kLeaderShareNames};
};

// Friends' and general places, zero-based (1000: none known). A general place
// among the first three wins over the friends' place; a place already
// announced in its rating, a friends' place with an empty friends list and
// places from 3 up show nothing. True when the dialog opened.
bool showLeaderTournamentDialog(int32_t friendsPlace, int32_t generalPlace);
