// The dialog stack with a fixed frame time: appear-effect gating of input,
// stack order and drawing, the back key, the deletion queue (also when a
// dialog is shown again before its deletion runs), the announcements and the
// shutdown with dialogs open.
#include "support/ui/GuiTestSupport.h"

#include "support/common/RendererTestSupport.h"
#include "support/ui/guiWidgetsTestSupport.h"
#include "ui/DialogsManager.h"
#include "ui/TemplateDialog.h"

#include <gtest/gtest.h>

using namespace zdtest::gui;

namespace
{

// At 0.05 s a frame, the 0.3 s appear effect needs six frames to end.
constexpr float kDialogsDt = 0.05f;
// Appear time 0.3 s, overshoot to 1.2, shadow alpha 200.
const sDialogAppearTiming kTiming{0.3f, 1.2f, 200.0f};

// A dialog with one probe button "ok" at (10, 10) - (20, 20); it records its
// own destruction.
class cTestDialog : public cTemplateDialog
{
  public:
    // The extra text is inserted into the dialog element's attributes, so callers can pass layout
    // flags such as can_be_closed_by_back.
    explicit cTestDialog(const std::string& name, const std::string& extra = "")
    {
        const auto layout = parseXml("<dialog tag=\"" + name + "\" " + extra +
                                     "><button tag=\"ok\" position=\"10 10\" size=\"10 10\"/>"
                                     "</dialog>");
        load(layout.get());
    }
    // Counts the destruction through m_deleted when it is set, so tests can see when the manager
    // deletes a heap dialog.
    ~cTestDialog() override
    {
        if (m_deleted != nullptr)
            ++*m_deleted;
    }
    cProbeWidget* ok() { return static_cast<cProbeWidget*>(getChild("ok")); }
    int* m_deleted = nullptr;
};

// Records "shown X" or "hidden X" for every announcement, in order of arrival, using each dialog's
// trace name.
struct cEventLog : Social::iSocialListener<cShowDialogEvent> {
    void onEvent(const cShowDialogEvent& event) override
    {
        seen.push_back((event.shown ? "shown " : "hidden ") +
                       static_cast<cTemplateDialog*>(event.dialog)->getTraceName());
    }
    std::vector<std::string> seen;
};

class DialogsManagerTest : public ::testing::Test
{
  protected:
    // Clears the global back request so it cannot leak into the next test.
    ~DialogsManagerTest() override { setBackRequested(false); }

    // Frames until the running effect has ended and the next update reaches the top.
    void settle()
    {
        // Ten frames of 0.05 s make 0.5 s, which outlasts the 0.3 s effect.
        for (int i = 0; i < 10; ++i)
            m_manager->update(kDialogsDt);
    }

    rendererTest::cRendererFixture m_renderer;
    cScopedStandIns m_standIns;
    cScriptedPointer m_pointer;
    cEventLog m_events;
    std::unique_ptr<cDialogsManager> m_manager = std::make_unique<cDialogsManager>(kTiming);
};

} // namespace

TEST_F(DialogsManagerTest, AppearEffectHoldsInputUntilItEnds)
{
    cTestDialog a("A");
    EXPECT_FALSE(a.isVisible());
    EXPECT_FALSE(a.isEnabled());
    a.show();
    EXPECT_TRUE(a.isVisible());
    EXPECT_EQ(m_events.seen, std::vector<std::string>{"shown A"});
    // 0.3 s of appearing: five frames of 0.05 s leave it short of the end.
    for (int i = 0; i < 5; ++i) {
        // update returns true while a dialog is on the stack, even while input is held back.
        EXPECT_TRUE(m_manager->update(kDialogsDt));
        EXPECT_EQ(a.ok()->m_updates, 0) << "frame " << i;
    }
    EXPECT_TRUE(m_manager->getEffect().isActive());
    // The sixth frame reaches 0.3 s, ends the effect and passes the same frame on to the dialog's
    // child.
    EXPECT_TRUE(m_manager->update(kDialogsDt));
    EXPECT_FALSE(m_manager->getEffect().isActive());
    EXPECT_EQ(a.ok()->m_updates, 1);

    // A click reaches the top dialog's child once the effect is over.
    m_pointer.press(15, 15);
    m_manager->update(kDialogsDt);
    m_pointer.release();
    m_manager->update(kDialogsDt);
    EXPECT_EQ(a.ok()->m_updates, 3);
    a.hide();
    EXPECT_FALSE(m_manager->update(kDialogsDt)) << "an empty stack leaves input to the screen";
}

