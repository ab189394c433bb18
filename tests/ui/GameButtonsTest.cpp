// The game's small button kinds: the glowing check box, the mail button and
// the (inert) Facebook button.
#include "support/common/RendererTestSupport.h"
#include "support/friends/SocialTestSupport.h"
#include "support/ui/NetworkEngine.h"
#include "support/ui/guiWidgetsTestSupport.h"

#include "ui/FacebookButton.h"
#include "ui/GlowCheckBox.h"
#include "ui/MailButton.h"
#include "ui/guiButtonGlow.h"
#include "ui/guiManager.h"
#include "ui/guiText.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace Engine;
using namespace widgetTest;

namespace
{

// Both check boxes load this element. It is a button with a default "out" picture at rect 0 0 20
// 20 and a group 1 picture taken from the next 20 pixels of the sheet. Both pictures sit at
// position 10 20 with anchor 1.
const char* const kCheckBox = R"(<panel><play><button>
    <out position="10 20" anchor="1" rect="0 0 20 20"/>
    <group group_id="1"><out position="10 20" anchor="1" rect="20 0 40 20"/></group>
  </button></play></panel>)";

// A plain guiCheckBox and a cGlowCheckBox built from the same element must draw the same single
// quad while the glow is off. Only after setGlow(true) and an update does the glow box's phase
// advance and its stage-1 colour operation turn on, and its corner stays put.
TEST(GlowCheckBoxTest, DrawsLikeACheckBoxUntilItsGlowIsOn)
{
    namespace gpu = Engine::platform::gpu;
    rendererTest::cRendererFixture renderer;
    auto doc = parseXml(kCheckBox);
    guiCheckBox plain(1, doc.get(), "play");
    cGlowCheckBox glowing(1, doc.get(), "play");

    // Each call opens its own capture, so the returned quads hold only what this one draw sent to
    // the fixture's recorder.
    auto drawn = [&](guiObject& box) {
        cDrawCapture capture(*renderer.renderer, renderer.recorder());
        box.draw();
        return capture.quads();
    };
    const auto expected = drawn(plain);
    const auto quiet = drawn(glowing);
    ASSERT_EQ(expected.size(), 1u);
    ASSERT_EQ(quiet.size(), 1u);
    EXPECT_EQ(quiet[0].x0, expected[0].x0);
    EXPECT_EQ(quiet[0].y0, expected[0].y0);
    EXPECT_EQ(quiet[0].color, expected[0].color);
    EXPECT_EQ(quiet[0].draw->stageStates[1][gpu::kTssColorOp],
              expected[0].draw->stageStates[1][gpu::kTssColorOp]);

    // A full second of update with the glow off must leave the phase at zero, so the pulse runs
    // only once setGlow(true) is called.
    glowing.update(1.0f);
    EXPECT_FLOAT_EQ(glowing.getCheckGlow()->getPhase(), 0.0f) << "off: no pulse";
    glowing.setGlow(true);
    // A step of pi/6 seconds with the glow on is enough to lift the phase above zero.
    glowing.update(float(std::numbers::pi / 6.0));
    EXPECT_GT(glowing.getCheckGlow()->getPhase(), 0.0f);
    const auto lit = drawn(glowing);
    ASSERT_EQ(lit.size(), 1u);
    EXPECT_NE(lit[0].draw->stageStates[1][gpu::kTssColorOp], gpu::kTopDisable);
    EXPECT_EQ(lit[0].x0, expected[0].x0);
    EXPECT_FLOAT_EQ(glowing.getCheckGlow()->m_g, 0.9f);
}

// The hint point is the picture's anchored position plus the widget offset. With anchor 1 on a
// 960-wide screen, x = 960 - 10 + 5 = 955.
TEST(GlowCheckBoxTest, TheHintPointIsTheAnchoredPictureMovedByTheOffset)
{
    rendererTest::cRendererFixture renderer;
    auto doc = parseXml(kCheckBox);
    cGlowCheckBox box(1, doc.get(), "play");
    box.setOffset(cVector2(5, 7));
    cVector2 point(-1, -1);
    box.getHintPosition(point);
    // Top-right anchored: x counts inward from the 960-pixel screen's right edge.
    EXPECT_FLOAT_EQ(point.x, 960 - 10 + 5);
    // y counts down from the top edge: position y 20 plus offset y 7 gives 27.
    EXPECT_FLOAT_EQ(point.y, 27);

    // The element name "missing" is not in the document, so this box has no picture and
    // getHintPosition leaves the point at -1, -1.
    cGlowCheckBox empty(2, doc.get(), "missing");
    cVector2 untouched(-1, -1);
    empty.getHintPosition(untouched);
    EXPECT_FLOAT_EQ(untouched.x, -1) << "no picture: the point stays";
}

// The constructor installs record as the mail button's URL opener, and the destructor removes it
// and empties s_opened, so no recorded URL leaks into another test.
class MailButtonTest : public ::testing::Test
{
  protected:
    MailButtonTest() { cMailButton::setUrlOpener(&MailButtonTest::record); }
    ~MailButtonTest() override
    {
        cMailButton::setUrlOpener(nullptr);
        s_opened.clear();
    }
    // Builds a mail element with a 30 x 30 button at 0,0 followed by the given message markup,
    // then hands a new button to m_manager. The button is never deleted here. Each call replaces
    // m_doc and frees the previous document.
    cMailButton* add(const std::string& message)
    {
        m_doc = parseXml(R"(<mail><button><out position="0 0" rect="0 0 30 30"/></button>)" +
                         message + "</mail>");
        auto* button = new cMailButton(3, m_doc.get());
        m_manager.add(button);
        return button;
    }
    // Runs one 16 ms manager update and returns its result. The tests expect 3 on the frame that
    // completes a click.
    int frame() { return m_manager.update(0.016f, nullptr); }
    // This is the opener the fixture installs: it appends every URL it is asked to open to
    // s_opened and reports success.
    static bool record(const std::string& url)
    {
        s_opened.push_back(url);
        return true;
    }

