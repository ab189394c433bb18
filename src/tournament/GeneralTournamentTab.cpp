// The general rating tab; see GeneralTournamentTab.h.
#include "tournament/GeneralTournamentTab.h"

#include "friends/Avatars.h"
#include "friends/SocialComponent.h"
#include "friends/TournamentFriend.h"
#include "friends/UsersData.h"
#include "interfaces/IResourceManager.h"
#include "system/GameState.h"
#include "tournament/TournamentManager.h"
#include "tournament/TournamentPlayer.h"
#include "ui/guiImage.h"
#include "ui/guiList.h"
#include "xml/XML.h"

#include <algorithm>
#include <utility>

namespace
{

// A shorter deque is left as it is; for example, 150 entries with a count of 100 keep the first
// 100.
void keepFirst(std::deque<sRatingEntry>& entries, size_t count)
{
    if (entries.size() > count)
        entries.resize(count);
}

// The image is added only when the layout has a child of that name, and the id is advanced only
// then, so ids stay consecutive.
void addSeparator(std::vector<guiObject*>& items, int& id, const Engine::cXML& layout,
                  const char* name)
{
    const Engine::cXML* image = nullptr;
    if (layout.getChild(name, image))
        items.push_back(new guiImage(id++, image));
}

} // namespace

cGeneralTournamentTab::cGeneralTournamentTab(int id, std::string layoutPath)
    : guiUnion(id), m_layoutPath(std::move(layoutPath))
{
}

// Looked up by name on each call, so it is null whenever the layout has no list called
// "friend_list".
guiList* cGeneralTournamentTab::list() const
{
    return dynamic_cast<guiList*>(getChild("friend_list"));
}

void cGeneralTournamentTab::load(const Engine::cXML* node)
{
    guiUnion::load(node);
    m_files.hold(m_layoutPath);
    m_files.hold(kAvatarsPath);
    cTournamentManager* manager = getTournamentManager();
    if (isPlayerLoggedIn() && manager != nullptr)
        manager->requestGeneralRatingPage(0);
    showWidget(list(), false);
}

void cGeneralTournamentTab::onEvent(const cGeneralRatingPageEvent& event)
{
    cTournamentManager* manager = getTournamentManager();
    // Pages of another tournament are ignored, and so is any page while there is no social
    // component; the stored page is left untouched.
    if (manager == nullptr || event.m_page.tournamentId != manager->getTournamentId() ||
        getFacebookComponent() == nullptr)
        return;
    m_page = event.m_page;
    keepFirst(m_page.entries, kMaxPageRows);
    // An empty page does not change the list or ask for users.
    if (m_page.entries.empty())
        return;
    const std::string me = tournamentSocialPlayerUid();
    const bool onPage = std::any_of(m_page.entries.begin(), m_page.entries.end(),
                                    [&me](const sRatingEntry& entry) { return entry.uid == me; });
    // For example, a 10-row page without the player is cut to 3 rows, and users are asked for only
    // when the neighbours arrive. A page of 3 rows or fewer is shown whole, together with any
    // neighbours already stored.
    if (!onPage && m_page.entries.size() > kTopRowsBeforeNeighbours) {
        keepFirst(m_page.entries, kTopRowsBeforeNeighbours);
        manager->requestPlayerNeighbours(0);
        return;
    }
    // Neighbours of an earlier answer would show the player or a page row twice.
    if (onPage)
        m_neighbours.entries.clear();
    else
        dropPageUsers(m_neighbours.entries);
    requestUsers();
}

// The tournament is checked before the neighbours are stored; the social component is checked only
// after, so a list that arrives without it is kept but not shown.
void cGeneralTournamentTab::onEvent(const cGeneralRetingPlayerNeighborsEvent& event)
{
    cTournamentManager* manager = getTournamentManager();
    if (manager == nullptr || event.m_page.tournamentId != manager->getTournamentId())
        return;
    m_neighbours = event.m_page;
    keepFirst(m_neighbours.entries, kMaxNeighbourRows);
    if (getFacebookComponent() == nullptr)
        return;
    std::deque<sRatingEntry>& neighbours = m_neighbours.entries;
    if (!neighbours.empty()) {
        // When the list does not end with the player, its first entry is dropped and the last
        // separator is shown. For example, 101 neighbours ending with someone else leave 100 rows
        // followed by a separator.
        if (neighbours.back().uid != tournamentSocialPlayerUid()) {
            neighbours.pop_front();
            m_gap = true;
        }
        // Keeps anyone already on the page from showing twice.
        dropPageUsers(neighbours);
    }
    requestUsers();
}

