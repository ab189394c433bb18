// The picture of any user, from game/bots_and_player.xml: the player's default
// picture ("player") for the local player and for social users (whose own
// picture replaces it once it has arrived; a picture that fails keeps it), and
// the bot's own picture (child of "bots" named by the bot's uid) for a bot.
// Circled pictures are cut round by the "mask" of their element.
#pragma once

#include "friends/SocialUser.h"

class gfxSprite;

inline constexpr const char* kAvatarsPath = "game/bots_and_player.xml";

// A new sprite for the user (the caller owns it), or null for a user of
// another kind, a bot without a description, or a missing file. Given a
// layout sprite, the new one takes its drawn size, position and hot spot.
gfxSprite* createAvatarSprite(const sSocialUser& user, gfxSprite* layoutSprite, bool circled);