TEST_F(DialogsManagerTest, StackOrderShowAgainAndBringToTop)
{
    cTestDialog a("A"), b("B");
    a.show();
    settle();
    b.show();
    // The stack lists dialogs from bottom to top.
    EXPECT_EQ(m_manager->getStack(), (std::vector<cTemplateDialog*>{&a, &b}));
    settle();
    // Showing an open dialog moves it up without a second announcement or effect.
    a.show();
    EXPECT_EQ(m_manager->getStack(), (std::vector<cTemplateDialog*>{&b, &a}));
    EXPECT_FALSE(m_manager->getEffect().isActive());
    EXPECT_EQ(m_events.seen, (std::vector<std::string>{"shown A", "shown B"}));
    // Only the top dialog is updated.
    const int bUpdates = b.ok()->m_updates;
    // The top dialog is now "a", so "b" below gets no update.
    m_manager->update(kDialogsDt);
    EXPECT_EQ(b.ok()->m_updates, bUpdates);
    EXPECT_TRUE(m_manager->bringToTop(&b));
    // A null dialog is refused by bringToTop and ignored by push, leaving the stack at two.
    EXPECT_FALSE(m_manager->bringToTop(nullptr));
    EXPECT_TRUE(m_manager->hasVisibleDialog());
    m_manager->push(nullptr);
    EXPECT_EQ(m_manager->getStack().size(), 2u);
}

TEST_F(DialogsManagerTest, DialogsSoundAsTheyEnterAndLeaveTheStackButNotWhenDestroyed)
{
    widgetTest::cTrace trace;
    widgetTest::cSounds sounds({"dialog_open", "dialog_close"});
    auto a = std::make_unique<cTestDialog>("A");
    cTestDialog b("B");
    a->show();
    settle();
    a->show();
    b.show();
    settle();
    // The two sounds come from the first shows of "a" and "b"; the repeated show of "a" adds none.
    EXPECT_EQ(trace.count("sound", "dialog_open"), 2u) << "showing an open dialog is silent";
    b.hide();
    EXPECT_EQ(trace.count("sound", "dialog_close"), 1u);
    // Destroying "a" while it is open removes it without a close sound.
    a.reset();
    EXPECT_EQ(trace.count("sound", "dialog_close"), 1u) << "destroyed while open: silent";
}

TEST_F(DialogsManagerTest, TopDialogHidesTheOnesBelowUnlessItsLayoutSaysNot)
{
    for (const bool hidesBottom : {true, false}) {
        SCOPED_TRACE(hidesBottom ? "default" : "can_hide_bottom_dialogs=0");
        // Both passes build "b" on top of "a"; the second pass turns off hiding of the dialogs
        // below.
        cTestDialog a("A"), b("B", hidesBottom ? "" : "can_hide_bottom_dialogs=\"0\"");
        a.show();
        b.show();
        settle();
        m_standIns.m_log.clear();
        m_manager->draw();
        const auto drawn = std::count(m_standIns.m_log.begin(), m_standIns.m_log.end(), "draw 1");
        EXPECT_EQ(drawn, hidesBottom ? 1 : 2);
        // Empties the stack, so the second pass starts with no dialogs.
        m_manager->removeAll();
    }
}

TEST_F(DialogsManagerTest, BackKeyClosesAClosableTopDialogAfterItsDisappearEffect)
{
    cTestDialog a("A"), b("B");
    a.show();
    b.show();
    settle();
    setBackRequested(true);
    // The back request is consumed and starts the disappear effect for the top dialog "b".
    EXPECT_TRUE(m_manager->update(kDialogsDt));
    EXPECT_FALSE(isBackRequested());
    EXPECT_TRUE(m_manager->getEffect().isActive());
    EXPECT_TRUE(b.isVisible()) << "visible until the disappear effect ends";
    const int aUpdates = a.ok()->m_updates;
    // 0.3 s of disappearing at 0.05 s a frame: six or seven frames, by rounding.
    int frames = 0;
    // The cap of ten frames stops the loop if "b" never hides.
    while (b.isVisible() && frames < 10) {
        m_manager->update(kDialogsDt);
        ++frames;
    }
    EXPECT_GE(frames, 6);
    EXPECT_LE(frames, 7);
    EXPECT_FALSE(b.isVisible());
    EXPECT_EQ(m_manager->getStack(), std::vector<cTemplateDialog*>{&a});
    EXPECT_EQ(m_events.seen.back(), "hidden B");
    // A shows at once, fully appeared, and takes input from the next frame.
    EXPECT_FALSE(m_manager->getEffect().isActive());
    // In the frame where "b" vanished, "a" received no update.
    EXPECT_EQ(a.ok()->m_updates, aUpdates);
    m_manager->update(kDialogsDt);
    EXPECT_EQ(a.ok()->m_updates, aUpdates + 1);
}

