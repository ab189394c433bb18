// A friend who can be asked for help: of a friends' row only the avatar and
// its frame are drawn (the row's texts and medal stay hidden).
#pragma once

#include "friends/FriendRow.h"

class cHelpFriend : public cFriend
{
  public:
    using cFriend::cFriend;

    void draw() override;
};
