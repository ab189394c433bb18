// The share pages: hidden while their settings are empty, addresses
// percent-encoded and capped, opened only online (offline the callback is not
// called and the offline listeners hear of it), and the Twitter login stand-ins.
#include "support/friends/SocialSettingsWorld.h"

#include "friends/FacebookComponent.h"
#include "friends/SocialShare.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Every result the share callback received, in order. It outlives each test, so SetUp clears it.
std::vector<int> s_shareResults;
// The share callback used throughout: a page that reached the opener reports 1, and a page the
// opener refused reports 0.
void rememberShareResult(int result)
{
    s_shareResults.push_back(result);
}

// Only TwitterNeedsNoLogin reads this, and that test resets it itself because it uses no fixture.
int s_twitterLogins = 0;
void countTwitterLogin()
{
    ++s_twitterLogins;
}

// Counts offline notices, so a test can check how many share attempts were turned away.
class cCountingOfflineListener : public Social::iOfflineListener
{
  public:
    void onOffline() override { ++heard; }
    int heard = 0;
};

class SocialShareTest : public ::testing::Test
{
  protected:
    // Sends every share address to the opened list instead of opening it, and makes the network
    // check read the online flag. Both hooks capture this, so TearDown must clear them before the
    // fixture goes.
    void SetUp() override
    {
        s_shareResults.clear();
        Social::setShareUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return openerAnswer;
        });
        Social::setShareNetworkCheck([this] { return online; });
        // No removal call follows here; the offline test expects a destroyed listener to drop out
        // of the list by itself.
        Social::addOfflineListener(&offline);
    }
    // Both hooks are cleared so that no later code calls into a destroyed fixture through the
    // captured this.
    void TearDown() override
    {
        Social::setShareUrlOpener(nullptr);
        Social::setShareNetworkCheck(nullptr);
    }
    // Fills the four settings that both share pages need. The tweet host carries blanks on both
    // sides, and the tweet tests expect the address to use it trimmed.
    void configure()
    {
        auto& settings = world.settings();
        settings.setString("network", "share_feed_host", "feed.example.org");
        settings.setString("network", "share_app_id", "123456789012345");
        settings.setString("network", "share_site", "zirudorave.example.org");
        settings.setString("network", "share_tweet_host", " tweets.example.org:8443 ");
    }

    zdtest::cSocialSettingsWorld world;
    std::vector<std::string> opened;
    // Returned by the fake opener; false makes a share with a callback report 0.
    bool openerAnswer = true;
    bool online = true;
    cCountingOfflineListener offline;
};

// With empty settings neither share is offered, and calling them reaches neither the opener nor
// the callback.
TEST_F(SocialShareTest, WithTheShippedSettingsNothingCanBeSharedAndNothingOpens)
{
    EXPECT_FALSE(Social::canPostToFeed());
    EXPECT_FALSE(Social::canTweet());
    openFacebookFeedDialog(rememberShareResult);
    postTweet("Hi", rememberShareResult);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(s_shareResults.empty());
}

// Every value is percent-encoded: in the link ':' and '/' become %3A and %2F, and in the
// description the blank and '!' become %20 and %21. The picture stays empty.
TEST_F(SocialShareTest, TheFeedPageCarriesEveryValueEncoded)
{
    configure();
    ASSERT_TRUE(Social::canPostToFeed());
    openFacebookFeedDialog(rememberShareResult);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0],
              "https://feed.example.org/dialog/feed?app_id=123456789012345"
              "&link=https%3A%2F%2Ffeed.example.org%2Fdocs%2Freference%2Fdialogs%2F&picture="
              "&name=Zirudorave&caption=Zirudorave&description=I%20play%20Zirudorave%21"
              "&redirect_uri=https%3A%2F%2Fzirudorave.example.org%2Ffacebook_callback.html");
    EXPECT_EQ(s_shareResults, std::vector<int>{1});
}

// The component drops the texts it is given: the opened page equals makeFeedDialogUrl(), so "title
// & more" never appears in it.
TEST_F(SocialShareTest, TheComponentsFeedPostOpensTheGamesOwnFeedPage)
{
    configure();
    FacebookComponent component;
    component.postToFeed("title & more", "caption", "description", rememberShareResult);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], Social::makeFeedDialogUrl()) << "the post's texts are not the page's";
    EXPECT_EQ(s_shareResults, std::vector<int>{1});
}

