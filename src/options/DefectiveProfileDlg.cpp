// The damaged-profile notice and its holder.
#include "options/DefectiveProfileDlg.h"

#include "Platform.h"
#include "interfaces/IResourceManager.h"
#include "menu/MenuLayout.h"
#include "ui/DialogsManager.h"
#include "xml/XML.h"

#include <memory>

namespace
{

std::unique_ptr<cDefectiveProfileDlg> defectiveProfileDialogHolder;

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

void cDefectiveProfileDlg::show()
{
    Engine::debugPrint("(WW) %s; the player is told",
                       m_layoutPath == kLayoutPath ? "The profile could not be read"
                                                   : "The saved battle could not be resumed");
    cTemplateDialog::show();
}

bool cDefectiveProfileDlg::isShown()
{
    const cDialogsManager* manager = getDialogsManager();
    return manager != nullptr && manager->contains(this);
}

void showDefectiveProfileDlg()
{
    defectiveProfileDialogHolder = std::make_unique<cDefectiveProfileDlg>();
    defectiveProfileDialogHolder->show();
}

void showDamagedBattleSaveDlg()
{
    defectiveProfileDialogHolder =
        std::make_unique<cDefectiveProfileDlg>(cDefectiveProfileDlg::kBattleSaveLayoutPath);
    defectiveProfileDialogHolder->show();
}

cDefectiveProfileDlg* getDefectiveProfileDlg()
{
    return defectiveProfileDialogHolder.get();
}

void closeDefectiveProfileDlg()
{
    defectiveProfileDialogHolder.reset();
}
