// The info panel's login button: made by the panel's factory from a layout that
// has one (the shipped panel has none), its coins caption, its press starting
// the social login, and the player's round picture in its frame once logged in
// (at once, or when the login event reports success).
#include "game/infobar/FacebookLoginButton.h"

#include "support/ContentFolders.h"
#include "support/friends/SocialTestSupport.h"
#include "support/game/BattleTestSupport.h"
#include "support/resource/ResourceTestSupport.h"
#include "support/ui/GuiTestSupport.h"
#include "support/xml/XMLTestSupport.h"

#include "common/AppSettings.h"
#include "common/gfxSprite.h"
#include "friends/CircledWebSprite.h"
#include "friends/Operations.h"
#include "friends/SocialLogin.h"
#include "game/infobar/InfoPanel.h"
#include "ui/guiButton.h"
#include "ui/guiImage.h"
#include "ui/guiText.h"
#include "ui/guiWidgets.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace
{

// The panel's options button and the login button: the player's picture
// (40 x 40 at 100, 100) under its frame, and the login button over both.
const char* const kPanelWithLogin =
    "<info_panel main_offset='0 0' in_game_offset='0 0'>"
    "<button tag='options'><button><out rect='0 0 8 8' position='600 10'/></button></button>"
    "<login_button tag='login_button'>"
    "<image tag='avatar' texture='ui/avatar_player.png' rect='0 0 80 80' sprite_size='40 40'"
    " position='100 100'/>"
    "<image tag='frame_avatar' texture='ui/avatar_player.png' rect='0 0 80 80'"
    " sprite_size='48 48' position='96 96'/>"
    "<button tag='login'><button><out texture='ui/avatar_player.png' rect='0 0 80 80'"
    " sprite_size='60 30' position='100 100'/></button><caption/></button>"
    "</login_button></info_panel>";

class FacebookLoginButtonTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        registerGuiWidgets();
        world.files.writeData(
            "game/bots_and_player.xml",
            contentTest::readText(contentTest::shipped / "game/bots_and_player.xml"));
        world.start();
        resTest::useRealTextures(*world.files.resources);
        createOperationRegistry();
        appSettingsMap["coins_for_login"] = u"40";
    }
    void TearDown() override
    {
        panel.reset();
        clearOperations();
        deleteOperationRegistry();
        world.stop();
    }

    cFacebookLoginButton* makeButton()
    {
        auto document = xmltest::parseText(kPanelWithLogin);
        panel = std::make_unique<cInfoPanel>(document.get());
        return dynamic_cast<cFacebookLoginButton*>(panel->getChild("login_button"));
    }
    static bool shown(cFacebookLoginButton& button, const char* name)
    {
        guiObject* child = button.getChild(name);
        return child != nullptr && child->isVisible() && child->isEnabled();
    }
    static bool visible(cFacebookLoginButton& button, const char* name)
    {
        guiObject* child = button.getChild(name);
        return child != nullptr && child->isVisible();
    }
    static std::u16string caption(cFacebookLoginButton& button)
    {
        auto* login = dynamic_cast<guiButton*>(button.getChild("login"));
        return login != nullptr && login->getCaption(0) != nullptr ? login->getCaption(0)->getText()
                                                                   : u"<none>";
    }
    static gfxSprite* picture(cFacebookLoginButton& button)
    {
        auto* avatar = dynamic_cast<guiImage*>(button.getChild("avatar"));
        return avatar != nullptr ? avatar->getSprite() : nullptr;
    }
    // A press and release of the pointer at that point, one panel update each.
    void tap(float x, float y)
    {
        pointer.press(x, y);
        panel->update(0.016f);
        pointer.nextFrame();
        pointer.release();
        panel->update(0.016f);
        pointer.nextFrame();
    }

    battletest::cBattleWorld world;
    zdtest::gui::cScriptedPointer pointer;
    std::unique_ptr<cInfoPanel> panel;
};