// rfind(prefix, 0) tests for a prefix. The app id's &, =, :, / and # are all encoded, so link is
// still the second parameter.
TEST_F(SocialShareTest, AnAppIdCannotAddParametersToTheFeedPage)
{
    configure();
    world.settings().setString("network", "share_app_id", "1&redirect_uri=http://evil/#x");
    EXPECT_EQ(Social::makeFeedDialogUrl().rfind(
                  "https://feed.example.org/dialog/feed?app_id=1%26redirect_uri%3Dhttp%3A%2F%2F"
                  "evil%2F%23x&link=",
                  0),
              0u)
        << Social::makeFeedDialogUrl();
}

// A path, a blank, a scheme or a '#' in a host hides both shares and makes the feed address empty.
TEST_F(SocialShareTest, AHostThatIsNoHostNameKeepsItsShareHidden)
{
    configure();
    for (const char* host : {"evil.org/path?x=", "a b", "https://x.org", "x.org#"}) {
        world.settings().setString("network", "share_feed_host", host);
        world.settings().setString("network", "share_tweet_host", host);
        EXPECT_FALSE(Social::canPostToFeed()) << host;
        EXPECT_FALSE(Social::canTweet()) << host;
        EXPECT_EQ(Social::makeFeedDialogUrl(), "") << host;
    }
}

// Each query is the text, a blank, '#' and a blank, all encoded. A null text gives only "%23%20",
// while an empty text keeps its leading %20. A two-byte UTF-8 character is encoded byte by byte
// into six characters.
TEST_F(SocialShareTest, ATweetIsItsTextABlankTheHashAndABlankEncoded)
{
    configure();
    struct sTweetCase {
        const char* text;
        const char* query;
    };
    for (const sTweetCase c : {sTweetCase{"Hi", "text=Hi%20%23%20"},
                               sTweetCase{nullptr, "text=%23%20"}, sTweetCase{"", "text=%20%23%20"},
                               sTweetCase{"a&b=c #1", "text=a%26b%3Dc%20%231%20%23%20"},
                               sTweetCase{"\xd0\x96", "text=%D0%96%20%23%20"}}) {
        opened.clear();
        postTweet(c.text, rememberShareResult);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0], std::string("https://tweets.example.org:8443/intent/tweet?") + c.query)
            << (c.text != nullptr ? c.text : "null");
    }
    EXPECT_EQ(s_shareResults, std::vector<int>(5, 1));
}

// 2000 two-byte characters encode to 12000 characters, far over the cap. The cut must keep the
// address within twelve characters below the cap, keep the "%23%20" tail, and end the text on a
// whole "%D0%96".
TEST_F(SocialShareTest, ALongTweetIsCutAtAWholeCharacterToTheCap)
{
    configure();
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += "\xd0\x96"; // six encoded characters each
    const std::string url = Social::makeTweetUrl(text.c_str());
    EXPECT_LE(url.size(), Social::kMaxShareUrlLength);
    EXPECT_GT(url.size(), Social::kMaxShareUrlLength - 6 - 6);
    const std::string ending = "%23%20";
    ASSERT_GE(url.size(), ending.size());
    EXPECT_EQ(url.substr(url.size() - ending.size()), ending) << "the hash always stays";
    const std::string body = url.substr(0, url.size() - ending.size());
    EXPECT_EQ(body.substr(body.size() - 6), "%D0%96") << "no cut sequence";
}

TEST_F(SocialShareTest, OfflineNothingOpensTheCallbackIsNotCalledAndTheListenersHear)
{
    configure();
    online = false;
    openFacebookFeedDialog(rememberShareResult);
    postTweet("Hi", rememberShareResult);
    // Null text and null callback still count as an attempt: this is the third offline notice.
    openTweetDialog(nullptr, nullptr);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(s_shareResults.empty());
    EXPECT_EQ(offline.heard, 3);
    {
        cCountingOfflineListener gone;
        Social::addOfflineListener(&gone);
    }
    openFacebookFeedDialog(nullptr);
    EXPECT_EQ(offline.heard, 4) << "a destroyed listener left the list";
}

// Both pages still reach the opener. Only the call with a callback reports, with 0 for the
// refusal, and the null callback is skipped.
TEST_F(SocialShareTest, APageTheOpenerRefusesAnswersZero)
{
    configure();
    openerAnswer = false;
    openFacebookFeedDialog(rememberShareResult);
    openFacebookFeedDialog(nullptr);
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_EQ(s_shareResults, std::vector<int>{0});
}

// Login always counts as done. twitterLogin calls a given callback once and accepts null.
TEST(TwitterLoginTest, TwitterNeedsNoLogin)
{
    s_twitterLogins = 0;
    EXPECT_TRUE(isTwitterLoggedIn());
    twitterLogin(countTwitterLogin);
    twitterLogin(nullptr);
    EXPECT_EQ(s_twitterLogins, 1);
}

} // namespace
