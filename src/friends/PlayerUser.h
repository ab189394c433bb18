// The record that stands for the player wherever users are listed: the social
// component's player while logged in, else the one local record ("PLAYER").
#pragma once

#include "friends/SocialUser.h"

#include <initializer_list>
#include <string>

class guiUnion;

const sSocialUser& getPlayerUser();

// For the traces of the program's tests: "social <player uid> <kind>" and the
// named children of the union that are shown, or "none".
std::string describeSocialWidgets(const guiUnion& widgets,
                                  std::initializer_list<const char*> names);
