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

TEST(UrlEncodingTest, AnAddressIsLoggedWithoutItsUserInformation)
{
    struct sCase {
        std::string url;
        std::string shown;
    };
    const std::vector<sCase> cases = {
        {"http://ada:s3cret@scores.example:8080/get?x=1", "http://scores.example:8080/get?x=1"},
        {"https://ada@h/p", "https://h/p"},
        {"https://a@b:c@h", "https://h"},
        {"http://:pw@h#f", "http://h#f"},
        {"ada:s3cret@h/p", "h/p"},
        {"//ada:s3cret@h/p", "//h/p"},
        // libcurl reads these as user and password too, whatever the slashes.
        {"http:/ada:s3cret@h/p", "http:/h/p"},
        {"http:///ada:s3cret@h/p", "http:///h/p"},
        {"HTTPS:////ada@h?x=1", "HTTPS:////h?x=1"},
        {"http:ada:s3cret@h/p", "http:h/p"},
        {"ftp:ada:s3cret@h/p", "h/p"},
        {"///ada:s3cret@h/p", "///h/p"},
        // Whatever stands before the slashes: a blank, a control character,
        // a scheme that starts with a digit, junk with an "@" of its own.
        {" http://ada:pw@host/", " http://host/"},
        {"ht\ttp://ada:pw@host/", "ht\ttp://host/"},
        {"1http://ada:pw@host/", "1http://host/"},
        {" http:/ada:pw@host/", " http:/host/"},
        {"\x01:///ada:pw@host?x", "\x01:///host?x"},
        {"1http:ada:pw@host/p", "host/p"},
        {"a@b http://ada:pw@host/", "b http://host/"},
        // An "@" past the host is no user information.
        {"http://h/users/@me?mail=a@b#c@d", "http://h/users/@me?mail=a@b#c@d"},
        {"http://h?q=ada:pw@x", "http://h?q=ada:pw@x"},
        {"", ""},
        {"https://scores.example", "https://scores.example"},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(Engine::urlWithoutUserInfo(c.url), c.shown) << c.url;
    // The log's form is printable and bounded too.
    EXPECT_EQ(Engine::urlForLog("http://u:p@h/\n\x01x"), "http://h/??x");
    EXPECT_EQ(Engine::urlForLog("ht\ttp://ada:pw@host/"), "ht?tp://host/");
    EXPECT_EQ(Engine::urlForLog("http://u:p@h/" + std::string(300, 'a'), 20),
              "http://h/" + std::string(11, 'a') + "...");
}

TEST(UrlEncodingTest, AResourceNameIsLoggedAsAnAddressOnlyWhenItIsOne)
{
    const struct {
        std::string name;
        std::string shown;
    } cases[] = {
        {"http://ada:s3cret@127.0.0.1:8080/avatar.png", "http://127.0.0.1:8080/avatar.png"},
        {"HTTPS://ada@pics.example/a.png", "HTTPS://pics.example/a.png"},
        {"//ada:s3cret@h/a.png", "//h/a.png"},
        {"http:/ada:s3cret@h/a.png", "http:/h/a.png"},
        {"https:ada:s3cret@h/a.png", "https:h/a.png"},
        {"http://u:p@h/\n.png", "http://h/?.png"},
        {" http://ada:pw@host/a.png", " http://host/a.png"},
        {"1http://ada:pw@host/a.png", "1http://host/a.png"},
        // Data files keep their whole name, an "@" and their letters included.
        {"ui/icons@2x.png", "ui/icons@2x.png"},
        {"avatar@home.png", "avatar@home.png"},
        {"skin:ada@home.png", "skin:ada@home.png"},
        {"fonts/\xd0\x96.png", "fonts/\xd0\x96.png"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Engine::nameForLog(c.name), c.shown) << c.name;
}

} // namespace
