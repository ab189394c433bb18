// The rows of the friends' rankings: the medal strip's frame for the places 1
// to 3 and the number for the others, the player's own row scaled and moved,
// the tournament rows' award texts, and the helping friend's bare picture.
#include "support/ui/guiWidgetsTestSupport.h"

#include "common/gfxFont.h"
#include "friends/FriendRow.h"
#include "friends/HelpFriend.h"
#include "friends/TournamentFriend.h"
#include "ui/guiImage.h"
#include "ui/guiText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace widgetTest;

namespace
{

// The parts every row has: the avatar and the three texts.
const char* const kRowBasics = R"(
  <image tag="avatar" texture="ui/picture.png" rect="0 0 40 40" position="10 10"/>
  <text tag="place" font="fonts/block.fnt" texture="fonts/block.png" localized="0"
        position="250 30"/>
  <text tag="user_name" font="fonts/block.fnt" texture="fonts/block.png" localized="0"
        position="60 10"/>
  <text tag="score" font="fonts/block.fnt" texture="fonts/block.png" localized="0"
        position="60 40"/>)";

// A row with every part; the medal strip's frames are 64 x 64.
const std::string kFullRowLayout = std::string(R"(<friend size="300 80" hotspot="0 0"
    scale_player="1.5" player_name_position="120 4" player_score_position="120 40"
    scale_avatar="1.25">)") + kRowBasics +
                                   R"(
  <image tag="avatar_frame" texture="ui/picture.png" rect="0 0 40 40" sprite_size="44 44"
         position="8 8"/>
  <image tag="prize_place" texture="ui/medals.png" rect="0 0 64 64" position="240 8"/>
  <text tag="tournament_award_coins_text" font="fonts/block.fnt" texture="fonts/block.png"
        localized="0" position="180 10"/>
  <text tag="tournament_award_stars_text" font="fonts/block.fnt" texture="fonts/block.png"
        localized="0" position="180 40"/>
</friend>)";

// A row without medal strip, frame, awards or player's settings.
const std::string kBareRowLayout =
    std::string(R"(<friend size="300 80" hotspot="0 0">)") + kRowBasics + "</friend>";

// Each row is built from a layout parsed in makeRow, after the world has started and guiImage and
// guiText have been registered.
class FriendRowTest : public ::testing::Test
{
  protected:
    FriendRowTest()
    {
        m_world.addFile("ui/picture.png", pngBytes(40, 40, 200, 100, 50, 255));
        // The medal strip is 192 pixels wide: three 64 x 64 frames side by side.
        m_world.addFile("ui/medals.png", pngBytes(192, 64, 250, 200, 40, 255));
        m_world.start();
        guiImage::registerElements();
        guiText::registerElements();
    }

    // Each call replaces m_layout, and the row gets a raw pointer to it. The row also gets id 7, a
    // network user named Bea, the score, isMe and the file name that appears in its warnings.
    template <typename tRow = cFriend>
    std::unique_ptr<tRow> makeRow(const std::string& layoutText, bool isMe, int score = 120)
    {
        m_layout = parseXml(layoutText);
        return std::make_unique<tRow>(7, m_layout.get(),
                                      sSocialUser(kSocialUserNetwork, "f1", "Bea", "", ""), score,
                                      isMe, "ui/rows.xml");
    }

    // textOf and spriteOf return null when the child is missing or of another type.
    static guiText* textOf(cFriend& row, const char* name)
    {
        return dynamic_cast<guiText*>(row.getChild(name));
    }
    static gfxSprite* spriteOf(cFriend& row, const char* name)
    {
        auto* image = dynamic_cast<guiImage*>(row.getChild(name));
        return image != nullptr ? image->getSprite() : nullptr;
    }
    // A missing child counts as not shown, just like a hidden one.
    static bool shown(cFriend& row, const char* name)
    {
        const guiObject* widget = row.getChild(name);
        return widget != nullptr && widget->isVisible();
    }

