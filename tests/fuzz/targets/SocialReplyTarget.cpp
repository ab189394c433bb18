// Fuzz target: the social service's replies, read as the social delegate reads
// them: one JSON object, a server error refused, then the player record of a
// login or user reply ("user") and the user list of a friends or users reply
// ("users"). A record taken is a network user with a uid of 1-128 bytes,
// bounded texts and no picture address but a web one; a list taken holds at
// most the allowed count of them; a refusal gives its reason and changes
// nothing.
#include "fuzz/FuzzTarget.h"

#include "TextConversions.h"
#include "friends/SocialHttpDelegate.h"
#include "net/JsonResponse.h"

#include <string>
#include <vector>

namespace
{

bool isFetchable(const std::string& url)
{
    return url.empty() || url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

void checkSocialUser(const sSocialUser& user)
{
    if (user.kind != kSocialUserNetwork)
        fuzz::fail("a user read from a reply is not a network user");
    else if (user.uid.empty() || user.uid.size() > kMaxSocialUidLength)
        fuzz::fail("a user's uid is empty or too long");
    else if (user.name.size() > kMaxSocialNameLength || user.email.size() > kMaxSocialNameLength)
        fuzz::fail("a user's name or address is too long");
    else if (user.pictureUrl.size() > kMaxSocialPictureUrlLength || !isFetchable(user.pictureUrl))
        fuzz::fail("a user's picture address is too long or not a web address");
    // The name is shown as the game shows every text.
    (void)Engine::utf8ToWide(user.name);
}

int fuzzSocialReply(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> body(data, data + size);
    Engine::cJsonDocument document;
    if (!Engine::parseJsonResponse(body, document) || !document.root().isObject())
        return 0;
    const Engine::cJsonValue root = document.root();

    const sSocialUser before(kSocialUserUnknown, "before", "", "", "");
    sSocialUser user = before;
    std::string reason;
    if (readSocialUser(root["user"], user, reason))
        checkSocialUser(user);
    else if (reason.empty() || user.uid != before.uid)
        fuzz::fail("a refused user gave no reason or was changed");

    std::vector<sSocialUser> users(1, before);
    reason.clear();
    if (readSocialUsers(root, users, reason)) {
        if (users.size() > kMaxSocialUsers)
            fuzz::fail("more users taken than allowed");
        for (const sSocialUser& listed : users)
            checkSocialUser(listed);
    } else if (reason.empty() || users.size() != 1 || users[0].uid != before.uid) {
        fuzz::fail("a refused list gave no reason or was changed");
    }
    // The session, like and request answers are read member by member.
    for (const char* name : {"session", "liked", "ok"}) {
        const Engine::cJsonValue value = root[name];
        if (value.isString())
            (void)value.getString();
        else if (value.isBool())
            (void)value.getBool();
    }
    return 0;
}

} // namespace

ZD_FUZZ_TARGET("social_reply", fuzzSocialReply)
