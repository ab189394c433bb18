// The share pages (see SocialShare.h).
#include "friends/SocialShare.h"

#include "Platform.h"
#include "interfaces/IEngine.h"
#include "interfaces/ISettings.h"
#include "net/UrlEncoding.h"

#include <algorithm>
#include <vector>

namespace
{

// Empty by default; openSharePage then uses Engine::openUrl.
std::function<bool(const std::string&)> s_urlOpener;
// Empty by default; networkIsAvailable then asks the engine, or the platform when there is no
// engine instance.
std::function<bool()> s_networkCheck;

std::vector<Social::iOfflineListener*>& offlineListeners()
{
    // A function-local static, so the list is built at first use, including a first use from a
    // listener's destructor.
    static std::vector<Social::iOfflineListener*> listeners;
    return listeners;
}

bool isHostCharacter(char c)
{
    // Letters, digits, dots and hyphens, and ':' for a port. An empty value passes all_of, so an
    // unset host is returned empty without a warning.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == ':';
}

bool isHostKey(const char* key)
{
    const std::string name = key;
    return name == "share_feed_host" || name == "share_tweet_host" || name == "share_site";
}

std::string trimmed(const std::string& text)
{
    // Example: "  a.b \n" gives "a.b"; text made only of blanks gives an empty string.
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

bool networkIsAvailable()
{
    if (s_networkCheck)
        return s_networkCheck();
    if (Engine::iEngine* engine = Engine::iEngine::instance())
        return engine->isNetworkAvailable();
    return Engine::platform::networkAvailable();
}

void notifyOffline()
{
    // A copy: a listener may remove itself (or another) while it is told.
    const std::vector<Social::iOfflineListener*> listeners = offlineListeners();
    for (Social::iOfflineListener* listener : listeners) {
        const auto& current = offlineListeners();
        // A listener removed by an earlier one in this round is skipped; one added during the
        // round is not told until the next offline share.
        if (std::find(current.begin(), current.end(), listener) != current.end())
            listener->onOffline();
    }
}

// The length of the UTF-8 sequence that starts with lead (1 for a stray byte).
size_t sequenceLength(unsigned char lead)
{
    // Example: 0xE2 gives 3, 0xC3 gives 2, and a continuation byte (0x80 to 0xBF) or a byte from
    // 0xF8 up gives 1.
    if (lead >= 0xF0 && lead < 0xF8)
        return 4;
    if (lead >= 0xE0)
        return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

// Appends the encoded text to url while url stays within limit characters,
// stopping before the first character (whole UTF-8 sequence) that would not fit.
bool appendEncodedCapped(std::string& url, const std::string& text, size_t limit)
{
    for (size_t at = 0; at < text.size();) {
        // The min keeps a sequence cut short at the end of text from reaching past it; each
        // sequence is encoded whole, so a character is never split across the cap.
        const size_t length =
            std::min(sequenceLength(static_cast<unsigned char>(text[at])), text.size() - at);
        const std::string encoded = Engine::urlEncode(text.substr(at, length));
        // Stops at the first sequence that would pass limit, leaving url with only the whole
        // characters before it.
        if (url.size() + encoded.size() > limit)
            return false;
        url += encoded;
        at += length;
    }
    return true;
}

bool openSharePage(const std::string& url, void (*callback)(int))
{
    // An empty address comes from the makers: unset hosts, or an address that would pass
    // kMaxShareUrlLength.
    if (url.empty()) {
        Engine::debugPrintString("(WW) share: the page's host is not set; nothing is opened");
        return false;
    }
    // Offline the callback is not called; only the offline listeners hear of it.
    if (!networkIsAvailable()) {
        notifyOffline();
        return false;
    }
    const bool opened = s_urlOpener ? s_urlOpener(url) : Engine::openUrl(url);
    if (callback != nullptr)
        callback(opened ? 1 : 0);
    return opened;
}

} // namespace

namespace Social
{

iOfflineListener::~iOfflineListener()
{
    // Each listener leaves the list as it is destroyed, so notifyOffline's check against the live
    // list skips it.
    removeOfflineListener(this);
}

void addOfflineListener(iOfflineListener* listener)
{
    auto& listeners = offlineListeners();
    // Null and duplicates are ignored, so a listener is told at most once per offline share.
    if (listener != nullptr &&
        std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back(listener);
}

void removeOfflineListener(iOfflineListener* listener)
{
    auto& listeners = offlineListeners();
    // Removing a listener that is not in the list does nothing.
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

std::string shareSetting(const char* key)
{
    std::string value;
    // Without a settings instance, value stays empty.
    if (Engine::iSettings* settings = Engine::iSettings::instance())
        settings->getString("network", key, value);
    value = trimmed(value);
    // A host key holding any other character reads as empty, which also hides its share button
    // through canPostToFeed or canTweet.
    if (isHostKey(key) && !std::all_of(value.begin(), value.end(), isHostCharacter)) {
        Engine::debugPrintString(std::string("(WW) sys/settings.xml: network/") + key +
                                 " is not a host name; sharing there stays off");
        return {};
    }
    return value;
}

bool canPostToFeed()
{
    // share_site is not needed here; without it the feed page gets an empty redirect.
    return !shareSetting("share_feed_host").empty() && !shareSetting("share_app_id").empty();
}

bool canTweet()
{
    return !shareSetting("share_tweet_host").empty();
}

std::string makeFeedDialogUrl()
{
    if (!canPostToFeed())
        return {};
    const std::string host = shareSetting("share_feed_host");
    const std::string site = shareSetting("share_site");
    // Without share_site, redirect_uri is sent with an empty value.
    const std::string redirect =
        site.empty() ? std::string() : "https://" + site + "/facebook_callback.html";
    std::string url = "https://" + host + "/dialog/feed";
    url += "?app_id=" + Engine::urlEncode(shareSetting("share_app_id"));
    url += "&link=" + Engine::urlEncode("https://" + host + "/docs/reference/dialogs/");
    url += "&picture=";
    url += "&name=" + Engine::urlEncode("Zirudorave");
    url += "&caption=" + Engine::urlEncode("Zirudorave");
    url += "&description=" + Engine::urlEncode("I play Zirudorave!");
    url += "&redirect_uri=" + Engine::urlEncode(redirect);
    // An address past the cap is dropped whole rather than cut, and openSharePage then opens
    // nothing.
    if (url.size() > kMaxShareUrlLength)
        return {};
    return url;
}

std::string makeTweetUrl(const char* text)
{
    if (!canTweet())
        return {};
    std::string url = "https://" + shareSetting("share_tweet_host") + "/intent/tweet?text=";
    // The hashtag and link always fit; the player's text is cut to leave them room.
    const std::string tail = Engine::urlEncode(std::string("#") + tweetHashtag + " " + tweetLink);
    // If the host part and the tail alone pass the cap, no address is made.
    if (url.size() + tail.size() > kMaxShareUrlLength)
        return {};
    // The text gets a trailing blank, and its cap is what remains after reserving the tail.
    // Example: a 40-character start and a 10-character tail give a limit of 1013, leaving 973
    // characters for the encoded text.
    if (text != nullptr &&
        !appendEncodedCapped(url, std::string(text) + " ", kMaxShareUrlLength - tail.size()))
        Engine::debugPrintString("(WW) share: the tweet's text is too long and was cut");
    url += tail;
    return url;
}

void setShareUrlOpener(std::function<bool(const std::string&)> opener)
{
    // An empty function restores Engine::openUrl, since openSharePage tests the opener before
    // calling it.
    s_urlOpener = std::move(opener);
}

void setShareNetworkCheck(std::function<bool()> check)
{
    s_networkCheck = std::move(check);
}

} // namespace Social

void openFacebookFeedDialog(void (*callback)(int))
{
    openSharePage(Social::makeFeedDialogUrl(), callback);
}

void openTweetDialog(const char* text, void (*callback)(int))
{
    openSharePage(Social::makeTweetUrl(text), callback);
}

void postTweet(const char* text, void (*callback)(int))
{
    // The same as openTweetDialog: the page opens and the callback gets its result.
    openTweetDialog(text, callback);
}

void twitterLogin(void (*callback)())
{
    // Nothing is asked of a service; the callback runs at once.
    if (callback != nullptr)
        callback();
}

bool isTwitterLoggedIn()
{
    // Always true, to match twitterLogin, which needs no login.
    return true;
}
