// Buttons: state groups and their looks under the pointer, the click with its
// sound and listeners, listener sets, captions, the particle effect, placing,
// and what bad layouts and self-deleting listeners get.
#include "support/effects/EffectsTestSupport.h"
#include "support/ui/guiWidgetsTestSupport.h"

#include "ui/guiButton.h"
#include "ui/guiButtonGlow.h"
#include "ui/guiButtonParticles.h"
#include "ui/guiManager.h"
#include "ui/guiText.h"
#include "ui/guiUnion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>

using namespace Engine;
using namespace widgetTest;

namespace
{

// Expected colours are ARGB words: a layout colour such as FF0000 comes back with full alpha, as
// 0xFFFF0000.
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kYellow = 0xFFFFFF00u;

// A 40 x 20 button at (100, 50): red out, green pressed, blue disabled in
// state 0; state 1 has only a yellow out picture.
const char* kButton = R"(<button deep="2.5">
  <button pressed_offset="2 3">
    <out position="100 50" rect="0 0 40 20" color="FF0000"/>
    <pressed position="100 50" rect="0 0 40 20" color="00FF00"/>
    <disabled position="100 50" rect="0 0 40 20" color="0000FF"/>
    <group group_id="1"><out position="100 50" rect="0 0 40 20" color="FFFF00"/></group>
  </button>
  <sounds click="tap"/>
</button>)";

// Gives 0 for a missing sprite, so a look with no picture can be compared without dereferencing
// null.
uint32_t colorOf(gfxSprite* sprite)
{
    return sprite != nullptr ? *sprite->getColor() : 0u;
}

// What listeners saw, in order.
std::vector<std::string>& journal()
{
    // A function-local static, so that plain functions and captureless lambdas, which hold no
    // state of their own, can log to it. The fixture clears it before each test.
    static std::vector<std::string> lines;
    return lines;
}

// Each listener only appends its event name, which lets the tests check both the order and the
// count of calls.
void onPress(guiObject*)
{
    journal().push_back("press");
}
void onRelease(guiObject*)
{
    journal().push_back("release");
}
void onUnhover(guiObject*)
{
    journal().push_back("unhover");
}

// Members are destroyed in reverse order, so the manager goes before the documents, pointer and
// trace that were set up ahead of it.
class guiButtonTest : public ::testing::Test
{
  protected:
    guiButtonTest() { journal().clear(); }

    // A button made from the layout and put into the manager.
    guiButton* addButton(const std::string& layout, int id = 7)
    {
        // The document is kept for the whole test, because the button is built from it and a later
        // test reuses it through m_documents.back().
        m_documents.push_back(parseXml(layout));
        auto* button = new guiButton(id, m_documents.back().get(), nullptr);
        m_manager.add(button);
        return button;
    }
    // Runs one 16 ms step of the manager. The tests read the result as the id of the clicked
    // button, 7 by default, or 0 when nothing was clicked.
    int frame() { return m_manager.update(0.016f, nullptr); }

    cTrace m_trace;
    cPointer m_pointer;
    std::vector<std::unique_ptr<cXML>> m_documents;
    guiManager m_manager;
};

} // namespace

// deep sets the depth, sounds click sets the click sound, and the position matches the first out
// picture at (100, 50).
TEST_F(guiButtonTest, LayoutGivesGroupsStateDepthAndClickSound)
{
    guiButton* button = addButton(kButton);
    EXPECT_FLOAT_EQ(button->getDepth(), 2.5f);
    EXPECT_EQ(button->getState(), 0);
    EXPECT_EQ(button->getGroups().size(), 2u);
    EXPECT_EQ(colorOf(button->getCurrentSprite()), kRed);
    EXPECT_EQ(button->getClickSound(), "tap");
    EXPECT_EQ(button->getAnchor(), 0);
    EXPECT_EQ(button->getPosition(), cVector2(100, 50));

    // Group 1 has no pressed picture of its own: its out picture, moved by the offset.
    const sStateGroup& second = button->getGroups().at(1);
    ASSERT_TRUE(second.m_pressed);
    // (102, 53) is the out position (100, 50) plus the pressed_offset (2, 3).
    EXPECT_EQ(*second.m_pressed->getPosition(), cVector2(102, 53));
    EXPECT_EQ(*second.m_pressed->getColor(), kYellow);
    EXPECT_FALSE(second.m_disabled);

    // Without a sounds element the default click sound stays.
    guiButton* plain = addButton(R"(<button><button><out rect="0 0 1 1"/></button></button>)", 8);
    EXPECT_EQ(plain->getClickSound(), guiButton::kDefaultClickSound);
}

