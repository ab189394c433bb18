// The network message dialogs: a one-shot dialog from its layout that the
// dialogs manager deletes after it closes; nothing without a manager; the
// no-Internet dialog only while the engine reports no network.
#include "support/ui/NetworkEngine.h"
#include "support/ui/guiWidgetsTestSupport.h"

#include "ui/DialogsManager.h"
#include "ui/NetworkDialogs.h"
#include "ui/TemplateDialog.h"
#include "ui/guiInput.h"
#include "ui/guiWidgets.h"

#include <gtest/gtest.h>

using namespace widgetTest;

// Without a cDialogsManager, showServerErrorDialog shows nothing. With one, it stacks a
// delete-on-close dialog named by the layout's tag. A back request closes that dialog, and the
// manager frees it one update later.
TEST(NetworkDialogsTest, ServerErrorDialogIsShownAndDeletedAfterItCloses)
{
    cWidgetWorld world;
    world.addFile("options/server_error_dialog.xml",
                  R"(<dialog tag="server_error_dialog" can_be_closed_by_back="1"/>)");
    world.start();
    registerGuiWidgets();
    // No manager exists yet, so this call adds nothing; the new manager's stack starts empty.
    showServerErrorDialog();
    cDialogsManager manager(sDialogAppearTiming{});
    EXPECT_TRUE(manager.getStack().empty());
    showServerErrorDialog();
    ASSERT_EQ(manager.getStack().size(), 1u);
    cTemplateDialog* dialog = manager.getStack().front();
    EXPECT_TRUE(dialog->isDeleteOnClose());
    EXPECT_EQ(dialog->getTraceName(), "server_error_dialog");
    // The back request is held for a single update. The dialog allows closing by back through
    // can_be_closed_by_back.
    setBackRequested(true);
    manager.update(0.02f);
    setBackRequested(false);
    manager.update(0.02f);
    EXPECT_TRUE(manager.getStack().empty());
    // The closed dialog leaves the stack but waits in the deletion queue until the next update.
    EXPECT_EQ(manager.queuedForDeletion(), 1u);
    manager.update(0.02f);
    EXPECT_EQ(manager.queuedForDeletion(), 0u);
    EXPECT_FALSE(showNoInternetDialogIfOffline());
}

// While the network engine reports online, showNoInternetDialogIfOffline returns false and stacks
// nothing. Once offline, it returns true and stacks the delete-on-close "nointernet" dialog.
TEST(NetworkDialogsTest, OfflineTheNoInternetDialogIsShownOnceAskedAndOnlineNothing)
{
    cWidgetWorld world;
    world.addFile("options/nointernet.xml", R"(<dialog tag="nointernet"><button_ex tag="close">
        <button><out rect="0 0 100 40" position="10 10"/></button></button_ex></dialog>)");
    world.start();
    registerGuiWidgets();
    zdtest::gui::cNetworkEngine engine;
    cDialogsManager manager(sDialogAppearTiming{});
    EXPECT_FALSE(showNoInternetDialogIfOffline());
    EXPECT_TRUE(manager.getStack().empty());
    engine.online = false;
    EXPECT_TRUE(showNoInternetDialogIfOffline());
    ASSERT_EQ(manager.getStack().size(), 1u);
    EXPECT_EQ(manager.getStack().front()->getTraceName(), "nointernet");
    EXPECT_TRUE(manager.getStack().front()->isDeleteOnClose());

    // Its close button closes it; the manager then deletes it.
    cPointer pointer;
    // 20,20 falls inside the close button's rect, which covers 10..110 by 10..50.
    pointer.press(20, 20);
    manager.update(0.02f);
    pointer.release();
    manager.update(0.02f);
    // The dialog leaves the stack only after a second update following the release.
    manager.update(0.02f);
    EXPECT_TRUE(manager.getStack().empty());
    EXPECT_EQ(manager.queuedForDeletion(), 1u);
    manager.update(0.02f);
    EXPECT_EQ(manager.queuedForDeletion(), 0u);
}
