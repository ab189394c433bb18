// A friends' ranking row; see FriendRow.h.
#include "friends/FriendRow.h"

#include "Conversions.h"
#include "Platform.h"
#include "TextConversions.h"
#include "common/gfxFont.h"
#include "friends/Avatars.h"
#include "friends/CircledAvatarBatch.h"
#include "ui/guiImage.h"
#include "ui/guiText.h"
#include "xml/XML.h"

#include <string>

namespace
{

// Builds one ranking row from its layout section. It swaps in the user's picture, scales the
// player's own row, fills the name and score, and hides the medal strip until setPlace picks
// either the medal or the number. While a round avatars' batch is open, draw holds the frame back
// so that it lands over the batched picture. Two helpers reach an image widget's sprite and scale
// it about its hot spot.
gfxSprite* spriteOf(guiObject* widget)
{
    auto* image = dynamic_cast<guiImage*>(widget);
    return image != nullptr ? image->getSprite() : nullptr;
}

// Grows or shrinks the sprite about its hot spot.
void scaleSprite(gfxSprite* sprite, float scale)
{
    // A null sprite and a scale of exactly 1 are left untouched.
    if (sprite == nullptr || scale == 1.0f)
        return;
    // Example: a drawn width of 40 at scale 1.5 becomes 60. The final true keeps the hot spot.
    sprite->setSize(float(sprite->drawnWidth()) * scale, float(sprite->drawnHeight()) * scale,
                    true);
}

} // namespace

cFriend::cFriend(int id, const Engine::cXML* row, const sSocialUser& user, int score, bool isMe,
                 std::string_view layout)
    : guiUnion(id), m_user(user), m_score(score), m_isMe(isMe)
{
    load(row);
    // The first frame is saved before any setRect, so setPlace always offsets from it rather than
    // from a medal already shown.
    if (const gfxSprite* medal = spriteOf(getChild("prize_place")))
        medal->getRect(m_medalRect);
    // The user's own picture in place of the layout's, round when the row asks.
    if (auto* avatar = dynamic_cast<guiImage*>(getChild("avatar"))) {
        int circled = 0;
        // circled starts at 0, so without a row the picture is not round.
        if (row != nullptr)
            fromWString(circled, row->getAttribute("circled_avatar"));
        // When no sprite comes back, the layout's own picture stays.
        if (gfxSprite* picture = createAvatarSprite(user, avatar->getSprite(), circled != 0))
            avatar->setSprite(picture);
    }
    // This comes after the avatar swap, so the user's picture is the one that gets scaled.
    if (isMe && row != nullptr)
        scaleOwnRow(*row, layout);
    if (auto* name = dynamic_cast<guiText*>(getChild("user_name")))
        name->setText(utf8ToWide(user.name));
    if (auto* text = dynamic_cast<guiText*>(getChild("score")))
        text->setText(toWString(score));
    showWidget(getChild("me_back"), isMe);
    // The strip stays hidden until setPlace chooses it.
    showWidget(getChild("prize_place"), false);
    m_frame = getChild("avatar_frame");
}

void cFriend::draw()
{
    // With no frame, a hidden frame or no open batch, the row draws normally, frame included.
    if (m_frame == nullptr || !m_frame->isVisible() || cCircledAvatarBatch::current() == nullptr) {
        guiUnion::draw();
        return;
    }
    // The picture may wait in the batch: the frame goes after it.
    m_frame->setVisible(false);
    guiUnion::draw();
    m_frame->setVisible(true);
    if (isVisible())
        cCircledAvatarBatch::drawOver(*m_frame);
}

void cFriend::scaleOwnRow(const Engine::cXML& row, std::string_view layout)
{
    float fontScale = 0.0f;
    fromWString(fontScale, row.getAttribute("scale_player"));
    // The negated test also catches NaN and the 0 that remains when the attribute is missing.
    if (!(fontScale > 0.0f)) {
        fontScale = 1.0f;
        Engine::debugPrint(
            "(WW) %s: the player's friend row has no valid \"scale_player\"; 1 is used",
            layout.empty() ? "a friends' list" : std::string(layout).c_str());
    }
    const struct {
        const char* text;
        const char* position;
    } texts[] = {{"user_name", "player_name_position"}, {"score", "player_score_position"}};
    for (const auto& entry : texts) {
        auto* text = dynamic_cast<guiText*>(getChild(entry.text));
        if (text == nullptr)
            continue;
        if (gfxFont* font = text->getFont())
            font->setMultiplier(fontScale);
        const std::u16string& position = row.getAttribute(entry.position);
        if (!position.empty()) {
            Engine::cVector2 at = text->getPosition();
            // The current position is the starting value handed to fromWString, and its result
            // becomes the new position.
            text->setPosition(fromWString(at, position));
        }
    }
    float pictureScale = 1.0f;
    fromWString(pictureScale, row.getAttribute("scale_avatar"));
    // An invalid picture scale falls back to 1 without a log line.
    if (!(pictureScale > 0.0f))
        pictureScale = 1.0f;
    scaleSprite(spriteOf(getChild("avatar")), pictureScale);
    scaleSprite(spriteOf(getChild("avatar_frame")), pictureScale);
}

void cFriend::setPlace(int place)
{
    // The early return means a first setPlace(0) changes nothing, since m_place starts at 0.
    if (place == m_place)
        return;
    m_place = place;
    guiObject* strip = getChild("prize_place");
    gfxSprite* medal = spriteOf(strip);
    const bool showsMedal = place >= 1 && place <= 3 && medal != nullptr;
    if (showsMedal) {
        sSpriteRect frame = m_medalRect;
        // Example: frames 30 wide and place 3 move x by 60 from the first frame.
        frame.x += float(place - 1) * m_medalRect.width;
        medal->setRect(frame);
    }
    auto* text = dynamic_cast<guiText*>(getChild("place"));
    // The number is written only when no medal shows. The strip and the text are always shown
    // opposite each other.
    if (text != nullptr && !showsMedal)
        text->setText(toWString(place));
    showWidget(strip, showsMedal);
    showWidget(text, !showsMedal);
}