TEST_F(guiButtonTest, StateSwitchBorrowsTheGroupsSpritesAndKeepsMissingOnes)
{
    guiButton* button = addButton(kButton);
    button->setState(1);
    EXPECT_EQ(colorOf(button->getOutSprite()), kYellow);
    EXPECT_EQ(colorOf(button->getPressedSprite()), kYellow) << "the group's fallback";
    EXPECT_EQ(colorOf(button->getDisabledSprite()), kBlue) << "group 1 has none: kept";

    // A state without a group changes the number only, and says so.
    button->setState(5);
    EXPECT_EQ(button->getState(), 5);
    EXPECT_EQ(colorOf(button->getOutSprite()), kYellow);
    EXPECT_TRUE(m_trace.has("debug", "(WW:guiButton::setState) it == m_groups.end()"));

    // The initial state comes from the layout.
    guiButton* second = addButton(R"(<button><button state="1">
        <out rect="0 0 4 4" color="FF0000"/>
        <group group_id="1"><out rect="0 0 4 4" color="FFFF00"/></group>
        <group group_id="1"><out rect="0 0 4 4" color="00FF00"/></group>
      </button></button>)",
                                  8);
    EXPECT_EQ(second->getState(), 1);
    EXPECT_EQ(colorOf(second->getCurrentSprite()), kYellow) << "the first group of an id wins";
}

TEST_F(guiButtonTest, LooksFollowPressDragAndEnable)
{
    guiButton* button = addButton(kButton);
    button->addActionListener("unhover", onUnhover, nullptr);

    // (110, 55) lies inside the 40 x 20 box at (100, 50). A press alone is not a click, so the
    // frame returns 0.
    m_pointer.press(110, 55);
    EXPECT_EQ(frame(), 0);
    EXPECT_EQ(colorOf(button->getCurrentSprite()), kGreen);

    // Dragging off while pressed shows the out look and fires unhover, but the press is still
    // held, as the green look on return shows.
    m_pointer.moveTo(300, 300);
    frame();
    EXPECT_EQ(colorOf(button->getCurrentSprite()), kRed) << "dragged off";
    EXPECT_EQ(journal(), std::vector<std::string>{"unhover"});

    // (139, 69) is the last pixel inside the box: 100 + 40 - 1 and 50 + 20 - 1.
    m_pointer.moveTo(139, 69);
    frame();
    EXPECT_EQ(colorOf(button->getCurrentSprite()), kGreen) << "back on the last pixel";

    // Releasing over the button ends the press and counts as a click, so the frame returns the id
    // 7.
    m_pointer.release();
    EXPECT_EQ(frame(), 7);
    EXPECT_EQ(colorOf(button->getCurrentSprite()), kRed);

    // While disabled, the disabled sprite shows whatever the hover or press state is.
    button->setEnable(false);
    EXPECT_EQ(colorOf(button->getCurrentSprite()), kBlue);
    button->setHover(true);
    EXPECT_EQ(colorOf(button->getCurrentSprite()), kBlue) << "whatever the pointer does";
    button->setEnable(true);
    EXPECT_EQ(colorOf(button->getCurrentSprite()), kRed) << "hovered, but the press has ended";
}

