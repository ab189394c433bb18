// The general rating tab: a page of the running tournament's general rating
// and, when the player is not on it, the player's neighbours between two
// separator images ("first_separator_image", "last_separator_image" of the
// tab's layout file; the last one only when the neighbours do not reach down
// to the player). A page without the player is cut to its first three rows
// before the neighbours are asked for. The rows (template "friend") show the
// users' names and pictures once the social network has sent their records.
#pragma once

#include "friends/SocialEvents.h"
#include "tournament/TournamentDialogParts.h"
#include "ui/guiUnion.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class guiList;

class cGeneralTournamentTab
    : public guiUnion,
      public Social::iSocialListener<cGeneralRatingPageEvent>,
      public Social::iSocialListener<cGeneralRetingPlayerNeighborsEvent>,
      public Social::iSocialListener<Social::Facebook::cUsersInfoByFuidsEvent>
{
  public:
    // A page without the player keeps this many rows.
    static constexpr size_t kTopRowsBeforeNeighbours = 3;
    // Longer pages and neighbour lists are cut.
    static constexpr size_t kMaxPageRows = 100;
    static constexpr size_t kMaxNeighbourRows = 101;

    cGeneralTournamentTab(int id, std::string layoutPath);

    // Asks for the first page while the player is logged in; the list stays
    // hidden until rows arrive.
    void load(const Engine::cXML* node) override;
    void onEvent(const cGeneralRatingPageEvent& event) override;
    void onEvent(const cGeneralRetingPlayerNeighborsEvent& event) override;
    void onEvent(const Social::Facebook::cUsersInfoByFuidsEvent& event) override;

    // Adds a row per entry whose user is among users (entries without one are
    // left out), between the optional separators when a row was added.
    void fillRatingRows(const std::deque<sRatingEntry>& entries,
                        const std::vector<sSocialUser>& users, uint32_t total, bool firstSeparator,
                        bool lastSeparator);

    const sRatingPage& getPage() const { return m_page; }
    const sRatingPage& getNeighbours() const { return m_neighbours; }
    bool hasGap() const { return m_gap; }

  private:
    void requestUsers() const;
    // Removes the entries of users the page shows.
    void dropPageUsers(std::deque<sRatingEntry>& entries) const;
    guiList* list() const;

    sRatingPage m_page;
    sRatingPage m_neighbours;
    std::string m_layoutPath;
    // The row layout and the avatars, held from load on.
    cHeldXmlFiles m_files;
    bool m_gap = false;
};
