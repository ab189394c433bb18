// The share buttons every tournament dialog has: a post to the feed and a
// tweet, each reported to analytics under the dialog's own name and paid at
// most once per button, and only for the dialog's own post (another dialog's
// post that comes back pays nothing here).
#pragma once

#include <string>

class guiUnion;

// The analytics places of a dialog's two shares and whether a share pays
// when its button is missing from the layout.
struct sShareNames {
    // "where" of "tap_post_facebook_result_mission".
    const char* feedWhere;
    // "where" of "tap_post_twitter_result_mission".
    const char* tweetWhere;
    bool payNeedsButton;
};

inline constexpr sShareNames kFinishShareNames{"result_tournament", "finish_tournament", false};
inline constexpr sShareNames kResultShareNames{"result_tournament", "result_tournament", false};
inline constexpr sShareNames kLeaderShareNames{"leader_tournament", "lider_tournament", true};

class cTournamentShare
{
  public:
    static constexpr const char* kFeedButton = "face_book_btn";
    static constexpr const char* kTweetButton = "twitter_btn";

    // dialog: the dialog whose buttons are disabled once they paid.
    cTournamentShare(guiUnion& dialog, const sShareNames& names);

    // Unless the no-internet dialog had to be shown, and only while the player
    // is logged in and ready holds: posts text with the link to the feed.
    // True when the post went out.
    bool postToFeed(const std::string& text, const std::string& link, bool ready = true);
    // Unless the no-internet dialog had to be shown: tweets text with the
    // callback when Twitter is logged in and ready holds, else starts the
    // Twitter login. True when the tweet went out.
    bool tweet(const std::string& text, void (*callback)(int), bool ready = true);

    // A feed post came back: true once, when it was this dialog's own and its
    // button pays (the button is then disabled). Reported either way.
    bool takeFeedPost();
    // The tweet page's result: a success is counted and reported; true once,
    // when the button pays (it is then disabled).
    bool takeTweetResult(int result);

    const sShareNames& getNames() const { return m_names; }

  private:
    bool claim(const char* buttonName, bool& paid);

    guiUnion& m_dialog;
    sShareNames m_names;
    bool m_feedPostPending = false;
    bool m_feedPaid = false;
    bool m_tweetPaid = false;
};