    cWidgetWorld m_world;
    std::unique_ptr<Engine::cXML> m_layout;
};

} // namespace

// The steps run in order on one row. Places 1, 2 and 3 pick the frame at x = (place - 1) * 64,
// which is 0, 64 or 128. Any other place, 0 and negatives included, hides the medal and shows the
// number as text. The closing 2 checks that the medal returns after a number.
TEST_F(FriendRowTest, PlacesOneToThreeShowTheirMedalFrameAndOthersTheNumber)
{
    auto row = makeRow(kFullRowLayout, false);
    gfxSprite* medal = spriteOf(*row, "prize_place");
    ASSERT_NE(medal, nullptr);
    guiText* place = textOf(*row, "place");
    ASSERT_NE(place, nullptr);
    const struct {
        int place;
        bool medalShown;
        float frameX;          // the strip's frame while the medal shows
        std::u16string number; // the text while the number shows
    } steps[] = {
        {2, true, 64.0f, u""},  {5, false, 0.0f, u"5"}, {1, true, 0.0f, u""},
        {3, true, 128.0f, u""}, {0, false, 0.0f, u"0"}, {-4, false, 0.0f, u"-4"},
        {2, true, 64.0f, u""},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.place);
        row->setPlace(step.place);
        EXPECT_EQ(row->getPlace(), step.place);
        EXPECT_EQ(shown(*row, "prize_place"), step.medalShown);
        EXPECT_EQ(shown(*row, "place"), !step.medalShown);
        if (step.medalShown) {
            sSpriteRect frame;
            medal->getRect(frame);
            EXPECT_EQ(frame.x, step.frameX);
            EXPECT_EQ(frame.y, 0.0f);
            EXPECT_EQ(frame.width, 64.0f);
            EXPECT_EQ(frame.height, 64.0f);
        } else {
            EXPECT_EQ(place->getText(), step.number);
        }
    }
}

// Setting the same place twice must leave the text alone, so "kept" survives the second
// setPlace(5).
TEST_F(FriendRowTest, TheSamePlaceAgainChangesNothing)
{
    auto row = makeRow(kFullRowLayout, false);
    row->setPlace(5);
    textOf(*row, "place")->setText(u"kept");
    row->setPlace(5);
    EXPECT_EQ(textOf(*row, "place")->getText(), u"kept");
    EXPECT_FALSE(shown(*row, "prize_place"));
}

// With no prize_place image, places 1 to 3 fall back to their number, and drawing a first place
// still produces quads.
TEST_F(FriendRowTest, WithoutMedalStripTheFirstPlacesShowTheirNumber)
{
    auto row = makeRow(kBareRowLayout, false);
    for (const int place : {1, 2, 3, 7}) {
        SCOPED_TRACE(place);
        row->setPlace(place);
        EXPECT_EQ(textOf(*row, "place")->getText(), toWString(place));
        EXPECT_TRUE(shown(*row, "place"));
    }
    // Drawn with a first place, the row has no medal to reach for.
    row->setPlace(1);
    cDrawCapture capture(*m_world.renderer(), m_world.recorder());
    row->draw();
    EXPECT_FALSE(capture.quads().empty());
}

