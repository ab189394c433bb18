// The stand-alone dialog and its stars variant, the simple dialog with its
// commands bound by child name, and the clip-rectangle widget.
#include "support/ui/guiWidgetsTestSupport.h"

#include "common/gfxStencilMask.h"
#include "support/ui/GuiTestSupport.h"
#include "ui/Dialog.h"
#include "ui/DialogsManager.h"
#include "ui/SimpleDialog.h"
#include "ui/guiButtonEx.h"
#include "ui/guiInput.h"
#include "ui/guiManager.h"
#include "ui/guiScissors.h"
#include "ui/guiText.h"

#include <gtest/gtest.h>

using namespace widgetTest;

namespace
{

// Wraps a 40x20 button whose area spans (x, 100) to (x + 40, 120), so a click at (x + 10, 110)
// lands inside it.
std::string button(const char* element, int x)
{
    return std::string("<") + element + "><button><out position=\"" + std::to_string(x) +
           " 100\" rect=\"0 0 40 20\"/></button></" + element + ">";
}

// The font attributes shared by every text element in these layouts.
const std::string kFont =
    R"(font="fonts/block.fnt" texture="fonts/block.png" spacewidth="8" localized="0" align="1")";

// Plain function pointers cannot capture, so the callbacks record into globals, which the fixture
// constructor resets for each test.
int g_leftCalls = 0;
int g_rightCalls = 0;
int g_lastArgument = 0;
void onLeft(int argument)
{
    ++g_leftCalls;
    g_lastArgument = argument;
}
void onRight(int argument)
{
    ++g_rightCalls;
    g_lastArgument = argument;
}

class DialogTest : public ::testing::Test
{
  protected:
    // Registers in-memory layouts with the widget world, then starts it so the dialogs below can
    // find the files.
    DialogTest()
    {
        g_leftCalls = g_rightCalls = g_lastArgument = 0;
        m_world.addFile("both.xml", "<dialog>" + button("btnleft", 100) + button("btnright", 300) +
                                        "</dialog>");
        m_world.addFile("left.xml", "<dialog>" + button("btnleft", 100) + "</dialog>");
        // "centred" combines autocenter, a 501x300 box and the offset "10,5"; "placed" has an
        // offset but no autocenter.
        m_world.addFile("centred.xml",
                        "<dialog autocenter=\"1\" bounding_box=\"501 300\" offset=\"10,5\">" +
                            button("btnleft", 0) + "</dialog>");
        m_world.addFile("placed.xml",
                        "<dialog offset=\"10 5\">" + button("btnleft", 0) + "</dialog>");
        // The text holds two "%d". The buy-stars button shares x 100 with the left button, and a
        // centred button sits at x 200.
        m_world.addFile("stars.xml", "<dialog><text " + kFont + " string=\"%d of %d\"/>" +
                                         button("btnleft", 100) + button("btnright", 300) +
                                         button("btnbuystars", 100) +
                                         button("btnrightcenter", 200) + "</dialog>");
        // The children named close, ok and other are 10 wide at x 10, 30 and 50; the click helper
        // below hits them at x 15, 35 and 55.
        m_world.addFile("simple.xml", R"(<dialog>
            <button tag="close" position="10 10" size="10 10"/>
            <button tag="ok" position="30 10" size="10 10"/>
            <button tag="other" position="50 10" size="10 10"/></dialog>)");
        m_world.addFile("closable.xml", R"(<dialog can_be_closed_by_back="1"/>)");
        m_world.start();
    }
    // Clears the global back request so a test that leaves it set cannot affect the next one.
    ~DialogTest() override { setBackRequested(false); }

    // The update between press and release lets the dialog see the press within one frame.
    void click(cDialog& dialog, float x, float y)
    {
        m_pointer.press(x, y);
        dialog.update(0.02f);
        m_pointer.release();
    }