// Each page uid is erased from entries, so the cost grows with the page size times the number of
// entries.
void cGeneralTournamentTab::dropPageUsers(std::deque<sRatingEntry>& entries) const
{
    for (const sRatingEntry& shown : m_page.entries)
        std::erase_if(entries,
                      [&shown](const sRatingEntry& entry) { return entry.uid == shown.uid; });
}

// One request covers the page's users followed by the neighbours' users.
void cGeneralTournamentTab::requestUsers() const
{
    std::vector<std::string> uids;
    uids.reserve(m_page.entries.size() + m_neighbours.entries.size());
    for (const sRatingEntry& entry : m_page.entries)
        uids.push_back(entry.uid);
    for (const sRatingEntry& entry : m_neighbours.entries)
        uids.push_back(entry.uid);
    requestUsersInfo(uids);
}

// The whole list is rebuilt from the stored page and neighbours on each users answer; entries
// whose user is not in the answer get no row.
void cGeneralTournamentTab::onEvent(const Social::Facebook::cUsersInfoByFuidsEvent& event)
{
    guiList* rows = list();
    if (rows == nullptr)
        return;
    rows->clearItems();
    if (!m_page.entries.empty())
        fillRatingRows(m_page.entries, event.m_users, m_page.total, false, false);
    if (!m_neighbours.entries.empty())
        fillRatingRows(m_neighbours.entries, event.m_users, m_page.total, true, m_gap);
    showWidget(rows, !rows->getItems().empty());
}

void cGeneralTournamentTab::fillRatingRows(const std::deque<sRatingEntry>& entries,
                                           const std::vector<sSocialUser>& users, uint32_t total,
                                           bool firstSeparator, bool lastSeparator)
{
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    const Engine::cXML* layout = resources != nullptr ? resources->getXML(m_layoutPath) : nullptr;
    const Engine::cXML* row = nullptr;
    guiList* rows = list();
    // Every early return still releases the layout taken just above.
    if (layout == nullptr || !layout->getChild("friend", row) || rows == nullptr) {
        Engine::releaseXmlByName(m_layoutPath);
        return;
    }
    // The separators frame shown rows only: a part whose users all stayed
    // unknown leaves no lone separator.
    bool anyShown = false;
    std::vector<guiObject*> items;
    items.reserve(entries.size() + 2);
    int id = rows->getFreeId();
    cTournamentManager* manager = getTournamentManager();
    const std::string me = tournamentSocialPlayerUid();
    for (const sRatingEntry& entry : entries) {
        // Linear search of the answer for each entry.
        const auto user = std::find_if(users.begin(), users.end(), [&entry](const sSocialUser& u) {
            return u.uid == entry.uid;
        });
        if (user == users.end())
            continue;
        if (!anyShown && firstSeparator)
            addSeparator(items, id, *layout, "first_separator_image");
        anyShown = true;
        auto* item =
            new cTournamentFriend(id++, row, *user, entry.score, entry.uid == me, m_layoutPath);
        // The row shows entry.place + 1, while the award is looked up with entry.place itself
        // together with the total.
        item->setPlace(addClampedToInt(entry.place, 1));
        if (manager != nullptr) {
            const sTournamentAward award = manager->getGeneralPlaceAward(entry.place, total);
            if (award.coins != 0)
                item->setAwardCoins(award.coins);
            if (award.stars != 0)
                item->setAwardStars(award.stars);
        }
        items.push_back(item);
    }
    if (anyShown && lastSeparator)
        addSeparator(items, id, *layout, "last_separator_image");
    rows->addItems(items);
    Engine::releaseXmlByName(m_layoutPath);
}
