// The friends' rating tab: the running tournament's scores of the player and
// the friends who play, best first, one row per person (the row template
// "friend" of the tab's layout file) with the place and the coins and stars
// that place would earn, in the tab's list "friend_list".
#pragma once

#include "tournament/TournamentDialogParts.h"
#include "tournament/TournamentManager.h"
#include "ui/guiUnion.h"

#include <cstddef>
#include <string>

class guiList;

class cFriendTournamentTab : public guiUnion, public iTournametFriendsScoresListener
{
  public:
    // More rows than this are not shown.
    static constexpr size_t kMaxRows = 1000;

    // Joins the manager's friends'-scores listeners when there is a manager.
    cFriendTournamentTab(int id, std::string layoutPath);
    ~cFriendTournamentTab() override;

    // Asks for the friends' scores while the player is logged in.
    void load(const Engine::cXML* node) override;
    // Rebuilds the list from the scores.
    void onFriendsScores(const tFriendsScores& scores) override;

    // Adds the rows of sorted[first, end) to the list, places counted from
    // placeOffset + 1; nothing without the social component.
    void fillFriendRows(const tSortedScores& sorted, size_t first, size_t end, guiList& list,
                        const Engine::cXML* row, int placeOffset) const;

  private:
    std::string m_layoutPath;
    // The row layout and the avatars, held from load on.
    cHeldXmlFiles m_files;
};
