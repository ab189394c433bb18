// The friends' rating tab; see FriendTournamentTab.h.
#include "tournament/FriendTournamentTab.h"

#include "friends/Avatars.h"
#include "friends/PlayerUser.h"
#include "friends/SocialComponent.h"
#include "friends/TournamentFriend.h"
#include "interfaces/IResourceManager.h"
#include "system/GameState.h"
#include "ui/guiList.h"
#include "xml/XML.h"

#include <algorithm>
#include <utility>
#include <vector>

// Registering here, and not in load, means a scores answer reaches this tab even when it arrives
// before the layout is loaded.
cFriendTournamentTab::cFriendTournamentTab(int id, std::string layoutPath)
    : guiUnion(id), m_layoutPath(std::move(layoutPath))
{
    if (cTournamentManager* manager = getTournamentManager())
        manager->addFriendsScoresListener(this);
}

// Leaves the listener list joined in the constructor.
cFriendTournamentTab::~cFriendTournamentTab()
{
    if (cTournamentManager* manager = getTournamentManager())
        manager->removeFriendsScoresListener(this);
}

void cFriendTournamentTab::load(const Engine::cXML* node)
{
    guiUnion::load(node);
    // The row layout and the avatars stay held for the tab's life, so the row template and
    // pictures are there whenever scores arrive.
    m_files.hold(m_layoutPath);
    m_files.hold(kAvatarsPath);
    cTournamentManager* manager = getTournamentManager();
    // A value of 0 asks about the running tournament and not the previous one.
    if (isPlayerLoggedIn() && manager != nullptr)
        manager->requestFriendsScores(0);
    // Rows from an earlier load are dropped at once, so stale places do not show while the new
    // answer is awaited.
    if (auto* list = dynamic_cast<guiList*>(getChild("friend_list")))
        list->clearItems();
}

// The list is cleared and rebuilt only when the layout, its "friend" row template and the list are
// all found; otherwise the old rows stay.
void cFriendTournamentTab::onFriendsScores(const tFriendsScores& scores)
{
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    const Engine::cXML* layout = resources != nullptr ? resources->getXML(m_layoutPath) : nullptr;
    const Engine::cXML* row = nullptr;
    auto* list = dynamic_cast<guiList*>(getChild("friend_list"));
    if (layout != nullptr && layout->getChild("friend", row) && list != nullptr) {
        list->clearItems();
        const tSortedScores sorted = cTournamentManager::sortScores(scores);
        // Rows are capped at kMaxRows: 1500 sorted scores give rows for the first 1000 only,
        // placed 1 to 1000.
        fillFriendRows(sorted, 0, std::min(sorted.size(), kMaxRows), *list, row, 0);
    }
    // Balances the getXML call above on every path.
    Engine::releaseXmlByName(m_layoutPath);
}

void cFriendTournamentTab::fillFriendRows(const tSortedScores& sorted, size_t first, size_t end,
                                          guiList& list, const Engine::cXML* row,
                                          int placeOffset) const
{
    FacebookComponent* social = getFacebookComponent();
    if (social == nullptr)
        return;
    cTournamentManager* manager = getTournamentManager();
    // The player's own row is marked by comparing each uid with this one.
    const std::string me = getPlayerUser().uid;
    std::vector<guiObject*> rows;
    rows.reserve(std::min(end, sorted.size()));
    // Row ids are taken one after another from the list's first free id.
    int id = list.getFreeId();
    for (size_t i = first; i < end && i < sorted.size(); ++i) {
        const auto& [uid, score] = sorted[i];
        auto* item =
            new cTournamentFriend(id++, row, social->findUser(uid), score, uid == me, m_layoutPath);
        // The place index is clamped to kMaxRows: with placeOffset 0, i = 2 gives place 3 and the
        // award of index 2, while i = 1200 gives place 1001 and the award of index 1000.
        const int index = static_cast<int>(std::min<size_t>(i, kMaxRows));
        item->setPlace(addClampedToInt(placeOffset, index + 1));
        if (manager != nullptr) {
            const sTournamentAward award = manager->getFriendsPlaceAward(index);
            // A zero coin or star award leaves that part of the row unset.
            if (award.coins != 0)
                item->setAwardCoins(award.coins);
            if (award.stars != 0)
                item->setAwardStars(award.stars);
        }
        rows.push_back(item);
    }
    // Every row is added in one call after the loop.
    list.addItems(rows);
}
