// A helping friend's picture; see HelpFriend.h.
#include "friends/HelpFriend.h"

void cHelpFriend::draw()
{
    if (!isVisible())
        return;
    for (const char* name : {"avatar", "avatar_frame"})
        if (guiObject* picture = getChild(name); picture != nullptr && picture->isVisible())
            picture->draw();
}