TEST_F(guiButtonTest, ClickRunsPressListenersThenSoundThenReleaseListeners)
{
    cSounds sounds({"tap"});
    guiButton* button = addButton(kButton);
    // A static pointer, set afresh in each test, lets the lambda stay captureless and still
    // convert to tGuiCallback while reaching the trace.
    static const cTrace* trace = nullptr;
    trace = &m_trace;
    button->addActionListener("press", onPress, nullptr);
    button->addActionListener(
        "release",
        [](guiObject*) {
            // Checks at call time whether the click sound has already been traced, which shows
            // whether the sound plays before the release listeners.
            journal().push_back(trace->has("sound", "tap") ? "release after sound"
                                                           : "release before sound");
        },
        nullptr);
    button->addActionListener("unhover", onUnhover, nullptr);

    // Press listeners run on the press itself, and no sound has played yet.
    m_pointer.press(120, 60);
    EXPECT_EQ(frame(), 0);
    EXPECT_EQ(journal(), std::vector<std::string>{"press"});
    EXPECT_FALSE(m_trace.has("sound", "tap"));

    m_pointer.release();
    // The release plays the sound, then runs the release listeners, then sends unhover.
    EXPECT_EQ(frame(), 7);
    EXPECT_EQ(journal(), (std::vector<std::string>{"press", "release after sound", "unhover"}));
    EXPECT_EQ(m_trace.count("sound", "tap"), 1u);
}

TEST_F(guiButtonTest, PressThatBeganElsewhereIsNoClickUnlessAnEarlierPressWasLeftOpen)
{
    cSounds sounds({"tap"});
    guiButton* button = addButton(kButton);
    button->addActionListener("press", onPress, nullptr);
    button->addActionListener("release", onRelease, nullptr);
    button->addActionListener("unhover", onUnhover, nullptr);

    // Press on empty space, drag onto the button, release there.
    m_pointer.press(10, 10);
    frame();
    m_pointer.moveTo(110, 55);
    frame();
    m_pointer.release();
    EXPECT_EQ(frame(), 0);
    EXPECT_EQ(journal(), std::vector<std::string>{"unhover"});

    // A press on the button that ends off it leaves the press open...
    journal().clear();
    // Pressing on the button, dragging off and releasing off it gives no click, and isPressed
    // stays true afterwards.
    m_pointer.press(110, 55);
    frame();
    m_pointer.moveTo(10, 10);
    frame();
    m_pointer.release();
    EXPECT_EQ(frame(), 0);
    EXPECT_TRUE(button->isPressed());

    // ...so the same gesture from empty space now clicks.
    m_pointer.press(10, 10);
    frame();
    m_pointer.moveTo(110, 55);
    frame();
    m_pointer.release();
    // The press left open earlier counts, so this release clicks and plays the sound once. The
    // journal was not cleared, yet it holds a single release in total.
    EXPECT_EQ(frame(), 7);
    EXPECT_EQ(m_trace.count("sound", "tap"), 1u);
    EXPECT_EQ(journal().back(), "unhover");
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "release"), 1);
}

TEST_F(guiButtonTest, ListenerSetsHoldOneEntryPerCallbackAndIgnoreOtherTypes)
{
    guiButton* button = addButton(kButton);
    int a = 1, b = 2;
    // Registering the same callback twice for the same type keeps only the first entry, with its
    // data &a.
    button->addActionListener("release", onRelease, &a);
    button->addActionListener("release", onRelease, &b);
    EXPECT_EQ(button->getData("release", onRelease), &a) << "the first registration stays";
    EXPECT_EQ(button->getData("press", onRelease), nullptr);

    // A "click" entry is not kept, since getData finds nothing for it, so removing it leaves the
    // release entry alone.
    button->addActionListener("click", onRelease, &b);
    EXPECT_EQ(button->getData("click", onRelease), nullptr);
    button->removeActionListener("click", onRelease);
    EXPECT_EQ(button->getData("release", onRelease), &a);

    // With the only release listener gone, the click still returns 7 but nothing is logged.
    button->removeActionListener("release", onRelease);
    EXPECT_EQ(button->getData("release", onRelease), nullptr);
    m_pointer.press(110, 55);
    frame();
    m_pointer.release();
    EXPECT_EQ(frame(), 7);
    EXPECT_TRUE(journal().empty());
}

