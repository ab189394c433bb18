// Sharing a result on the social network's feed page and on the tweet page:
// both open a page in the browser, through the platform's URL opener (no
// shell). Their addresses come from the section "network" of sys/settings.xml:
//   share_feed_host   host of the feed dialog (https://<host>/dialog/feed)
//   share_app_id      the game's application id there
//   share_page_id     the game's own page there (the like check)
//   share_site        host of the game's site, whose /facebook_callback.html
//                     the feed dialog returns to
//   share_tweet_host  host of the tweet page (https://<host>/intent/tweet)
// All are empty in the shipped settings; then the share buttons stay hidden
// (canPostToFeed, canTweet). A host is a name of letters, digits, dots, hyphens
// and an optional port; anything else counts as unset. Every query value is
// percent-encoded and a page address is at most kMaxShareUrlLength characters
// (a long tweet text is cut at a whole character to fit).
//
// Offline nothing is opened, the result callback is not called and the offline
// listeners hear of it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace Social
{

// The URL opener takes addresses of at most 1,023 characters; a page address is
// kept within that (and so within the 4,095 of the pages' own format).
inline constexpr size_t kMaxShareUrlLength = 1023;
// Written after "#" and after a blank at the end of every tweet; empty here.
inline constexpr const char* tweetHashtag = "";
inline constexpr const char* tweetLink = "";

// Told when a share found no network connection.
class iOfflineListener
{
  public:
    virtual ~iOfflineListener();
    virtual void onOffline() = 0;
};
// Not owned; a listener removes itself before it goes away (its destructor does).
void addOfflineListener(iOfflineListener* listener);
void removeOfflineListener(iOfflineListener* listener);

// The settings above (trimmed; an invalid host reads as empty).
std::string shareSetting(const char* key);
bool canPostToFeed();
bool canTweet();

// The page addresses as they are opened; empty when the hosts are unset.
std::string makeFeedDialogUrl();
// text may be null.
std::string makeTweetUrl(const char* text);

// Test seams: the opener of pages (Engine::openUrl by default) and the network
// check (the engine's, by default). Empty restores the default.
void setShareUrlOpener(std::function<bool(const std::string&)> opener);
void setShareNetworkCheck(std::function<bool()> check);

} // namespace Social

// Opens the feed share page; when it opened, calls callback (when not null) with
// 1, with 0 when the page could not be opened.
void openFacebookFeedDialog(void (*callback)(int));
// The tweet page with text (may be null), its hashtag and link; the callback as above.
void openTweetDialog(const char* text, void (*callback)(int));
void postTweet(const char* text, void (*callback)(int));
// Twitter needs no login here: calls callback at once when it is not null.
void twitterLogin(void (*callback)());
bool isTwitterLoggedIn();
