// The dialog base (see TemplateDialog.h).
#include "ui/TemplateDialog.h"

#include "Conversions.h"
#include "TextConversions.h"
#include "ui/DialogsManager.h"
#include "xml/XML.h"

// Every dialog gets id 0 and starts hidden and disabled until show is called.
cTemplateDialog::cTemplateDialog() : guiUnion(0)
{
    m_visible = false;
    setEnable(false);
}

cTemplateDialog::~cTemplateDialog()
{
    // The manager forgets the dialog so it holds no pointer to a destroyed object.
    if (cDialogsManager* manager = getDialogsManager())
        manager->forget(this);
}

void cTemplateDialog::load(const Engine::cXML* node)
{
    guiUnion::load(node);
    if (node == nullptr)
        return;
    // A null node returns before this point, leaving these flags and the trace name as they were.
    fromWString(m_closableByBack, node->getAttribute("can_be_closed_by_back"));
    fromWString(m_canHideBottomDialogs, node->getAttribute("can_hide_bottom_dialogs"));
    const std::u16string& tag = node->getAttribute("tag");
    if (!tag.empty())
        m_traceName = wideToUtf8(tag);
}

void cTemplateDialog::show()
{
    cDialogsManager* manager = getDialogsManager();
    if (manager == nullptr) {
        Engine::debugPrint("(EE) A dialog was shown without the dialogs manager.");
        return;
    }
    // The appear effect starts only while the dialog is disabled, as it is after construction.
    if (!isEnabled())
        manager->startAppearEffect(true);
    manager->push(this);
    setActive(true);
}

void cTemplateDialog::hide()
{
    if (cDialogsManager* manager = getDialogsManager())
        manager->remove(this);
    setActive(false);
}

void cTemplateDialog::close(bool immediately)
{
    cDialogsManager* manager = getDialogsManager();
    // Without a manager there is no disappear effect to run, so the dialog is hidden at once.
    if (immediately || manager == nullptr) {
        hide();
        return;
    }
    manager->startDisappearEffect(this);
}

void cTemplateDialog::reload() {}

bool cTemplateDialog::canHideBottomDialogs()
{
    return m_canHideBottomDialogs;
}