TEST_F(guiButtonTest, ListenersRunInRegistrationOrderAndOneRemovedMeanwhileDoesNotRun)
{
    guiButton* button = addButton(kButton);
    // Each removes the other: whichever was added first is the only one to
    // run, whatever the order of the two functions' addresses.
    static tGuiCallback first = nullptr, second = nullptr;
    first = [](guiObject* sender) {
        journal().push_back("first");
        sender->removeActionListener("release", second);
    };
    second = [](guiObject* sender) {
        journal().push_back("second");
        sender->removeActionListener("release", first);
    };
    for (const bool secondFirst : {true, false}) {
        SCOPED_TRACE(secondFirst ? "second added first" : "first added first");
        journal().clear();
        button->addActionListener("release", secondFirst ? second : first, nullptr);
        button->addActionListener("release", secondFirst ? first : second, nullptr);
        m_pointer.press(110, 55);
        frame();
        m_pointer.release();
        EXPECT_EQ(frame(), 7);
        EXPECT_EQ(journal(), std::vector<std::string>{secondFirst ? "second" : "first"});
        // Clears both listeners before the next round; one of the two was already removed by the
        // other.
        button->removeActionListener("release", first);
        button->removeActionListener("release", second);
    }
}

TEST_F(guiButtonTest, ReleaseListenerMayDeleteTheButton)
{
    cSounds sounds({"tap"});
    auto document = parseXml(kButton);
    // Static so the captureless listener can delete the button and null the pointer that the test
    // checks afterwards.
    static guiButton* doomed = nullptr;
    doomed = new guiButton(3, document.get(), nullptr);
    doomed->addActionListener(
        "release",
        [](guiObject* sender) {
            EXPECT_EQ(sender, doomed);
            delete doomed;
            doomed = nullptr;
        },
        nullptr);
    doomed->addActionListener("release", onRelease, nullptr);
    // The button is hovered first so the press lands on it; the press alone reports no click.
    doomed->setHover(true);
    EXPECT_FALSE(doomed->handlePress(true));
    // The release still reports the click after the first listener deletes the button, and the
    // second listener, onRelease, is never reached.
    EXPECT_TRUE(doomed->handlePress(false)) << "still a click";
    EXPECT_EQ(doomed, nullptr);
    EXPECT_TRUE(journal().empty()) << "no listener after the deleting one runs";

    // The same with a press listener: the press reports no click and stops.
    doomed = new guiButton(3, document.get(), nullptr);
    doomed->addActionListener(
        "press",
        [](guiObject*) {
            delete doomed;
            doomed = nullptr;
        },
        nullptr);
    doomed->setHover(true);
    // Deleting the button in the press listener makes the press call return false; the test must
    // not touch the button after that.
    EXPECT_FALSE(doomed->handlePress(true));
    EXPECT_EQ(doomed, nullptr);
}

TEST_F(guiButtonTest, ReleaseListenerMayClearOrReloadItsContainer)
{
    cSounds sounds({guiButton::kDefaultClickSound});
    guiButton::registerElements();
    auto layout = parseXml(R"(<screen size="960 640" hotspot="0 0">
        <button tag="ok"><button><out position="100 50" rect="0 0 40 20"/></button></button>
        <button tag="other"><button><out position="300 50" rect="0 0 40 20"/></button></button>
      </screen>)");
    // These statics let the captureless listeners clear or reload the very union that holds the
    // clicked button.
    static guiUnion* screen = nullptr;
    static const cXML* reloadFrom = nullptr;
    guiUnion root(1);
    screen = &root;
    reloadFrom = layout.get();
    root.load(reloadFrom);

    for (const bool reload : {false, true}) {
        // The button is fetched again each round, because the previous round cleared or reloaded
        // the children.
        guiObject* ok = root.getChild("ok");
        ASSERT_NE(ok, nullptr);
        tGuiCallback clear = [](guiObject*) { screen->removeAll(); };
        tGuiCallback rebuild = [](guiObject*) { screen->load(reloadFrom); };
        // One listener per round: clear empties the union, while rebuild loads the layout again
        // while the button is still inside its own click.
        ok->addActionListener("release", reload ? rebuild : clear, nullptr);
        m_pointer.press(110, 55);
        EXPECT_EQ(root.update(0.016f), 0);
        m_pointer.release();
        EXPECT_EQ(root.update(0.016f), 1) << "the click of the button that is gone";
        // After a clear no "ok" child remains; after a rebuild a fresh one exists.
        EXPECT_EQ(root.hasChild("ok"), reload);
        if (!reload)
            root.load(reloadFrom);
    }
    // One sound per round, so two clicks give two sounds.
    EXPECT_EQ(m_trace.count("sound", guiButton::kDefaultClickSound), 2u)
        << "the default click sound, before the listeners";
}

