// One person of the social layer: the local player, a friend, a bot, or a user
// the game asked about but does not know. Records are plain values, copied
// wherever they go; every text is narrow UTF-8.
#pragma once

#include "common/GameNames.h"

#include <cstdint>
#include <string>
#include <utility>

enum eSocialUserKind : int32_t {
    // A built-in opponent of game/bots_and_player.xml.
    kSocialUserBot = 0,
    // The local player while not logged in: uid and name are "PLAYER".
    kSocialUserLocalPlayer = 1,
    // A user of the social service: the logged-in player or a friend.
    kSocialUserNetwork = 2,
    // A user the game asked about but does not know, and the empty record of
    // a pending user-data request.
    kSocialUserUnknown = 3,
};

struct sSocialUser {
    int32_t kind = kSocialUserUnknown;
    std::string uid;
    std::string name;
    std::string email;
    std::string pictureUrl;

    sSocialUser() = default;
    // Kind 1 is the local player "PLAYER"; any other kind has empty texts.
    explicit sSocialUser(int32_t userKind) : kind(userKind)
    {
        if (userKind == kSocialUserLocalPlayer) {
            uid = localPlayerId;
            name = localPlayerId;
        }
    }
    sSocialUser(int32_t userKind, std::string userUid, std::string userName, std::string userEmail,
                std::string userPictureUrl)
        : kind(userKind), uid(std::move(userUid)), name(std::move(userName)),
          email(std::move(userEmail)), pictureUrl(std::move(userPictureUrl))
    {
    }

    bool operator==(const sSocialUser&) const = default;
};