TEST_F(DialogsManagerTest, BackKeyStaysForADialogNotClosableByBack)
{
    // With the attribute set to "0", the back request stays pending and the top dialog still gets
    // its update.
    cTestDialog a("A", "can_be_closed_by_back=\"0\"");
    a.show();
    settle();
    const int updates = a.ok()->m_updates;
    setBackRequested(true);
    m_manager->update(kDialogsDt);
    EXPECT_TRUE(isBackRequested());
    EXPECT_EQ(a.ok()->m_updates, updates + 1);
    EXPECT_TRUE(a.isVisible());
}

TEST_F(DialogsManagerTest, DeleteOnCloseDialogsAreDeletedAtTheNextUpdate)
{
    int deleted = 0;
    // A heap dialog that the manager deletes after close; close(true) only queues it until the
    // next update.
    auto* a = new cTestDialog("A");
    a->m_deleted = &deleted;
    a->setDeleteOnClose(true);
    a->show();
    settle();
    a->close(true);
    EXPECT_EQ(m_manager->queuedForDeletion(), 1u);
    EXPECT_EQ(deleted, 0);
    m_manager->update(kDialogsDt);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(m_manager->queuedForDeletion(), 0u);
}

TEST_F(DialogsManagerTest, ReShownBeforeItsDeletionADialogStaysAlive)
{
    int deleted = 0;
    auto* a = new cTestDialog("A");
    a->m_deleted = &deleted;
    a->setDeleteOnClose(true);
    a->show();
    settle();
    a->close(true);
    // Showing the dialog again before that update takes it out of the queue, so it stays alive.
    a->show();
    settle();
    EXPECT_EQ(deleted, 0);
    EXPECT_TRUE(m_manager->contains(a));
    EXPECT_EQ(m_manager->queuedForDeletion(), 0u);
    // Destroying the manager deletes the still-open delete-on-close dialog, exactly once.
    m_manager.reset();
    EXPECT_EQ(deleted, 1);
}

TEST_F(DialogsManagerTest, BringToTopDuringADisappearHidesTheClosingDialog)
{
    cTestDialog a("A"), b("B");
    a.show();
    b.show();
    settle();
    // close(false) starts the disappear effect; raising "a" during it still ends with "b" hidden
    // and off the stack.
    b.close(false);
    m_manager->bringToTop(&a);
    settle();
    EXPECT_EQ(m_manager->getStack(), std::vector<cTemplateDialog*>{&a});
    EXPECT_TRUE(a.isVisible());
    EXPECT_FALSE(b.isVisible());
}

TEST_F(DialogsManagerTest, RemoveAllAnnouncesBottomFirstAndQueuesOnlyDeleteOnClose)
{
    int deleted = 0;
    cTestDialog a("A"), c("C");
    auto* b = new cTestDialog("B");
    b->m_deleted = &deleted;
    b->setDeleteOnClose(true);
    a.show();
    b->show();
    c.show();
    m_events.seen.clear();
    // Everything is hidden at once, announced from bottom to top, and only the delete-on-close "b"
    // is queued.
    m_manager->removeAll();
    EXPECT_EQ(m_events.seen, (std::vector<std::string>{"hidden A", "hidden B", "hidden C"}));
    EXPECT_EQ(m_manager->queuedForDeletion(), 1u);
    EXPECT_FALSE(a.isVisible());
    m_manager->update(kDialogsDt);
    EXPECT_EQ(deleted, 1);
}

TEST_F(DialogsManagerTest, ShutdownDeletesOpenDeleteOnCloseDialogsOnceAndAnnouncesNothing)
{
    int deleted = 0;
    cTestDialog kept("K");
    auto* owned = new cTestDialog("O");
    owned->m_deleted = &deleted;
    owned->setDeleteOnClose(true);
    kept.show();
    owned->show();
    m_events.seen.clear();
    // Shutdown deletes the owned dialog without announcing it and clears the global manager.
    m_manager.reset();
    EXPECT_EQ(deleted, 1);
    EXPECT_TRUE(m_events.seen.empty());
    EXPECT_EQ(getDialogsManager(), nullptr);
    // The creator's dialog outlives the manager and is destroyed without it.
}