TEST_F(FacebookLoginButtonTest, LoggedOutItOffersTheLoginWithItsCoinsAndPressingItStartsTheLogin)
{
    zdtest::cInstalledSocial social;
    cFacebookLoginButton* button = makeButton();
    ASSERT_NE(button, nullptr) << "the panel's factory makes the login button";
    EXPECT_TRUE(
        Social::iSocialListener<Social::Facebook::cLoginEvent>::listeners().contains(button));
    EXPECT_FALSE(visible(*button, "avatar"));
    EXPECT_FALSE(visible(*button, "frame_avatar"));
    EXPECT_TRUE(shown(*button, "login"));
    EXPECT_EQ(caption(*button), u"40");
    const gfxSprite* layoutPicture = picture(*button);

    // The press goes through the panel: the login is queued and asked for, the
    // panel's logic hears the button's name and does nothing with it.
    tap(120, 110);
    runOperations(0.016f);
    ASSERT_FALSE(social.delegate.calls.empty());
    EXPECT_EQ(social.delegate.calls.front().what, "login");
    EXPECT_FALSE(visible(*button, "avatar"));
    EXPECT_TRUE(shown(*button, "login"));

    // A failed login changes nothing.
    Social::Facebook::cLoginEvent(false).send();
    EXPECT_TRUE(shown(*button, "login"));
    EXPECT_EQ(picture(*button), layoutPicture);

    // A successful one: the player's round picture, the layout's size and place.
    social.setLoggedIn(true, "me");
    Social::Facebook::cLoginEvent(true).send();
    EXPECT_TRUE(shown(*button, "avatar"));
    EXPECT_TRUE(shown(*button, "frame_avatar"));
    EXPECT_FALSE(visible(*button, "login"));
    EXPECT_FALSE(button->getChild("login")->isEnabled());
    gfxSprite* avatar = picture(*button);
    ASSERT_NE(avatar, nullptr);
    EXPECT_NE(avatar, layoutPicture);
    EXPECT_NE(dynamic_cast<cCircledWebSprite*>(avatar), nullptr) << "the circled picture";
    EXPECT_EQ(avatar->drawnWidth(), 40);
    EXPECT_EQ(avatar->drawnHeight(), 40);

    // The button is gone with its panel, and so is its registration.
    panel.reset();
    EXPECT_FALSE(
        Social::iSocialListener<Social::Facebook::cLoginEvent>::listeners().contains(button));
    Social::Facebook::cLoginEvent(true).send();
}

TEST_F(FacebookLoginButtonTest, ALoggedInPlayerSeesThePictureAtOnceAndAPressOfItDoesNothing)
{
    zdtest::cInstalledSocial social;
    social.setLoggedIn(true, "me");
    cFacebookLoginButton* button = makeButton();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(shown(*button, "avatar"));
    EXPECT_TRUE(shown(*button, "frame_avatar"));
    EXPECT_FALSE(visible(*button, "login"));
    EXPECT_NE(dynamic_cast<cCircledWebSprite*>(picture(*button)), nullptr);
    tap(120, 110);
    runOperations(0.016f);
    EXPECT_TRUE(social.delegate.calls.empty()) << social.delegate.calls.front().what;
}

struct sCoinsCase {
    const char* name;
    std::optional<std::u16string> setting;
    std::u16string caption;
};

class FacebookLoginButtonCoinsTest : public FacebookLoginButtonTest,
                                     public ::testing::WithParamInterface<sCoinsCase>
{
};

// The setting is read as a number and written back: what is not a number
// shows as 0.
TEST_P(FacebookLoginButtonCoinsTest, TheCaptionIsTheLoginRewardAsANumber)
{
    if (GetParam().setting)
        appSettingsMap["coins_for_login"] = *GetParam().setting;
    else
        appSettingsMap.erase("coins_for_login");
    cFacebookLoginButton* button = makeButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(caption(*button), GetParam().caption);
    EXPECT_TRUE(shown(*button, "login")) << "no social component: the login is offered";
}

INSTANTIATE_TEST_SUITE_P(Settings, FacebookLoginButtonCoinsTest,
                         ::testing::Values(sCoinsCase{"Forty", u"40", u"40"},
                                           sCoinsCase{"LeadingZero", u"0075", u"75"},
                                           sCoinsCase{"Missing", std::nullopt, u"0"},
                                           sCoinsCase{"NotANumber", u"lots", u"0"}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(FacebookLoginButtonTest, TheShippedPanelHasNoLoginButton)
{
    const std::string shipped = contentTest::readText(contentTest::shipped / cInfoPanel::kFileName);
    ASSERT_FALSE(shipped.empty());
    auto document = xmltest::parseText(shipped);
    cInfoPanel shippedPanel(document.get());
    EXPECT_EQ(shippedPanel.getChild("login_button"), nullptr);
    EXPECT_NE(shippedPanel.getChild("options"), nullptr);
}

} // namespace