    cWidgetWorld m_world;
    cPointer m_pointer;
};

} // namespace

TEST_F(DialogTest, BackKeyAnswersLikeTheRightButtonOrTheOnlyLeftOne)
{
    // With only a left button, back runs it with its argument 7, gives result 1 and consumes the
    // request.
    cDialog left("left.xml");
    left.setLeftButtonCallback(onLeft, 7);
    left.show(true);
    setBackRequested(true);
    EXPECT_TRUE(left.update(0.02f));
    EXPECT_EQ(left.getResult(), 1);
    EXPECT_EQ(g_leftCalls, 1);
    EXPECT_EQ(g_lastArgument, 7);
    EXPECT_FALSE(isBackRequested());

    // With both buttons, back acts like the right button and gives result 2.
    cDialog both("both.xml");
    both.setLeftButtonCallback(onLeft, 1);
    both.setRightButtonCallback(onRight, 2);
    both.show(true);
    setBackRequested(true);
    EXPECT_TRUE(both.update(0.02f));
    EXPECT_EQ(both.getResult(), 2);
    EXPECT_EQ(g_rightCalls, 1);
    // Clears earlier consumption, so the check below reflects only this click.
    clearConsumedInput();
    // (110, 110) lies inside the left button, which spans 100..140 by 100..120.
    click(both, 110, 110);
    EXPECT_TRUE(both.update(0.02f));
    EXPECT_EQ(both.getResult(), 1);
    EXPECT_TRUE(isInputConsumed(0)) << "the screen beneath ignores the click";
    EXPECT_EQ(g_leftCalls, 2);
}

TEST_F(DialogTest, AnOwnersWidgetReportsItsIdWithoutCallbacks)
{
    cDialog dialog("both.xml");
    dialog.setLeftButtonCallback(onLeft, 1);
    dialog.setRightButtonCallback(onRight, 2);
    // A probe with id 50 at (500, 500), size 20x20; the click at (505, 505) hits it and its id
    // becomes the result.
    auto* extra = new zdtest::gui::cProbeWidget(50, Engine::cVector2(500, 500),
                                                Engine::cPoint(20, 20), nullptr);
    dialog.addObject(extra);
    dialog.show(true);
    click(dialog, 505, 505);
    EXPECT_TRUE(dialog.update(0.02f));
    EXPECT_EQ(dialog.getResult(), 50);
    EXPECT_EQ(g_leftCalls + g_rightCalls, 0);
    EXPECT_EQ(dialog.findObject(50), extra);
}

TEST_F(DialogTest, AutocenterHalvesTheIntegerDifferenceAndFollowsTheScreen)
{
    // Worked example at 1024x768: (1024 - 501) / 2 = 261 in integers, plus offset x 10 gives 271,
    // and (768 - 300) / 2 + 5 = 239.
    zdtest::gui::cScopedScreen screen(1024, 768);
    cDialog centred("centred.xml");
    EXPECT_EQ(centred.getDialogPosition(), Engine::cVector2(271, 239));
    EXPECT_EQ(centred.findObject(1)->getOffset(), Engine::cVector2(271, 239));

    cDialog placed("placed.xml");
    // Without autocenter the layout offset is not applied to the children.
    EXPECT_EQ(placed.findObject(1)->getOffset(), Engine::cVector2(0, 0));

    centred.show(true);
    screen.set(800, 600);
    // The flag is raised only around the draw call, so that draw re-centres at 800x600: 299 / 2 =
    // 149 + 10 = 159, and 300 / 2 + 5 = 155.
    g_screenSizeChanged = true;
    centred.draw();
    g_screenSizeChanged = false;
    EXPECT_EQ(centred.findObject(1)->getOffset(), Engine::cVector2(159, 155));
}