TEST_F(DialogsManagerTest, CreatorDeletingAQueuedDialogTakesItOutOfTheQueue)
{
    auto* a = new cTestDialog("A");
    a->setDeleteOnClose(true);
    a->show();
    a->close(true);
    // The creator deletes the dialog before the queue runs, and the queue drops it, so the next
    // update touches no freed dialog.
    delete a;
    EXPECT_EQ(m_manager->queuedForDeletion(), 0u);
    m_manager->update(kDialogsDt);
}

TEST_F(DialogsManagerTest, CloseWithEffectKeepsTheDialogVisibleUntilTheEffectEnds)
{
    cTestDialog a("A");
    a.show();
    settle();
    // Unlike close(true), this keeps the dialog visible through five frames of the 0.3 s effect.
    a.close(false);
    for (int i = 0; i < 5; ++i) {
        m_manager->update(kDialogsDt);
        EXPECT_TRUE(a.isVisible()) << "frame " << i;
    }
    settle();
    EXPECT_FALSE(a.isVisible());
    EXPECT_FALSE(m_manager->contains(&a));
}

TEST(DialogAppearEffectTest, ZoomRisesToTheMaximumAtThePeakAndSettlesAtOne)
{
    rendererTest::cRendererFixture renderer;
    sDialogAppearEffect effect(kTiming);
    // c = 0.3 / 1.4, peak = (0.3 + c) / 2.
    EXPECT_NEAR(effect.peakTime(), (0.3f + 0.3f / 1.4f) / 2.0f, 1e-6f);
    effect.start(true);
    effect.update(effect.peakTime());
    EXPECT_NEAR(effect.currentZoom(), 1.2f, 1e-5f);
    // This advances to just short of the 0.3 s end, where the zoom has settled near 1.
    effect.update(0.3f - effect.peakTime() - 1e-4f);
    EXPECT_NEAR(effect.currentZoom(), 1.0f, 1e-3f);
    effect.update(1.0f);
    EXPECT_FALSE(effect.isActive());

    // Without an appear time the effect is never active.
    sDialogAppearEffect instant(sDialogAppearTiming{0.0f, 1.2f, 200.0f});
    instant.start(true);
    EXPECT_FALSE(instant.isActive());
    instant.start(false);
    EXPECT_FALSE(instant.isActive());

    // A maximum zoom of 0.5 would divide by zero: a plain zoom from 0 to 1.
    sDialogAppearEffect unusable(sDialogAppearTiming{0.3f, 0.5f, 200.0f});
    EXPECT_NEAR(unusable.peakTime(), 0.3f, 1e-6f);
    unusable.start(true);
    // Halfway through 0.3 s, the plain zoom from 0 to 1 reads 0.5.
    unusable.update(0.15f);
    EXPECT_NEAR(unusable.currentZoom(), 0.5f, 1e-5f);
}

TEST(DialogAppearEffectTest, ShadowFollowsTheEffectOrIsFullOverStackedDialogs)
{
    rendererTest::cRendererFixture renderer;
    auto& device = renderer.recorder();
    sDialogAppearEffect effect(kTiming);
    effect.start(true);
    effect.update(0.15f);
    // Flushes earlier drawing, captures only the shadow's vertices and reads the alpha from the
    // top byte of the first vertex's color; it returns -1 when nothing was drawn.
    const auto alphaOfShadow = [&](bool full) {
        renderer.renderer->flush();
        device.setCaptureVertices(true);
        device.clearRecords();
        effect.drawShadow(full);
        renderer.renderer->flush();
        device.setCaptureVertices(false);
        if (device.draws().empty())
            return -1;
        const auto* v = reinterpret_cast<const gfxVertex*>(device.draws()[0].vertices.data());
        return int(v[0].color >> 24);
    };
    // At 0.15 s of the 0.3 s effect, the shadow has half of the 200 alpha, while the full shadow
    // over stacked dialogs uses all 200.
    EXPECT_EQ(alphaOfShadow(false), 100);
    EXPECT_EQ(alphaOfShadow(true), 200);
}