TEST_F(guiButtonTest, CaptionsAreSetShownAndDrawnAtTheButtonsAnchoredPoint)
{
    cWidgetWorld world;
    world.start();
    guiButton* button = addButton(R"(<button>
        <button><out position="20 30" anchor="2" rect="0 0 40 20"/></button>
        <caption font="fonts/block.fnt" texture="fonts/block.png" align="1" localized="0"
                 position="5 6" string="A">
          <second font="fonts/block.fnt" texture="fonts/block.png" align="1" localized="0"
                  string="B"/>
        </caption>
      </button>)");
    // The caption element and its child give two captions, at index 0 and 1.
    ASSERT_EQ(button->getCaptionCount(), 2u);
    EXPECT_EQ(button->getCaption(0)->getText(), u"A");
    button->setCaption(u"OK", 0);
    // Index 2 lies past the two captions and is ignored.
    button->setCaption(u"ignored", 2);
    EXPECT_EQ(button->getCaption(0)->getText(), u"OK");
    EXPECT_EQ(button->getCaption(1)->getText(), u"B");

    // Showing one caption hides the others and enables the one shown.
    button->showCaption(1);
    EXPECT_FALSE(button->getCaption(0)->isVisible());
    EXPECT_TRUE(button->getCaption(1)->isVisible());
    EXPECT_TRUE(button->getCaption(1)->isEnabled());
    button->showCaption(2);
    EXPECT_TRUE(m_trace.has("debug", "showCaption"));
    EXPECT_TRUE(button->getCaption(1)->isVisible()) << "a bad index changes nothing";

    button->showCaption(0);
    cDrawCapture capture(*world.renderer(), world.recorder());
    // The offset (1, 2) joins the position (20, 30) before the bottom-right anchor measures from
    // the screen edges, which gives the 21 and 32 below.
    button->setOffset(cVector2(1, 2));
    button->draw();
    // The button's anchored point: (960 - 21, 640 - 32); caption 0 at + (5, 6),
    // its two 8 x 8 glyphs standing on the pen line.
    const auto quads = capture.quads();
    ASSERT_EQ(quads.size(), 3u) << "the button, then two glyphs";
    EXPECT_FLOAT_EQ(quads[0].x0, 939);
    EXPECT_FLOAT_EQ(quads[0].y0, 608);
    EXPECT_FLOAT_EQ(quads[1].x0, 939 + 5);
    EXPECT_FLOAT_EQ(quads[2].x0, 939 + 5 + 8);
    EXPECT_FLOAT_EQ(quads[1].y0, 608 + 6);
    EXPECT_FLOAT_EQ(quads[1].y1, 608 + 6 - 8);
    m_manager.clear(); // the fonts hold textures of this world
}

TEST_F(guiButtonTest, SetPositionAndAnchorReachEveryGroup)
{
    guiButton* button = addButton(kButton);
    // setPosition moves each group's out sprite to the point, and its pressed sprite to the point
    // plus the pressed offset (2, 3).
    button->setPosition(cVector2(10, 20));
    for (const auto& [id, group] : button->getGroups()) {
        EXPECT_EQ(*group.m_out->getPosition(), cVector2(10, 20));
        EXPECT_EQ(*group.m_pressed->getPosition(), cVector2(12, 23)) << "group " << id;
    }
    // setAnchor(4) gives the centre anchor to every sprite present in every group.
    button->setAnchor(4);
    for (const auto& [id, group] : button->getGroups()) {
        for (const auto& sprite : {group.m_out, group.m_pressed, group.m_disabled}) {
            if (sprite) {
                EXPECT_EQ(*sprite->getAnchor(), gfxObject::kAnchorCenter);
            }
        }
    }
    EXPECT_EQ(button->getAnchor(), 4);

    // The anchor of the first sprite is given to all when loading.
    guiButton* mixed = addButton(R"(<button><button>
        <out anchor="2" rect="0 0 4 4"/><pressed anchor="0" rect="0 0 4 4"/>
      </button></button>)",
                                 8);
    // The pressed sprite asked for anchor 0, but it takes the out sprite's anchor 2.
    EXPECT_EQ(*mixed->getPressedSprite()->getAnchor(), gfxObject::kAnchorBottomRight);
}

