// A friends' ranking row; see FriendRow.h.
#include "friends/FriendRow.h"

#include "Conversions.h"
#include "TextConversions.h"
#include "friends/Avatars.h"
#include "ui/guiImage.h"
#include "ui/guiText.h"
#include "xml/XML.h"

#include <cstdlib>
#include <sstream>

cFriend::cFriend(int id, const Engine::cXML* row, const sSocialUser& user, int score, bool isMe)
    : guiUnion(id), m_user(user), m_score(score), m_isMe(isMe)
{
    load(row);
    if (row != nullptr) {
        std::istringstream colors(wideToUtf8(row->getAttribute("place_colors")));
        for (uint32_t& color : m_placeColors) {
            std::string word;
            if (!(colors >> word))
                break;
            char* end = nullptr;
            const unsigned long value = std::strtoul(word.c_str(), &end, 16);
            if (end != nullptr && *end == '\0' && word.size() <= 8)
                color = static_cast<uint32_t>(value);
        }
    }
    if (auto* name = dynamic_cast<guiText*>(getChild("user_name")))
        name->setText(utf8ToWide(user.name));
    if (auto* text = dynamic_cast<guiText*>(getChild("score")))
        text->setText(toWString(score));
    // The user's own picture in place of the layout's, round when the row asks.
    if (auto* avatar = dynamic_cast<guiImage*>(getChild("avatar"))) {
        int circled = 0;
        if (row != nullptr)
            fromWString(circled, row->getAttribute("circled_avatar"));
        if (gfxSprite* picture = createAvatarSprite(user, avatar->getSprite(), circled != 0))
            avatar->setSprite(picture);
    }
    showWidget(getChild("me_back"), isMe);
    showWidget(getChild("prize_place"), false);
}

void cFriend::setPlace(int place)
{
    if (place == m_place)
        return;
    m_place = place;
    if (auto* text = dynamic_cast<guiText*>(getChild("place")))
        text->setText(toWString(place));
    guiObject* prize = getChild("prize_place");
    const bool medal = place >= 1 && place <= 3;
    showWidget(prize, medal);
    if (prize != nullptr && medal)
        prize->setColor(m_placeColors[place - 1]);
}