    // The vector is static so that record, a static function, can reach it; it is inline so it
    // needs no out-of-class definition.
    static inline std::vector<std::string> s_opened;
    cTrace m_trace;
    cPointer m_pointer;
    zdtest::gui::cNetworkEngine m_engine;
    std::unique_ptr<cXML> m_doc;
    guiManager m_manager;
};

TEST_F(MailButtonTest, ACompletedClickOnlineOpensTheMailPageOnceAndReportsNoMail)
{
    cMailButton* button =
        add(R"(<message message_file="tellafriend" url="https://example.org/tell"/>)");
    EXPECT_EQ(button->getMessageFile(), "tellafriend");

    // 10,10 lies inside the 30 x 30 button at 0,0.
    m_pointer.press(10, 10);
    frame();
    EXPECT_TRUE(s_opened.empty()) << "a press alone is no click";
    // The pointer is dragged out to 100,100 before the release, so the release does not count as a
    // click.
    m_pointer.moveTo(100, 100);
    frame();
    m_pointer.release();
    frame();
    EXPECT_TRUE(s_opened.empty()) << "released elsewhere: no click";

    m_pointer.press(10, 10);
    frame();
    m_pointer.release();
    // Press and release inside the button: the releasing frame reports 3, the URL is opened
    // exactly once, and the trace notes the message file.
    EXPECT_EQ(frame(), 3);
    EXPECT_EQ(s_opened, (std::vector<std::string>{"https://example.org/tell"}));
    EXPECT_TRUE(m_trace.has("mail", "tellafriend opened"));
    EXPECT_FALSE(m_trace.has("analytics", "mail_tellafriend")) << "nothing was sent";
}

TEST_F(MailButtonTest, OfflineOrWithoutAPageNothingOpens)
{
    add(R"(<message message_file="support" url="https://example.org/support"/>)");
    // Going offline stops the page from opening, but the press and release still count as a click.
    m_engine.online = false;
    m_pointer.press(10, 10);
    frame();
    m_pointer.release();
    EXPECT_EQ(frame(), 3) << "still a click";
    EXPECT_TRUE(s_opened.empty());

    m_engine.online = true;
    // The manager is cleared before add replaces m_doc, so only the new button, built on the new
    // document, receives the next click.
    m_manager.clear();
    // An empty string leaves the mail element without a message child, so the button has no page
    // to open and only writes a debug trace.
    add("");
    m_pointer.press(10, 10);
    frame();
    m_pointer.release();
    frame();
    EXPECT_TRUE(s_opened.empty());
    EXPECT_TRUE(m_trace.has("debug", "has no page to open"));
}

TEST(FacebookButtonTest, ShowsLoginUntilALoginSucceedsThenTheLikes)
{
    cTrace trace;
    auto doc = parseXml(R"(<facebook_login><button>
        <out position="0 0" rect="0 0 30 30"/>
        <group group_id="2"><out position="0 0" rect="30 0 60 30"/></group></button>
        <caption string="x"><likes string="y"/></caption></facebook_login>)");
    // setLoggedIn on this object decides what the button finds whenever a login or like event
    // makes it refresh.
    zdtest::cInstalledSocial social;
    {
        cFacebookButton button(4, doc.get());
        EXPECT_EQ(button.getState(), 0);
        EXPECT_EQ(button.getCaption(0)->getText(), u"Login");
        EXPECT_EQ(button.getCaption(1)->getText(), u"");

        social.setLoggedIn(true);
        // A failed login event leaves the captions unchanged, even though the social object
        // already reports a login.
        Social::Facebook::cLoginEvent(false).send();
        EXPECT_EQ(button.getCaption(0)->getText(), u"Login") << "a failed login changes nothing";
        Social::Facebook::cLoginEvent(true).send();
        // After a successful login the button shows state 2. The login caption empties and caption
        // 1 shows the likes count.
        EXPECT_EQ(button.getState(), 2);
        EXPECT_EQ(button.getCaption(0)->getText(), u"");
        EXPECT_EQ(button.getCaption(1)->getText(), u"100000");

        social.setLoggedIn(false);
        // A like event also triggers a refresh; with the login gone, the button falls back to
        // state 0.
        Social::Facebook::cLikeEvent().send();
        EXPECT_EQ(button.getState(), 0) << "a like refreshes too";

        EXPECT_TRUE(button.handlePress(true));
        EXPECT_TRUE(button.handlePress(false)) << "every press answers true";
    }
    // The button has gone out of scope by this point. No like listener is left registered, and the
    // "listner not listen" debug trace never appeared.
    EXPECT_TRUE(Social::iSocialListener<Social::Facebook::cLikeEvent>::listeners().empty());
    EXPECT_FALSE(trace.has("debug", "listner not listen"));
}

} // namespace