TEST_F(guiButtonTest, HitTestUsesTheCurrentSpritePlusTheOffset)
{
    guiButton* button = addButton(kButton);
    // The 40 x 20 box at (100, 50), shifted by (10, 5), covers x 110 to 149 and y 55 to 74; so x
    // 150 and x 109 fall outside.
    button->setOffset(cVector2(10, 5));
    EXPECT_TRUE(button->hitTest(cVector2(110, 55)));
    EXPECT_TRUE(button->hitTest(cVector2(149, 74)));
    EXPECT_FALSE(button->hitTest(cVector2(150, 74)));
    EXPECT_FALSE(button->hitTest(cVector2(109, 55)));
}

TEST_F(guiButtonTest, LayoutWithoutAButtonElementGivesAnInertButton)
{
    rendererTest::cRendererFixture renderer;
    // The layout has a caption but no button element: an error is traced, and the button has no
    // sprite, so it draws nothing, hits nothing and never clicks.
    guiButton* button = addButton(R"(<button><caption string="x"/></button>)");
    EXPECT_TRUE(m_trace.has("debug", "(EE) guiButton"));
    EXPECT_EQ(button->getState(), 0);
    EXPECT_EQ(button->getCurrentSprite(), nullptr);
    EXPECT_FALSE(button->hitTest(cVector2(0, 0)));
    EXPECT_EQ(button->getPosition(), cVector2());
    cDrawCapture capture(*renderer.renderer, renderer.recorder());
    button->draw();
    EXPECT_TRUE(capture.quads().empty());
    m_pointer.press(0, 0);
    frame();
    m_pointer.release();
    EXPECT_EQ(frame(), 0);

    // No node at all: an empty button in state 0.
    guiButton empty(9, nullptr, nullptr);
    EXPECT_EQ(empty.getState(), 0);
    // A child name that the layout lacks is handled like having no node at all.
    guiButton missingChild(9, m_documents.back().get(), "nothing");
    EXPECT_EQ(missingChild.getState(), 0);
}

#if defined(ZD_HAVE_EFFECTGEN)

TEST_F(guiButtonTest, ParticleEffectFollowsTheButtonAndHidesWithTheDisabledLook)
{
    rendererTest::cRendererFixture renderer;
    effectstest::sEffectsFixture effects(
        R"(<e name="sparks" filename="sparks.blaze" loop="-1"/>)",
        {{"sparks.blaze", effectstest::streamEffect("sparks", 50)}});
    // The buttons built below look up their effect through this manager; without one set, no
    // emitter is made.
    setExplodingManager(effects.manager.get());
    const std::string layout = R"(<button>
        <button><out position="10 20" anchor="1" rect="0 0 4 4"/>
                <disabled position="10 20" rect="0 0 4 4"/></button>
        <particle name="sparks" delta="3 4"/>
      </button>)";
    guiButton* button = addButton(layout);
    cEmitter* emitter = button->getEmitter();
    ASSERT_NE(emitter, nullptr);
    EXPECT_TRUE(emitter->isCallerOwned());
    // Right-anchored: x measured inward from the screen's right edge.
    EXPECT_EQ(emitter->getTransform().at(0, 3), 953.0f);
    // y = 20 + 4 = 24, because the delta (3, 4) is added to the anchored point.
    EXPECT_EQ(emitter->getTransform().at(1, 3), 24.0f);

    // 0.2 s of effect time gives the emitter particles to draw before any button draw.
    effects.manager->update(0.2f);
    ASSERT_GT(emitter->getParticlesToDraw(), 0);
    // Counts the GPU draws caused by one button draw, once the queued particles have been flushed.
    auto particleDraws = [&] {
        effects.gpu->clearRecords();
        button->draw();
        effects.manager->flushParticles();
        return effects.gpu->draws().size();
    };
    button->setOffset(cVector2(-5, 5));
    EXPECT_EQ(particleDraws(), 1u);
    // With the offset (-5, 5), x moves 5 toward the right edge, to 958, and y becomes 20 + 5 + 4 =
    // 29.
    EXPECT_EQ(emitter->getTransform().at(0, 3), 958.0f);
    EXPECT_EQ(emitter->getTransform().at(1, 3), 29.0f);

    button->setEnable(false);
    EXPECT_EQ(particleDraws(), 0u) << "the disabled look shows no particles";
    button->reloadResources();
    button->reset();
    EXPECT_EQ(emitter->getTime(), 0.0f) << "a reset starts the effect again";

    // An effect the catalogue lacks, and no effects manager at all: no emitter.
    guiButton* unknown = addButton(R"(<button><button><out rect="0 0 4 4"/></button>
        <particle name="smoke"/></button>)",
                                   8);
    EXPECT_EQ(unknown->getEmitter(), nullptr);
    setExplodingManager(nullptr);
    guiButton* without = addButton(layout, 9);
    EXPECT_EQ(without->getEmitter(), nullptr);

    // A particle without an out picture has nowhere to go.
    setExplodingManager(effects.manager.get());
    addButton(R"(<button><particle name="sparks"/></button>)", 10);
    EXPECT_TRUE(m_trace.has("debug", "(WW:guiButton::load) No 'out' section available."));
    // After the manager is cleared, the effects manager lists no caller emitters.
    m_manager.clear();
    EXPECT_TRUE(effects.manager->getCallerEmitters().empty()) << "the buttons deleted theirs";
    setExplodingManager(nullptr);
}

