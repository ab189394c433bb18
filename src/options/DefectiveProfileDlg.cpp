// The damaged-profile notice and its holder.
#include "options/DefectiveProfileDlg.h"

#include "Platform.h"
#include "TextConversions.h"
#include "interfaces/IResourceManager.h"
#include "menu/MenuLayout.h"
#include "ui/DialogsManager.h"
#include "ui/guiText.h"
#include "xml/XML.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

namespace
{

constexpr const char* kProgressNotSavedTitle = "progress_not_saved_title";
constexpr const char* kProgressSavedTitle = "progress_saved_title";
constexpr const char* kProgressSavedAgainText = "progress_saved_again";

// In the order they came.
std::vector<std::unique_ptr<cDefectiveProfileDlg>> heldNotices;
// The notice whose words say that the progress is saved again; null when none.
const cDefectiveProfileDlg* savedAgainNotice = nullptr;

void showNotice(const char* layoutPath)
{
    auto made = std::make_unique<cDefectiveProfileDlg>(layoutPath);
    // An older notice of this kind, and any the player has closed, go.
    std::erase_if(heldNotices, [layoutPath](const std::unique_ptr<cDefectiveProfileDlg>& notice) {
        return std::string_view(notice->getLayoutPath()) == layoutPath || !notice->isShown();
    });
    heldNotices.push_back(std::move(made));
    cDefectiveProfileDlg* notice = heldNotices.back().get();
    cDialogsManager* manager = getDialogsManager();
    if (heldNotices.size() == 1 || manager == nullptr) {
        notice->show();
        return;
    }
    // The ones still shown stay over it, the oldest on top.
    notice->showUnderTheTop();
    for (auto older = heldNotices.rbegin() + 1; older != heldNotices.rend(); ++older)
        manager->bringToTop(older->get());
}

// The shown notice to the top of the dialogs stack, under the other held
// notices still shown (the oldest on top).
void raise(cDefectiveProfileDlg* notice)
{
    cDialogsManager* manager = getDialogsManager();
    if (manager == nullptr || !notice->isShown())
        return;
    manager->bringToTop(notice);
    for (auto other = heldNotices.rbegin(); other != heldNotices.rend(); ++other) {
        if (other->get() != notice && (*other)->isShown())
            manager->bringToTop(other->get());
    }
}

void setWords(cDefectiveProfileDlg* notice, const char* title, const char* message)
{
    savedAgainNotice = std::string_view(title) == kProgressSavedTitle ? notice : nullptr;
    if (auto* text = dynamic_cast<guiText*>(notice->getChild("title")))
        text->setText(utf8ToWide(title));
    if (auto* text = dynamic_cast<guiText*>(notice->getChild("message")))
        text->setText(utf8ToWide(message));
}

// The notice that the progress is not saved, while it is on the dialogs stack.
cDefectiveProfileDlg* shownNotSavedNotice()
{
    cDefectiveProfileDlg* notice =
        getDefectiveProfileDlg(cDefectiveProfileDlg::kNotSavedLayoutPath);
    return notice != nullptr && notice->isShown() ? notice : nullptr;
}

} // namespace

cDefectiveProfileDlg::cDefectiveProfileDlg(const char* layoutPath) : m_layoutPath(layoutPath)
{
    setTraceName(m_layoutPath);
    reload();
}

cDefectiveProfileDlg::~cDefectiveProfileDlg() = default;

void cDefectiveProfileDlg::reload()
{
    removeAll();
    // Without resources (the player state on its own) there is nothing to draw.
    if (Engine::iResourceManager::instance() == nullptr)
        return;
    Engine::cXML* layout = getMenuLayout(m_layoutPath);
    if (layout == nullptr)
        return;
    load(layout);
    if (!hasChild("close_btn"))
        Engine::debugPrint("(EE) %s has no close_btn: only the back key closes it.", m_layoutPath);
    Engine::releaseXml(layout);
}

