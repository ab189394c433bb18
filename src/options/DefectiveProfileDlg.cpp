// The damaged-profile notice and its holder.
#include "options/DefectiveProfileDlg.h"

#include "Platform.h"
#include "Trace.h"

namespace
{

std::unique_ptr<cDefectiveProfileDlg> defectiveProfileDialogHolder;

} // namespace

void cDefectiveProfileDlg::show()
{
    m_shown = true;
    Engine::debugPrint("(WW) The profile could not be read; the player was told");
    Engine::traceEvent("dialog", "mainmenu/defective_profile_dlg.xml");
}

void showDefectiveProfileDlg()
{
    defectiveProfileDialogHolder = std::make_unique<cDefectiveProfileDlg>();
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
