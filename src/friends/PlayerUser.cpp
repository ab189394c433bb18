// The player's record; see PlayerUser.h.
#include "friends/PlayerUser.h"

#include "friends/FacebookComponent.h"
#include "friends/SocialComponent.h"
#include "ui/guiUnion.h"

// Both branches return a reference, never a copy; the local record is built once, at the first
// call, and is the answer whenever there is no component or no logged-in player.
const sSocialUser& getPlayerUser()
{
    static const sSocialUser localPlayerRecord(kSocialUserLocalPlayer);
    FacebookComponent* component = getFacebookComponent();
    if (component != nullptr && isPlayerLoggedIn())
        return component->getPlayer();
    return localPlayerRecord;
}

std::string describeSocialWidgets(const guiUnion& widgets, std::initializer_list<const char*> names)
{
    const sSocialUser& player = getPlayerUser();
    std::string text = "social " + player.uid + " " + std::to_string(player.kind);
    std::string shown;
    // Names are checked in the given order and listed in that order; a name with no child, or a
    // hidden child, adds nothing: with only "b" of {"a","b"} shown, the text ends in " b".
    for (const char* name : names) {
        const guiObject* widget = widgets.getChild(name);
        if (widget != nullptr && widget->isVisible())
            shown += std::string(" ") + name;
    }
    return text + (shown.empty() ? std::string(" none") : shown);
}
