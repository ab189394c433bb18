// The configurable container: its factory, its command handler, how the two
// bind to each other, and a handler that replaces itself while it runs.
#include "ui/guiConfigurableUnion.h"

#include "support/ui/GuiTestSupport.h"
#include "ui/guiManager.h"

#include <gtest/gtest.h>

using namespace zdtest::gui;

namespace
{

// Records commands and updates into a shared log; tells when it is deleted.
class cRecordingHandler : public cCommandHandler
{
  public:
    // A null `deleted` pointer means the destructor reports nothing.
    cRecordingHandler(tCallLog* log, bool* deleted = nullptr) : m_log(log), m_deleted(deleted) {}
    ~cRecordingHandler() override
    {
        if (m_deleted != nullptr)
            *m_deleted = true;
    }
    // Logging every update lets the tests see where a command falls between two frames.
    void update(float) override { m_log->push_back("update"); }
    void handleCommand(const std::string& childName) override
    {
        // The name is read after the hook, which may have reloaded the container.
        if (m_onCommand)
            m_onCommand(*this);
        m_log->push_back("command " + childName);
    }

    tCallLog* m_log;
    bool* m_deleted;
    // Empty unless a test sets it; it runs before the command is logged, so anything it logs comes
    // first.
    std::function<void(cRecordingHandler&)> m_onCommand;
};

// Knows one element name of its own and falls back to the plain factory.
class cPanelFactory : public cGuiFactoryForUnion
{
  public:
    // Only a `gauge` with a node becomes a probe widget. Everything else goes to the plain
    // factory, which returns null for a missing node or for an empty or unknown name.
    guiObject* create(int id, const Engine::cXML* node, const std::string& elementName) override
    {
        if (node != nullptr && elementName == "gauge")
            return new cProbeWidget(id, node);
        return cGuiFactoryForUnion::create(id, node, elementName);
    }
};

class GuiConfigurable : public ::testing::Test
{
  protected:
    // Each half of the click gets its own pointer frame and container update. The result of the
    // release update is returned, which is the container's id when a child was hit and 0
    // otherwise.
    int click(cConfigurableGuiUnion& panel, float x, float y)
    {
        m_pointer.press(x, y);
        m_pointer.nextFrame();
        panel.update(0.016f);
        m_pointer.release();
        m_pointer.nextFrame();
        return panel.update(0.016f);
    }