TEST_F(DialogTest, AMissingLayoutLeavesAnInertDialog)
{
    // A missing file leaves an unloaded dialog whose update returns false and leaves the back
    // request pending.
    cDialog missing("nowhere.xml");
    missing.show(true);
    setBackRequested(true);
    EXPECT_FALSE(missing.isLoaded());
    EXPECT_FALSE(missing.update(0.02f));
    EXPECT_TRUE(isBackRequested());
}

TEST_F(DialogTest, StarsDialogFillsItsNumbersAndSwapsButtonsWhenShort)
{
    // With 5 and 3, the text reads "3 of 5": the third argument fills the first "%d". Since 3 is
    // below 5, ids 1 and 101 are hidden.
    cStarsDialog dialog("stars.xml", 5, 3);
    auto* text = dynamic_cast<guiText*>(dialog.findObject(100));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getText(), u"3 of 5");
    EXPECT_FALSE(dialog.findObject(1)->isVisible());
    EXPECT_FALSE(dialog.findObject(101)->isVisible());
    // The centred close button at x 200 replaced the right one at 300.
    dialog.setRightButtonCallback(onRight, 0);
    dialog.show(true);
    // (210, 110) hits the centred button at x 200, which reports the right button's result 2.
    click(dialog, 210, 110);
    EXPECT_TRUE(dialog.update(0.02f));
    EXPECT_EQ(dialog.getResult(), 2);

    // With 2 and 3 the left button stays visible, and the text is filled the same way: "3 of 2".
    cStarsDialog enough("stars.xml", 2, 3);
    EXPECT_TRUE(enough.findObject(1)->isVisible());
    EXPECT_EQ(dynamic_cast<guiText*>(enough.findObject(100))->getText(), u"3 of 2");
}

// The numbers go in by plain replacement of the first two "%d": any other
// printf-like sequence in a translated text stays as it stands.
TEST_F(DialogTest, StarsDialogTextIsNeverUsedAsAFormat)
{
    const struct {
        const char* layoutText;
        const char16_t* shown;
    } cases[] = {
        {"%s: %d of %d %n", u"%s: 3 of 5 %n"},
        {"%d%d%d", u"35%d"},
        {"%%d of %d", u"%3 of 5"},
        {"only %d", u"only 3"},
        {"%x %p none", u"%x %p none"},
    };
    // Gives each case its own file name, so the layouts do not overwrite one another.
    const auto layoutOf = [](std::size_t index) {
        return "formats" + std::to_string(index) + ".xml";
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        m_world.addFile(layoutOf(i), "<dialog><text " + kFont + " string=\"" + cases[i].layoutText +
                                         "\"/></dialog>");
    // The files are found from the next start of the file service on.
    m_world.start();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].layoutText);
        // Trace of "%d%d%d": the first two "%d" become 3 and 5, giving "35%d". For "%%d of %d",
        // the first "%d" is the one inside "%%d", giving "%3 of 5".
        cStarsDialog dialog(layoutOf(i).c_str(), 5, 3);
        auto* text = dynamic_cast<guiText*>(dialog.findObject(100));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getText(), cases[i].shown);
    }
}

TEST_F(DialogTest, StarsDialogWithoutItsTextStaysUnloaded)
{
    // both.xml has no text element for the numbers, so the stars dialog does not count as loaded.
    cStarsDialog dialog("both.xml", 5, 3);
    EXPECT_FALSE(dialog.isLoaded());
}

