// The social layer as the screens see it: the optional social component
// (FacebookComponent.h) with its delegate, and the social events. While the
// component's pointer is empty the player is never logged in and no login event
// is ever sent, so every social feature rests.
#pragma once

#include "friends/FacebookComponent.h"
#include "friends/FacebookDelegate.h"
#include "friends/SocialEvents.h"

// True while a social component exists, its delegate's session is open and the
// player's record comes from a social login.
bool isPlayerLoggedIn();
