// The record that stands for the player wherever users are listed: the social
// component's player while logged in, else the one local record ("PLAYER").
#pragma once

#include "friends/SocialUser.h"

const sSocialUser& getPlayerUser();