TEST_F(DialogTest, SimpleDialogRunsBoundCommandsAndClosesWithItsCloseChild)
{
    zdtest::gui::cScopedStandIns standIns;
    // An appear time of 0.1 s; the ten 0.02 s updates below pass 0.2 s, which ends the effect
    // before any click.
    cDialogsManager manager(sDialogAppearTiming{0.1f, 1.2f, 100.0f});
    cSimpleDialog dialog("simple.xml");
    EXPECT_FALSE(dialog.isClosableByBack());
    EXPECT_TRUE(cSimpleDialog("closable.xml").isClosableByBack());
    int oks = 0;
    dialog.setCommand("ok", [&oks] { ++oks; });
    dialog.show();
    for (int i = 0; i < 10; ++i)
        manager.update(0.02f);
    // Each click takes two manager frames, one for the press and one for the release.
    const auto clickAt = [&](float x) {
        m_pointer.press(x, 15);
        manager.update(0.02f);
        m_pointer.release();
        manager.update(0.02f);
    };
    clickAt(35);
    EXPECT_EQ(oks, 1);
    // Rebinding replaces; an unbound child runs nothing.
    dialog.setCommand("ok", [&oks] { oks += 10; });
    clickAt(35);
    // x 55 hits "other", which has no command bound.
    clickAt(55);
    EXPECT_EQ(oks, 11);
    // The back key is ignored by a layout without can_be_closed_by_back.
    setBackRequested(true);
    manager.update(0.02f);
    EXPECT_TRUE(manager.contains(&dialog));
    setBackRequested(false);
    // x 15 hits the "close" child.
    clickAt(15);
    EXPECT_TRUE(dialog.isVisible()) << "close runs the disappear effect first";
    for (int i = 0; i < 10; ++i)
        manager.update(0.02f);
    EXPECT_FALSE(manager.contains(&dialog));
}

TEST_F(DialogTest, ScissorsClipAtTheAnchoredOffsetPositionOrLiftTheClip)
{
    zdtest::gui::cScopedScreen screen(800, 600);
    // Worked example at 800x600 with anchor 2 and offset (5, 5): minX = int(5 + 800 - 10.7) = 794,
    // and the 100.9 width truncates to 100.
    const auto document =
        parseXml(R"(<s position="10.7 20.2" scissors_size="100.9 50" anchor="2"/>)");
    cGuiScissors scissors(1, document.get());
    scissors.setOffset(Engine::cVector2(5, 5));
    Engine::cRect clip;
    ASSERT_TRUE(scissors.getClipRect(clip));
    // Bottom-right: measured inward from the right and bottom edges.
    EXPECT_EQ(clip.minX, float(int(5 + 800 - 10.7f)));
    EXPECT_EQ(clip.minY, float(int(5 + 600 - 20.2f)));
    EXPECT_EQ(clip.getWidth(), 100.0f);
    EXPECT_EQ(clip.getHeight(), 50.0f);

    // A zero scissors size yields no clip rectangle; per the next test, drawing such a widget
    // lifts the clip.
    const auto lifting = parseXml(R"(<s position="30 40" scissors_size="0 0"/>)");
    EXPECT_FALSE(cGuiScissors(2, lifting.get()).getClipRect(clip));
}

// Drawn in its turn, a scissors widget starts clipping what follows or lifts
// the clip; a hidden one leaves whatever clip is in force.
TEST_F(DialogTest, ScissorsDrawnStartOrLiftTheClipAndHiddenOnesChangeNothing)
{
    zdtest::gui::cScopedScreen screen(800, 600);
    const auto clipping = parseXml(R"(<s position="10 20" scissors_size="100 50"/>)");
    const auto lifting = parseXml(R"(<s scissors_size="0 0"/>)");
    cGuiScissors clip(1, clipping.get());
    cGuiScissors lift(2, lifting.get());
    m_world.renderer()->beginFrame();
    // The clip counts as active while the stencil mask holds a nonzero reference.
    const auto clipped = [] { return sStencilMask::activeReference() != 0; };

    clip.draw();
    EXPECT_TRUE(clipped());
    lift.setVisible(false);
    lift.draw();
    EXPECT_TRUE(clipped()) << "a hidden widget keeps the clip";
    lift.setVisible(true);
    lift.draw();
    EXPECT_FALSE(clipped());
    clip.setVisible(false);
    clip.draw();
    EXPECT_FALSE(clipped()) << "a hidden widget starts no clip";
    m_world.renderer()->endFrame();
}
