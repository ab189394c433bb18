// Avatars by the user's kind from game/bots_and_player.xml: which sprite, its
// mask, the picture it fetches (only over http or https) and the size and
// place it takes from a layout sprite.
#include "friends/Avatars.h"
#include "friends/CircledWebSprite.h"

#include "support/resource/ResourceTestSupport.h"

#include "graphics/WebTexture.h"
#include "xml/XML.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace
{

// A player and one bot, each with a texture and a mask. Only bot_1 is listed under bots, so any
// other bot name has no description.
const char* const kAvatarFile =
    "<bots_and_player>"
    "<player texture='ui/avatar_player.png' rect='0 0 80 80'>"
    "<mask texture='ui/avatar_mask.png' rect='0 0 80 80'/></player>"
    "<bots><bot_1 name='n' price='1' texture='ui/avatar_bot_1.png' rect='0 0 80 80'>"
    "<mask texture='ui/avatar_mask.png' rect='0 0 80 80'/></bot_1></bots>"
    "</bots_and_player>";

// The avatar file is written into the data before world.start(), and real textures are switched on
// after it.
class AvatarsTest : public ::testing::Test
{
  protected:
    void start(const std::string& avatars)
    {
        world.writeData("game/bots_and_player.xml", avatars);
        world.start();
        resTest::useRealTextures(*world.resources);
    }
    resTest::cResourceWorld world;
};

} // namespace

// From the table: the local player and a bot get a plain sprite, or a round one when circled is
// asked. A network friend gets a web sprite, round when asked. Only the https picture starts a
// fetch; the file: address and the data path do not. An undescribed bot and an unknown user get
// null.
TEST_F(AvatarsTest, EachKindGetsItsPictureAndOnlyWebAddressesAreFetched)
{
    start(kAvatarFile);
    enum eMade { kNothing, kPlain, kWeb, kCircled };
    const struct {
        const char* what;
        sSocialUser user;
        bool circled;
        eMade made;
        std::string fetched;
    } cases[] = {
        {"local player", sSocialUser(kSocialUserLocalPlayer), false, kPlain, ""},
        {"local player, round", sSocialUser(kSocialUserLocalPlayer), true, kCircled, ""},
        {"friend without a picture", sSocialUser(kSocialUserNetwork, "f", "F", "", ""), false, kWeb,
         ""},
        {"friend with a picture",
         sSocialUser(kSocialUserNetwork, "f", "F", "", "https://pics.example.org/f.png"), true,
         kCircled, "https://pics.example.org/f.png"},
        {"friend whose picture is a local file",
         sSocialUser(kSocialUserNetwork, "f", "F", "", "file:///etc/passwd"), true, kCircled, ""},
        {"friend whose picture is a data file",
         sSocialUser(kSocialUserNetwork, "f", "F", "", "ui/white.png"), false, kWeb, ""},
        {"bot", sSocialUser(kSocialUserBot, "bot_1", "", "", ""), true, kCircled, ""},
        {"bot, square", sSocialUser(kSocialUserBot, "bot_1", "", "", ""), false, kPlain, ""},
        {"bot nobody describes", sSocialUser(kSocialUserBot, "bot_9", "", "", ""), true, kNothing,
         ""},
        {"unknown user", sSocialUser(kSocialUserUnknown), true, kNothing, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<gfxSprite> sprite(createAvatarSprite(c.user, nullptr, c.circled));
        auto* web = dynamic_cast<gfxWebSprite*>(sprite.get());
        auto* circled = dynamic_cast<cCircledWebSprite*>(sprite.get());
        // cCircledWebSprite is checked before gfxWebSprite, so a round sprite counts as kCircled
        // even if it is also a gfxWebSprite.
        const eMade made = sprite == nullptr    ? kNothing
                           : circled != nullptr ? kCircled
                           : web != nullptr     ? kWeb
                                                : kPlain;
        EXPECT_EQ(c.made, made);
        if (circled != nullptr) {
            EXPECT_NE(nullptr, circled->mask());
        }
        if (web != nullptr) {
            // Until (and unless) a picture arrives, the default one shows.
            EXPECT_TRUE(web->isShowingPlaceholder());
            Engine::cWebTexture* pending = web->pendingTexture();
            // An empty expected address means no texture may be pending.
            EXPECT_EQ(c.fetched, pending != nullptr ? pending->getUrl() : std::string());
        }
    }
}

// A layout sprite whose 64-pixel rect is drawn at 32 hands the avatar its drawn size, its position
// and its scaled hot spot. This holds in both square and round form, and the round form's mask
// takes the same size and hot spot.
TEST_F(AvatarsTest, ALayoutSpriteGivesItsDrawnSizePositionAndHotSpot)
{
    start(kAvatarFile);
    const char* const text = "<l texture='ui/x.png' rect='0 0 64 64' sprite_size='32 32'"
                             " position='100 50' hotspot='40 24'/>";
    Engine::cXML layout(text, std::strlen(text));
    gfxSprite layoutSprite(&layout, nullptr);
    // sprite_size 32 32 sets the drawn width, not the 64-pixel rect.
    ASSERT_EQ(32, layoutSprite.drawnWidth());
    // The hot spot scales with the size: 40,24 of 64 is 20,12 of 32.
    ASSERT_EQ(20, layoutSprite.getHotspot()->x);
    for (const bool circled : {false, true}) {
        SCOPED_TRACE(circled ? "round" : "square");
        std::unique_ptr<gfxSprite> sprite(
            createAvatarSprite(sSocialUser(kSocialUserLocalPlayer), &layoutSprite, circled));
        ASSERT_NE(nullptr, sprite);
        EXPECT_EQ(32, sprite->drawnWidth());
        EXPECT_EQ(32, sprite->drawnHeight());
        EXPECT_EQ(100.0f, sprite->getPosition()->x);
        EXPECT_EQ(50.0f, sprite->getPosition()->y);
        EXPECT_EQ(20, sprite->getHotspot()->x);
        EXPECT_EQ(12, sprite->getHotspot()->y);
        if (auto* round = dynamic_cast<cCircledWebSprite*>(sprite.get())) {
            EXPECT_EQ(32, round->mask()->drawnWidth());
            EXPECT_EQ(12, round->mask()->getHotspot()->y);
        }
    }
}

// With no bots element a bot gets null, while the player still gets a sprite.
TEST_F(AvatarsTest, WithoutBotsNoBotAvatarButThePlayerStillHasOne)
{
    start("<bots_and_player><player texture='ui/avatar_player.png' rect='0 0 80 80'/>"
          "</bots_and_player>");
    EXPECT_EQ(nullptr,
              createAvatarSprite(sSocialUser(kSocialUserBot, "bot_1", "", "", ""), nullptr, true));
    std::unique_ptr<gfxSprite> player(
        createAvatarSprite(sSocialUser(kSocialUserLocalPlayer), nullptr, true));
    ASSERT_NE(nullptr, player);
    // No "mask" child: the picture is drawn unmasked.
    EXPECT_EQ(nullptr, dynamic_cast<cCircledWebSprite&>(*player).mask());
}
