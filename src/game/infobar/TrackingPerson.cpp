// The battle's chase widget; see TrackingPerson.h.
#include "game/infobar/TrackingPerson.h"

#include "Conversions.h"
#include "Platform.h"
#include "common/gfxSprite.h"
#include "friends/Avatars.h"
#include "friends/PlayerUser.h"
#include "ui/guiImage.h"
#include "ui/guiProgressBar.h"
#include "ui/guiText.h"
#include "xml/XML.h"

#include <algorithm>
#include <utility>

namespace
{
// The names of the layout children that getChild looks up; a child that is missing or of another
// widget type is skipped wherever it is used.
constexpr const char* kAvatarPerson = "avatar_person";
constexpr const char* kPlayerScore = "player_score";
constexpr const char* kProgress = "progress";

// Whether row a stands above row b in a mission's table (score highest first,
// then uid ascending).
bool ranksAbove(const sUserScore& a, const sUserScore& b)
{
    // Equal scores fall back to uid, so with two rows of 300 the one with the smaller uid stands
    // above; climb therefore passes a friend only with a higher score or a tie won on uid.
    if (a.score != b.score)
        return a.score > b.score;
    return a.user.uid < b.user.uid;
}
} // namespace

cTrackingPerson::cTrackingPerson(int id, const Engine::cXML* node, const char* childName)
    : guiUnion(id)
{
    // When the named child is absent, the node itself is loaded.
    const Engine::cXML* source = node;
    if (node != nullptr && childName != nullptr)
        if (const Engine::cXML* child = Engine::childOf(node, childName))
            source = child;
    load(source);
}

cTrackingPerson::~cTrackingPerson() = default;

const sSocialUser* cTrackingPerson::getShownUser() const
{
    return m_shown >= 0 ? &m_avatars[size_t(m_shown)].user : nullptr;
}

void cTrackingPerson::setRating(const tUserScoreRows& rows)
{
    m_rows = rows;
    // Room for every user's picture, so that caching them never moves the rest.
    m_avatars.reserve(m_avatars.size() + m_rows.size() + 1);
    // refresh places the player and shows the first avatar; the score text is reset afterwards, so
    // it shows "0" even when the player is not found.
    refresh();
    if (auto* text = dynamic_cast<guiText*>(getChild(kPlayerScore)))
        text->setText(u"0");
}

void cTrackingPerson::refresh()
{
    sortScores(m_rows);
    m_myIndex = findMyPlace(m_rows);
    if (m_myIndex < 0) {
        Engine::debugPrint("can't find me in DataRanking");
        return;
    }
    // Index 0 means no one is above, so the player's own avatar is shown; otherwise it is the row
    // directly above.
    showAvatar(m_myIndex == 0 ? getPlayerUser() : m_rows[size_t(m_myIndex) - 1].user);
}

void cTrackingPerson::climb()
{
    size_t i = size_t(m_myIndex);
    // Moves the player's row up one swap at a time: with scores 300, 250, 200 and the player's 200
    // raised to 260, it passes 250 and stops below 300 at index 1.
    while (i > 0 && ranksAbove(m_rows[i], m_rows[i - 1])) {
        std::swap(m_rows[i], m_rows[i - 1]);
        --i;
    }
    m_myIndex = int(i);
}

void cTrackingPerson::showAvatar(const sSocialUser& user)
{
    auto* image = dynamic_cast<guiImage*>(getChild(kAvatarPerson));
    if (image == nullptr)
        return;
    int index = -1;
    for (size_t i = 0; i < m_avatars.size() && index < 0; ++i)
        if (isSameUser(m_avatars[i].user, user))
            index = int(i);
    // That user's picture is already on show, so there is nothing to swap.
    if (index >= 0 && index == m_shown)
        return;
    if (index < 0) {
        // Made only the first time a user is shown; later showings reuse the cached sprite.
        gfxSprite* picture = createAvatarSprite(user, image->getSprite(), true);
        // No picture could be made, so the current avatar stays.
        if (picture == nullptr)
            return;
        m_avatars.push_back({user, std::unique_ptr<gfxSprite>(picture)});
        index = int(m_avatars.size()) - 1;
    }
    // The image takes the picture; the one it showed goes back to its keeper.
    std::unique_ptr<gfxSprite>& incoming = m_avatars[size_t(index)].sprite;
    image->swapSprite(incoming);
    std::unique_ptr<gfxSprite>& keeper =
        m_shown < 0 ? m_placeholder : m_avatars[size_t(m_shown)].sprite;
    // After the swap, incoming holds the image's former picture; it goes to m_placeholder when the
    // layout's picture was on show, and otherwise back to the slot of the avatar that was shown.
    keeper = std::move(incoming);
    m_shown = index;
}

void cTrackingPerson::updateScore(int score)
{
    if (m_myIndex < 0)
        return;
    sUserScore& mine = m_rows[size_t(m_myIndex)];
    // An equal score changes nothing; a lower one skips the climb and keeps the row at the
    // player's best, but still updates the text and bar below.
    if (score == mine.score)
        return;
    if (score > mine.score) {
        mine.score = score;
        climb();
        showAvatar(m_myIndex == 0 ? getPlayerUser() : m_rows[size_t(m_myIndex) - 1].user);
    }
    // best is the player's row score: the stored best, or the battle score once that has passed
    // it.
    const int best = m_rows[size_t(m_myIndex)].score;
    if (auto* text = dynamic_cast<guiText*>(getChild(kPlayerScore)))
        text->setText(toWString(score));
    if (auto* bar = dynamic_cast<guiProgressBar*>(getChild(kProgress))) {
        // For example, a best of 200 and a score of 50 give 25; a best of 0 shows an empty bar
        // instead of dividing by zero.
        const float fraction = best > 0 ? float(score) * 100.0f / float(best) : 0.0f;
        bar->setProgress(int(std::clamp(fraction, 0.0f, 100.0f)));
    }
}
