#include <gtest/gtest.h>

#include "net/UrlEncoding.h"

#include <string>
#include <vector>

namespace
{

TEST(UrlEncodingTest, EncodesEverythingButUnreservedCharacters)
{
    struct sCase {
        std::string text;
        std::string encoded;
    };
    const std::vector<sCase> cases = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"m1&user_id=9", "m1%26user_id%3D9"},
        {"a b#c?d/e+f%", "a%20b%23c%3Fd%2Fe%2Bf%25"},
        {"&amp;", "%26amp%3B"},
        {"\xc3\xbc", "%C3%BC"},
        {std::string("a\0b", 3), "a%00b"},
        {"\r\n", "%0D%0A"},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(Engine::urlEncode(c.text), c.encoded) << c.text;
}

TEST(UrlEncodingTest, QueryParametersAreAppendedEncoded)
{
    std::string url = "https://scores.example/get";
    Engine::appendQueryParameter(url, "level_id", "m1&x=1");
    Engine::appendQueryParameter(url, "user_id", "7");
    Engine::appendQueryParameter(url, "user_id", "9#frag");
    EXPECT_EQ(url, "https://scores.example/get?level_id=m1%26x%3D1&user_id=7&user_id=9%23frag");

    std::string withQuery = "http://h/p?app=1";
    Engine::appendQueryParameter(withQuery, "a b", "");
    EXPECT_EQ(withQuery, "http://h/p?app=1&a%20b=");
}

TEST(UrlEncodingTest, AnAddressIsLoggedWithoutWhatStandsBeforeItsLastAt)
{
    struct sCase {
        std::string url;
        std::string shown;
    };
    const std::vector<sCase> cases = {
        {"http://ada:s3cret@scores.example:8080/get?x=1", "scores.example:8080/get?x=1"},
        {"https://a@b:c@h", "h"},
        {"http://:pw@h#f", "h#f"},
        {"ada:s3cret@h/p", "h/p"},
        {"a@b http://ada:pw@host/", "host/"},
        // An "@" past the host cuts there all the same: a "/", "?" or "#" may
        // stand inside a password.
        {"http://h/users/@me?mail=a@b#c@d", "d"},
        {"http://u:p%40x@h/", "h/"},
        {"http://u:p%40h/", "h/"},
        {"http://u:p\xef\xbc\xa0h/", "h/"},
        // Without an "@" nothing is left out.
        {"", ""},
        {"https://scores.example/get?x=1&y=%41", "https://scores.example/get?x=1&y=%41"},
        {"http:/h:8/p", "http:/h:8/p"},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(Engine::urlWithoutUserInfo(c.url), c.shown) << c.url;
    // The log's form is printable and bounded too.
    EXPECT_EQ(Engine::urlForLog("http://u:p@h/\n\x01x"), "h/??x");
    EXPECT_EQ(Engine::urlForLog("ht\ttp://h/\x7f"), "ht?tp://h/?");
    EXPECT_EQ(Engine::urlForLog("http://u:p@h/" + std::string(300, 'a'), 20),
              "h/" + std::string(18, 'a') + "...");
}

// Every form of address the table below can make, with the user and the
// password holding every character that may open, end or hide them: the
// line shows exactly what stands after the last "@", and nothing of the
// user or the password.
TEST(UrlEncodingTest, NoFormOfAddressShowsItsUserOrPassword)
{
    const std::vector<std::string> schemes = {"http",  "HTTPS",  "ftp",      "x-y+z.1", "1http",
                                              " http", "ht\ttp", "\xd0\x96", ""};
    const std::vector<std::string> separators = {
        "://",     ":/",     ":///", ":",     ";//",       ";",       "\xef\xbc\x9a//",
        ":\\/\\/", "\\/\\/", "//",   ":\\\\", "%3A%2F%2F", "\x01://", " "};
    const std::vector<std::string> insides = {"",
                                              "@",
                                              "#",
                                              "/",
                                              "?",
                                              ":",
                                              "\xef\xbc\x9a",
                                              "\x01",
                                              "\n",
                                              "\x7f",
                                              "\xd0\x96",
                                              "\xef\xbc\xa0",
                                              "%40",
                                              "\\/"};
    const std::vector<std::string> hosts = {"h.example:9/p?q=1#f", "127.0.0.1", "[::1]:8/x"};
    for (const std::string& scheme : schemes) {
        for (const std::string& separator : separators) {
            for (const std::string& inside : insides) {
                for (const std::string& host : hosts) {
                    const std::string user = "Us" + inside + "Er";
                    const std::string password = "Pw" + inside + "Wd";
                    const std::string address =
                        scheme + separator + user + ":" + password + "@" + host;
                    const std::string shown = Engine::urlForLog(address);
                    const std::string name = Engine::nameForLog(address);
                    ASSERT_EQ(shown, host) << address;
                    ASSERT_EQ(name, host) << address;
                    // A user alone, and a password behind a wide colon.
                    ASSERT_EQ(Engine::urlForLog(scheme + separator + user + "@" + host), host);
                    ASSERT_EQ(Engine::nameForLog(scheme + separator + user + "\xef\xbc\x9a" +
                                                 password + "@" + host),
                              host)
                        << address;
                }
            }
        }
    }
}

TEST(UrlEncodingTest, AResourceNameIsLoggedAsAnAddressOnlyWhenItIsOne)
{
    const struct {
        std::string name;
        std::string shown;
    } cases[] = {
        {"http://ada:s3cret@127.0.0.1:8080/avatar.png", "127.0.0.1:8080/avatar.png"},
        {"skin:ada@home.png", "home.png"},
        {"http://h/\n.png", "http://h/?.png"},
        // Data files keep their whole name, an "@" and their letters included.
        {"ui/icons@2x.png", "ui/icons@2x.png"},
        {"avatar@home.png", "avatar@home.png"},
        {"ui/a@b@c.png", "ui/a@b@c.png"},
        {"my pictures/a-b_c@2x.png", "my pictures/a-b_c@2x.png"},
        {"fonts/\xd0\x96.png", "fonts/\xd0\x96.png"},
        {"ui/icons.png", "ui/icons.png"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Engine::nameForLog(c.name), c.shown) << c.name;
}

} // namespace
