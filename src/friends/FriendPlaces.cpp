// The friends' places; see FriendPlaces.h.
#include "friends/FriendPlaces.h"

#include "friends/FriendRow.h"
#include "friends/PlayerUser.h"
#include "ui/guiList.h"

#include <algorithm>

// Picks which table rows a friends' list shows, then fills and traces the list. fillFriendRows
// finds the player's index, asks friendRowsShown for the indices, and adds one cFriend for each
// with its 1-based place. describeFriendRows reads the rows back.
std::vector<size_t> friendRowsShown(size_t tableSize, size_t slots, int myPlace)
{
    std::vector<size_t> shown;
    const size_t count = std::min(tableSize, slots);
    for (size_t i = 0; i < count; ++i)
        shown.push_back(i);
    // Example with a table of 10 and 5 slots: myPlace 7 gives 0,1,2,3,7; myPlace 2 gives 0 to 4;
    // myPlace -1 gives 0 to 3, only four rows. A table of 3 with 5 slots gives 0,1,2.
    if (count == 0 || count == tableSize || (myPlace >= 0 && size_t(myPlace) < count))
        return shown;
    // The player is further down (or missing): the last slot is the player's.
    shown.pop_back();
    if (myPlace >= 0)
        shown.push_back(size_t(myPlace));
    return shown;
}

size_t fillFriendRows(guiList& list, const Engine::cXML& rowLayout, const tUserScoreRows& rows,
                      size_t slots, std::string_view layout)
{
    list.clearItems();
    const sSocialUser& me = getPlayerUser();
    int myPlace = -1;
    // Only the first row that matches the player counts as the player's place; any later match is
    // shown with isMe false.
    for (size_t i = 0; i < rows.size() && myPlace < 0; ++i)
        if (isSameUser(rows[i].user, me))
            myPlace = static_cast<int>(i);
    const std::vector<size_t> shown = friendRowsShown(rows.size(), slots, myPlace);
    for (const size_t index : shown) {
        const sUserScore& row = rows[index];
        auto* item = new cFriend(list.getFreeId(), &rowLayout, row.user, row.score,
                                 int(index) == myPlace, layout);
        // The place comes from the table index, so a player moved into the last slot shows a real
        // place such as 8, not 5.
        item->setPlace(static_cast<int>(index) + 1);
        list.addItem(item);
    }
    return shown.size();
}

std::string describeFriendRows(const guiList& list)
{
    std::string text;
    for (guiObject* item : list.getItems())
        if (const auto* row = dynamic_cast<const cFriend*>(item)) {
            if (!text.empty())
                text += ' ';
            text += std::to_string(row->getPlace()) + ':' + (row->isMe() ? "*" : "") +
                    row->getUser().name + ':' + std::to_string(row->getScore());
        }
    return text;
}
