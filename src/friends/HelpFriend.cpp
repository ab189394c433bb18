// A helping friend's picture; see HelpFriend.h.
#include "friends/HelpFriend.h"

#include "friends/CircledAvatarBatch.h"

void cHelpFriend::draw()
{
    if (!isVisible())
        return;
    if (guiObject* picture = getChild("avatar"); picture != nullptr && picture->isVisible())
        picture->draw();
    // After the picture, which may wait in round avatars' batch.
    if (guiObject* frame = getChild("avatar_frame"); frame != nullptr && frame->isVisible())
        cCircledAvatarBatch::drawOver(*frame);
}