    // 800 x 600 matches the size the layouts give their containers.
    cScopedScreen m_screen{800, 600};
    cScriptedPointer m_pointer;
    cScopedStandIns m_standIns;
    tCallLog m_log;
};

TEST_F(GuiConfigurable, AClickedChildsNameReachesTheHandlerBeforeItsUpdate)
{
    auto doc = parseXml(R"(<p size="800,600" hotspot="0,0">
        <button tag="buy" position="10,10" size="20,20"/>
        <button tag="sell" position="50,10" size="20,20"/></p>)");
    cConfigurableGuiUnion panel(40, nullptr);
    panel.load(doc.get());

    // Without a handler a click still reports the container.
    EXPECT_EQ(click(panel, 55, 15), 40);

    panel.setCommandHandler(new cRecordingHandler(&m_log));
    EXPECT_EQ(click(panel, 15, 15), 40);
    // The press frame logs only an update. On the release frame the command reaches the handler
    // before its update runs.
    EXPECT_EQ(m_log, (tCallLog{"update", "command buy", "update"}));
    m_log.clear();
    // A release over no child sends no command and returns 0, but both updates still happen.
    EXPECT_EQ(click(panel, 300, 300), 0);
    EXPECT_EQ(m_log, (tCallLog{"update", "update"}));

    // A disabled container reports no click and sends no command, yet its handler is still updated
    // every frame.
    panel.setEnable(false);
    m_log.clear();
    EXPECT_EQ(click(panel, 15, 15), 0);
    EXPECT_EQ(m_log, (tCallLog{"update", "update"})) << "the handler runs with its owner";
}

TEST_F(GuiConfigurable, BindingFromEitherSideRecordsBoth)
{
    bool deleted = false;
    auto* handler = new cRecordingHandler(&m_log, &deleted);
    cConfigurableGuiUnion first(1, nullptr);
    first.setCommandHandler(handler);
    EXPECT_EQ(handler->getOwner(), &first);
    // Setting the handler the container already holds neither deletes it nor rebinds it.
    first.setCommandHandler(handler);
    EXPECT_FALSE(deleted) << "binding the same handler twice keeps it";

    {
        cConfigurableGuiUnion second(2, nullptr);
        // The handler records another owner: this container takes it over.
        first.setCommandHandler(nullptr);
        EXPECT_TRUE(deleted);
        deleted = false;
        auto* other = new cRecordingHandler(&m_log, &deleted);
        other->attach(&first, true);
        // The container destroyed at the end of this block deletes this handler.
        second.setCommandHandler(other);
        EXPECT_EQ(other->getOwner(), &second);
        EXPECT_EQ(second.getCommandHandler(), other);
    }
    EXPECT_TRUE(deleted) << "the container deletes its handler";

    cConfigurableGuiUnion third(3, nullptr);
    auto* attached = new cRecordingHandler(&m_log);
    // Attaching from the handler's side also binds the container to it, and the const getter sees
    // the same handler.
    attached->attach(&third, false);
    EXPECT_EQ(third.getCommandHandler(), attached);
    EXPECT_EQ(attached->getOwner(), &third);
    const cConfigurableGuiUnion& constThird = third;
    EXPECT_EQ(constThird.getCommandHandler(), attached);
}

TEST_F(GuiConfigurable, AHandlerMovedToAnotherContainerIsOwnedByThatOneAlone)
{
    int deletions = 0;
    // Counts destructor calls, so the test can check that exactly one container deleted the
    // handler.
    struct cCounted : cRecordingHandler {
        cCounted(tCallLog* log, int* deletions) : cRecordingHandler(log), m_deletions(deletions) {}
        ~cCounted() override { ++*m_deletions; }
        int* m_deletions;
    };
    auto first = std::make_unique<cConfigurableGuiUnion>(1, nullptr);
    auto second = std::make_unique<cConfigurableGuiUnion>(2, nullptr);
    auto* handler = new cCounted(&m_log, &deletions);
    first->setCommandHandler(handler);
    // Binding to a second container unbinds it from the first.
    second->setCommandHandler(handler);
    EXPECT_EQ(first->getCommandHandler(), nullptr);
    EXPECT_EQ(second->getCommandHandler(), handler);
    // Attaching from the handler's side moves it back and clears the second container.
    handler->attach(first.get(), false);
    EXPECT_EQ(second->getCommandHandler(), nullptr);
    EXPECT_EQ(first->getCommandHandler(), handler);
    // Destroying a container that no longer holds the handler deletes nothing.
    second.reset();
    EXPECT_EQ(deletions, 0);
    first.reset();
    EXPECT_EQ(deletions, 1);
}

TEST_F(GuiConfigurable, AHandlerReplacedWhileItRunsIsDeletedAfterwards)
{
    auto doc = parseXml(R"(<p size="800,600" hotspot="0,0">
        <button tag="swap" position="10,10" size="20,20"/></p>)");
    cConfigurableGuiUnion panel(1, nullptr);
    panel.load(doc.get());
    bool firstDeleted = false, secondDeleted = false;
    auto* first = new cRecordingHandler(&m_log, &firstDeleted);
    // The command hook is a captureless lambda, so the flags and the log reach it through statics.
    static bool* s_firstDeleted;
    static bool* s_secondDeleted;
    static tCallLog* s_log;
    s_firstDeleted = &firstDeleted;
    s_secondDeleted = &secondDeleted;
    s_log = &m_log;
    first->m_onCommand = [](cRecordingHandler& self) {
        cConfigurableGuiUnion* owner = self.getOwner();
        // Two replacements in one command: the middle one never ran.
        owner->setCommandHandler(new cRecordingHandler(s_log, s_secondDeleted));
        owner->setCommandHandler(new cRecordingHandler(s_log));
        EXPECT_TRUE(*s_secondDeleted);
        EXPECT_FALSE(*s_firstDeleted) << "still running";
        self.m_log->push_back("still here");
    };
    panel.setCommandHandler(first);
    m_log.clear();
    click(panel, 15, 15);
    // After the click the first handler is gone; its late log entries come before its own `command
    // swap`.
    EXPECT_TRUE(firstDeleted);
    EXPECT_EQ(m_log, (tCallLog{"update", "still here", "command swap", "update"}));
}

TEST_F(GuiConfigurable, AHandlerMayReloadItsContainerAndStillReadTheName)
{
    auto doc = parseXml(R"(<p size="800,600" hotspot="0,0">
        <button tag="a_rather_long_name_beyond_small_strings" position="10,10" size="20,20"/></p>)");
    static const Engine::cXML* s_doc;
    s_doc = doc.get();
    cConfigurableGuiUnion panel(1, nullptr);
    panel.load(doc.get());
    auto* handler = new cRecordingHandler(&m_log);
    panel.setCommandHandler(handler);
    handler->m_onCommand = [](cRecordingHandler& self) {
        // Reloading in the middle of a command rebuilds the children, yet the name logged
        // afterwards is intact and the button keeps id 1.
        self.getOwner()->load(s_doc);
        self.m_log->push_back("reloaded");
    };
    m_log.clear();
    click(panel, 15, 15);
    EXPECT_EQ(m_log, (tCallLog{"update", "reloaded",
                               "command a_rather_long_name_beyond_small_strings", "update"}));
    EXPECT_EQ(panel.getChildId("a_rather_long_name_beyond_small_strings"), 1);
}

TEST_F(GuiConfigurable, TheFactoryAppliesToTheContainerButNotToNestedOnes)
{
    auto doc = parseXml(R"(<p>
        <gauge/><image/><scissors/>
        <configurable_union tag="nested"><gauge/><image/></configurable_union></p>)");
    // The custom factory serves the top container only: `gauge` comes from it and `image` from its
    // fallback, while `scissors` is known to neither.
    cConfigurableGuiUnion panel(1, new cPanelFactory);
    panel.load(doc.get());
    EXPECT_TRUE(panel.hasChild("gauge"));
    EXPECT_TRUE(panel.hasChild("image"));
    EXPECT_FALSE(panel.hasChild("scissors"));
    auto* nested = dynamic_cast<cConfigurableGuiUnion*>(panel.getChild("nested"));
    ASSERT_NE(nested, nullptr);
    // The nested container loads with the plain factory, so its `gauge` is skipped.
    EXPECT_FALSE(nested->hasChild("gauge"));
    EXPECT_TRUE(nested->hasChild("image"));
}

TEST_F(GuiConfigurable, ThePlainFactoryRefusesMissingNodesAndNames)
{
    cGuiFactoryForUnion factory;
    auto doc = parseXml("<image/>");
    EXPECT_EQ(factory.create(1, nullptr, "image"), nullptr);
    EXPECT_EQ(factory.create(1, doc.get(), ""), nullptr);
    EXPECT_EQ(factory.create(1, doc.get(), "nonsense"), nullptr);
    // A known name with a node gives a widget that carries the id it was given.
    std::unique_ptr<guiObject> image(factory.create(3, doc.get(), "image"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getId(), 3);
}

} // namespace