// In the player's row the avatar is 40 * 1.25 = 50 and the frame 44 * 1.25 = 55. Both texts take
// font scale 1.5 and move to the player's positions. Without those settings the row keeps a
// friend's look and logs a debug line naming the layout file. The bare layout has no avatar_frame,
// hence 0.
TEST_F(FriendRowTest, ThePlayersOwnRowIsScaledAndMoved)
{
    const struct {
        const char* what;
        const std::string& layout;
        bool isMe;
        int avatarSide;
        int frameSide;
        float fontScale;
        Engine::cVector2 namePosition;
        Engine::cVector2 scorePosition;
        bool warned;
    } cases[] = {
        {"a friend's row", kFullRowLayout, false, 40, 44, 1.0f, {60, 10}, {60, 40}, false},
        {"the player's row", kFullRowLayout, true, 50, 55, 1.5f, {120, 4}, {120, 40}, false},
        {"the player's row without settings",
         kBareRowLayout,
         true,
         40,
         0,
         1.0f,
         {60, 10},
         {60, 40},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new trace per case, so each case sees only the messages of its own row.
        cTrace trace;
        auto row = makeRow(c.layout, c.isMe);
        EXPECT_EQ(spriteOf(*row, "avatar")->drawnWidth(), c.avatarSide);
        EXPECT_EQ(spriteOf(*row, "avatar")->drawnHeight(), c.avatarSide);
        const gfxSprite* frame = spriteOf(*row, "avatar_frame");
        EXPECT_EQ(frame != nullptr ? frame->drawnWidth() : 0, c.frameSide);
        for (const char* name : {"user_name", "score"})
            EXPECT_EQ(textOf(*row, name)->getFont()->getMultiplier(), c.fontScale) << name;
        EXPECT_EQ(textOf(*row, "user_name")->getPosition(), c.namePosition);
        EXPECT_EQ(textOf(*row, "score")->getPosition(), c.scorePosition);
        EXPECT_EQ(trace.has("debug", "ui/rows.xml: the player's friend row has no valid"),
                  c.warned);
    }
}

// Award texts start hidden, and each one shows only for a non-zero award, with that number as its
// text.
TEST_F(FriendRowTest, AwardTextsShowOnlyTheAwardsGiven)
{
    const struct {
        const char* what;
        int coins;
        int stars;
    } cases[] = {{"both", 300, 2}, {"coins only", 50, 0}, {"stars only", 0, 1}, {"none", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto row = makeRow<cTournamentFriend>(kFullRowLayout, false);
        EXPECT_FALSE(shown(*row, "tournament_award_coins_text"));
        EXPECT_FALSE(shown(*row, "tournament_award_stars_text"));
        row->setAwardCoins(c.coins);
        row->setAwardStars(c.stars);
        EXPECT_EQ(shown(*row, "tournament_award_coins_text"), c.coins != 0);
        EXPECT_EQ(shown(*row, "tournament_award_stars_text"), c.stars != 0);
        if (c.coins != 0) {
            EXPECT_EQ(textOf(*row, "tournament_award_coins_text")->getText(), toWString(c.coins));
        }
        if (c.stars != 0) {
            EXPECT_EQ(textOf(*row, "tournament_award_stars_text")->getText(), toWString(c.stars));
        }
    }
    // A row whose layout has no award texts takes awards without showing any.
    auto bare = makeRow<cTournamentFriend>(kBareRowLayout, false);
    bare->setAwardCoins(10);
    bare->setAwardStars(3);
    EXPECT_EQ(bare->getChild("tournament_award_coins_text"), nullptr);
    EXPECT_EQ(bare->getChild("tournament_award_stars_text"), nullptr);
}

// A helping friend with place 1 draws just two quads: the avatar at 10,10 and its frame at 8,8,
// both from the layout positions. A full row with the same place draws more.
TEST_F(FriendRowTest, AHelpingFriendDrawsOnlyThePictureAndItsFrame)
{
    const auto drawn = [this](cFriend& row) {
        cDrawCapture capture(*m_world.renderer(), m_world.recorder());
        row.draw();
        std::string corners;
        for (const sDrawnQuad& quad : capture.quads())
            corners += std::to_string(int(quad.x0)) + "," + std::to_string(int(quad.y0)) + " ";
        return corners;
    };
    auto full = makeRow(kFullRowLayout, false);
    full->setPlace(1);
    auto help = makeRow<cHelpFriend>(kFullRowLayout, false);
    help->setPlace(1);
    // Quads are listed by their first corner in draw order, so the avatar must come before its
    // frame.
    EXPECT_EQ(drawn(*help), "10,10 8,8 ");
    EXPECT_NE(drawn(*full), drawn(*help)) << "the whole row draws its texts and medal too";
}