int cDefectiveProfileDlg::update(float dt)
{
    const int id = cTemplateDialog::update(dt);
    if (id != 0 && getChildName(id) == "close_btn")
        close(false);
    return id;
}

void cDefectiveProfileDlg::noteInTheLog() const
{
    const std::string_view layout(m_layoutPath);
    Engine::debugPrint("(WW) %s; the player is told",
                       layout == kLayoutPath           ? "The profile could not be read"
                       : layout == kNotSavedLayoutPath ? "The player state could not be saved"
                                                       : "The saved battle could not be resumed");
}

void cDefectiveProfileDlg::show()
{
    noteInTheLog();
    cTemplateDialog::show();
}

void cDefectiveProfileDlg::showUnderTheTop()
{
    noteInTheLog();
    cDialogsManager* manager = getDialogsManager();
    if (manager == nullptr || manager->getStack().empty()) {
        cTemplateDialog::show();
        return;
    }
    cTemplateDialog* top = manager->getStack().back();
    manager->push(this);
    setActive(true);
    manager->bringToTop(top);
}

// The progress not on disk is news the player meets at once, not after the
// dialogs that open meanwhile; once it is saved again, the notice is no
// longer in the way of anything.
void cDefectiveProfileDlg::onEvent(const cShowDialogEvent& event)
{
    if (!event.shown || event.dialog == this || this == savedAgainNotice ||
        std::string_view(m_layoutPath) != kNotSavedLayoutPath ||
        dynamic_cast<const cDefectiveProfileDlg*>(event.dialog) != nullptr)
        return;
    raise(this);
}

bool cDefectiveProfileDlg::isShown()
{
    const cDialogsManager* manager = getDialogsManager();
    return manager != nullptr && manager->contains(this);
}

void showDefectiveProfileDlg()
{
    showNotice(cDefectiveProfileDlg::kLayoutPath);
}

void showDamagedBattleSaveDlg()
{
    showNotice(cDefectiveProfileDlg::kBattleSaveLayoutPath);
}

cDefectiveProfileDlg* getDefectiveProfileDlg()
{
    return heldNotices.empty() ? nullptr : heldNotices.back().get();
}

cDefectiveProfileDlg* getDefectiveProfileDlg(const char* layoutPath)
{
    for (const std::unique_ptr<cDefectiveProfileDlg>& notice : heldNotices) {
        if (std::string_view(notice->getLayoutPath()) == layoutPath)
            return notice.get();
    }
    return nullptr;
}

void closeDefectiveProfileDlg()
{
    savedAgainNotice = nullptr;
    heldNotices.clear();
}

const char* progressNotSavedText(Engine::eSaveFailure why)
{
    switch (why) {
    case Engine::eSaveFailure::noSpace:
        return "progress_not_saved_no_space";
    case Engine::eSaveFailure::noPermission:
        return "progress_not_saved_no_permission";
    default:
        return "progress_not_saved";
    }
}

// A notice still shown is news again: it comes over whatever opened since
// (the result of a mission, say), with the newer reason.
void showProgressNotSavedDlg(Engine::eSaveFailure why)
{
    cDefectiveProfileDlg* notice = shownNotSavedNotice();
    if (notice == nullptr) {
        showNotice(cDefectiveProfileDlg::kNotSavedLayoutPath);
        notice = getDefectiveProfileDlg(cDefectiveProfileDlg::kNotSavedLayoutPath);
    } else {
        raise(notice);
    }
    setWords(notice, kProgressNotSavedTitle, progressNotSavedText(why));
}

// The player who was told the progress is not saved is told, in the same
// place, that it is: a notice that vanished by itself would leave the player
// unsure whether it was ever true, and one left as it was would no longer be.
void showProgressSavedAgain()
{
    if (cDefectiveProfileDlg* notice = shownNotSavedNotice())
        setWords(notice, kProgressSavedTitle, kProgressSavedAgainText);
}
