// The notice that the progress is not saved, over its shipped layout (its
// words as the string keys the fonts translate when drawn), as the player
// state's saves drive it: while it says the progress is not saved, it stays
// over the dialogs opened meanwhile (the other notices still over it), a save
// that fails again brings it to the top, and a later save that lands turns
// its words into "saved again" where it stands.
#include "support/menu/MenuTestSupport.h"

#include "options/DefectiveProfileDlg.h"
#include "system/GameState.h"
#include "ui/DialogsManager.h"
#include "ui/TemplateDialog.h"
#include "ui/guiText.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using zdtest::menu::cMenuWorld;

class ProgressNotSavedNotice : public ::testing::Test
{
  protected:
    ProgressNotSavedNotice()
    {
        const char* const layout = cDefectiveProfileDlg::kNotSavedLayoutPath;
        menu.world.writeData(
            layout, fileTest::readBytes(std::string(zdtest::sourceDir()) + "/data/" + layout));
        menu.start();
        if (!g_gameState->checkProfileFile())
            g_gameState->loadProfile();
        EXPECT_TRUE(g_gameState->SaveGame());
    }
    ~ProgressNotSavedNotice() override
    {
        unblock();
        closeDefectiveProfileDlg();
        menu.stop();
    }

    // The profile's value file, wherever the profile store put it.
    std::string valuesPath() const
    {
        for (const auto& entry : fs::recursive_directory_iterator(menu.world.user))
            if (entry.path().filename() == "00000001.xml")
                return entry.path().string();
        return {};
    }
    // No save lands while the value file's place is taken by a folder.
    void block()
    {
        m_blocked = valuesPath();
        ASSERT_FALSE(m_blocked.empty());
        fs::rename(m_blocked, m_blocked + ".kept");
        fs::create_directories(m_blocked + "/kept");
    }
    void unblock()
    {
        if (m_blocked.empty())
            return;
        fs::remove_all(m_blocked);
        fs::rename(m_blocked + ".kept", m_blocked);
        m_blocked.clear();
    }
    static cDefectiveProfileDlg* notice()
    {
        return getDefectiveProfileDlg(cDefectiveProfileDlg::kNotSavedLayoutPath);
    }
    static std::string words(const char* child)
    {
        auto* text = dynamic_cast<guiText*>(notice()->getChild(child));
        return text != nullptr ? Engine::wideToUtf8(text->getText())
                               : "(no " + std::string(child) + ")";
    }
    // A dialog opened after the notice: a mission's result, say.
    cTemplateDialog* openAnotherDialog()
    {
        m_dialogs.push_back(std::make_unique<cTemplateDialog>());
        m_dialogs.back()->show();
        return m_dialogs.back().get();
    }

    cMenuWorld menu;
    std::string m_blocked;
    std::vector<std::unique_ptr<cTemplateDialog>> m_dialogs;
};

TEST_F(ProgressNotSavedNotice, ALaterSaveThatLandsSaysSoWhereTheNoticeStands)
{
    block();
    EXPECT_FALSE(g_gameState->SaveGame());
    ASSERT_NE(notice(), nullptr);
    EXPECT_EQ(words("title"), "progress_not_saved_title");
    cTemplateDialog* result = openAnotherDialog();
    ASSERT_EQ(g_dialogsManager->getStack(), (std::vector<cTemplateDialog*>{result, notice()}));

    unblock();
    EXPECT_TRUE(g_gameState->SaveGame());
    EXPECT_TRUE(notice()->isShown()) << "the player reads it, or closes it";
    EXPECT_EQ(words("title"), "progress_saved_title");
    EXPECT_EQ(words("message"), "progress_saved_again");
    EXPECT_EQ(g_dialogsManager->getStack(), (std::vector<cTemplateDialog*>{result, notice()}));
    // Good news stands in the way of nothing.
    cTemplateDialog* rewards = openAnotherDialog();
    EXPECT_EQ(g_dialogsManager->getStack().back(), rewards);

    // It fails again: the same notice says so again, over the dialogs.
    block();
    const cDefectiveProfileDlg* shown = notice();
    EXPECT_FALSE(g_gameState->SaveGame());
    EXPECT_EQ(notice(), shown);
    EXPECT_EQ(g_dialogsManager->getStack().back(), shown);
    EXPECT_EQ(words("title"), "progress_not_saved_title");
    EXPECT_EQ(words("message"), "progress_not_saved");

    // Closed, it stays closed when a save lands.
    g_dialogsManager->remove(notice());
    unblock();
    EXPECT_TRUE(g_gameState->SaveGame());
    EXPECT_FALSE(notice()->isShown());
}

TEST_F(ProgressNotSavedNotice, ItStaysOverDialogsOpenedMeanwhileUnderTheOtherNotices)
{
    showDefectiveProfileDlg();
    block();
    EXPECT_FALSE(g_gameState->SaveGame());
    cDefectiveProfileDlg* profileNotice = getDefectiveProfileDlg(cDefectiveProfileDlg::kLayoutPath);
    ASSERT_NE(notice(), nullptr);
    ASSERT_EQ(g_dialogsManager->getStack(),
              (std::vector<cTemplateDialog*>{notice(), profileNotice}));

    // A mission's result, then the rewards over it, while the notice stands.
    cTemplateDialog* result = openAnotherDialog();
    cTemplateDialog* rewards = openAnotherDialog();
    EXPECT_EQ(g_dialogsManager->getStack(),
              (std::vector<cTemplateDialog*>{result, rewards, notice(), profileNotice}));
    EXPECT_FALSE(g_gameState->SaveGame());
    EXPECT_EQ(g_dialogsManager->getStack(),
              (std::vector<cTemplateDialog*>{result, rewards, notice(), profileNotice}));

    // Closed, it lets the next dialogs come over the others as they will.
    g_dialogsManager->remove(profileNotice);
    g_dialogsManager->remove(notice());
    cTemplateDialog* shop = openAnotherDialog();
    EXPECT_EQ(g_dialogsManager->getStack(), (std::vector<cTemplateDialog*>{result, rewards, shop}));
}

} // namespace