#endif

TEST_F(guiButtonTest, GlowPulsesOnlyWhileOnAndTintsTheButtonsDrawing)
{
    namespace gpu = Engine::platform::gpu;
    rendererTest::cRendererFixture renderer;
    guiButton* button = addButton(kButton);

    // With the glow off, a full second of update leaves the phase at 0, and the drawn quad has the
    // stage 1 colour op disabled.
    button->update(1.0f);
    EXPECT_FLOAT_EQ(button->getGlow()->getPhase(), 0.0f) << "off: no pulse";
    {
        cDrawCapture capture(*renderer.renderer, renderer.recorder());
        button->draw();
        const auto quads = capture.quads();
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(quads[0].draw->stageStates[1][gpu::kTssColorOp], gpu::kTopDisable);
    }

    // A red glow colour scales red by the pulse: the factor is 0x7F at phase 0 and 0xFF at phase
    // pi / 2.
    button->setGlowColor(1.0f, 0.0f, 0.0f);
    button->setGlow(true);
    EXPECT_EQ(button->getGlow()->getFactor(), 0xFF7F0000u) << "phase 0: half strength";
    // pi / 6 seconds reach phase pi / 2, so the phase runs at three radians per second.
    button->update(float(std::numbers::pi / 6.0)); // phase pi / 2
    EXPECT_EQ(button->getGlow()->getFactor(), 0xFFFF0000u);
    {
        cDrawCapture capture(*renderer.renderer, renderer.recorder());
        // Quads queued before and after the button check that the glow's stage state covers only
        // the button's own quad.
        renderer.renderer->addQuad(rendererTest::quadAt(0, 0, 1, 1, nullptr));
        button->draw();
        renderer.renderer->addQuad(rendererTest::quadAt(0, 0, 1, 1, nullptr));
        const auto quads = capture.quads();
        ASSERT_EQ(quads.size(), 3u);
        EXPECT_EQ(quads[0].draw->stageStates[1][gpu::kTssColorOp], gpu::kTopDisable)
            << "what was queued before is not lightened";
        // The button's quad adds the texture factor, which holds the glow colour, in stage 1.
        EXPECT_EQ(quads[1].draw->stageStates[1][gpu::kTssColorOp], gpu::kTopAdd);
        EXPECT_EQ(quads[1].draw->stageStates[1][gpu::kTssColorArg2], gpu::kTaTFactor);
        EXPECT_EQ(quads[1].draw->renderStates[gpu::kRsTextureFactor], 0xFFFF0000u);
        EXPECT_EQ(quads[2].draw->stageStates[1][gpu::kTssColorOp], gpu::kTopDisable);
    }

    button->setGlow(true);
    EXPECT_GT(button->getGlow()->getPhase(), 0.0f) << "switching on twice keeps the pulse";
    button->setGlow(false);
    button->setGlow(true);
    EXPECT_FLOAT_EQ(button->getGlow()->getPhase(), 0.0f) << "off and on restarts it";
}
