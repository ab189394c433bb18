// The bank dialog (see BankDialog.h).
#include "shop/BankDialog.h"

#include "ReportSystem.h"
#include "Trace.h"
#include "common/GameModes.h"
#include "help/Tutorial.h"
#include "help/TutorialManager.h"
#include "system/GameState.h"
#include "ui/TabGroup.h"
#include "ui/guiUnion.h"
#include "xml/XML.h"

cBankDialog* g_bankDialog = nullptr;

namespace
{

// Decides which layout elements become tab pages rather than ordinary dialog children.
bool isPageName(const std::string& name)
{
    for (const char* page :
         {bankBuyPage, bankConversionPage, bankFreePage, bankBuyMoneyPage, bankBuyHealthsPage})
        if (name == page)
            return true;
    return false;
}

} // namespace

cBankDialog::cBankDialog() : m_tabs(std::make_unique<sTabGroup>())
{
    m_traceName = "bank";
}

cBankDialog::~cBankDialog() = default;

void cBankDialog::load(const Engine::cXML* node)
{
    cTemplateDialog::load(node);
    // A fresh tab group on each load, so tabs from an earlier layout do not linger.
    m_tabs = std::make_unique<sTabGroup>();
    if (node != nullptr)
        m_tabs->load(this, node);
    // Cleared so that the first showPage after a reload selects and reports its page, even one
    // with the same name as before.
    m_currentPage.clear();
}

guiObject* cBankDialog::createObject(const Engine::cXML* node, const std::string& elementName)
{
    if (node == nullptr || !isPageName(elementName))
        return cTemplateDialog::createObject(node, elementName);
    // Each page element becomes a guiUnion under a free id, loaded from its own node.
    auto* page = new guiUnion(getFreeId());
    page->load(node);
    return page;
}

int cBankDialog::update(float dt)
{
    const int clicked = cTemplateDialog::update(dt);
    // 0 means no child was clicked this frame.
    if (clicked == 0)
        return 0;
    const std::string& name = getChildName(clicked);
    if (name == "close") {
        close(false);
    } else {
        // A tab button's name maps to its page. Any other child gives an empty name and is
        // ignored.
        const std::string& page = m_tabs->getPageName(name);
        if (!page.empty())
            showPage(page);
    }
    return clicked;
}

void cBankDialog::showPage(const std::string& pageName)
{
    if (!isVisible())
        show();
    // Asking again for the page already shown does nothing: no report and no change to the lesson.
    if (pageName == m_currentPage)
        return;
    m_currentPage = pageName;
    m_tabs->selectPage(pageName, true);
    updateTabsForMode();
    Engine::traceEvent("bank", "page " + pageName);
    if (Engine::g_reportSystem != nullptr)
        Engine::g_reportSystem->logEventWithParams("show_bank", "tab", pageName.c_str(), nullptr);

    bool glow = false;
    const std::shared_ptr<cTutorial> lesson = findBankLesson();
    // Only an unfinished lesson moves. A page other than the free one sets step 1 and shows the
    // glow; the free page sets step 2 and hides it.
    if (lesson && lesson->getStep() < lesson->getFinalStep()) {
        glow = pageName != bankFreePage;
        lesson->setStep(glow ? 1 : 2);
    }
    if (guiObject* effect = getChild("tutorial_glow_effect"))
        effect->setVisible(glow);
}

std::shared_ptr<cTutorial> cBankDialog::findBankLesson()
{
    cTutorialManager* tutorials =
        g_gameState != nullptr ? g_gameState->getTutorialManager() : nullptr;
    return tutorials != nullptr ? tutorials->getTutorial(kBankTutorial) : nullptr;
}

void cBankDialog::updateTabsForMode()
{
    const bool battle = g_gameMode == kGameModeBattle;
    m_tabs->setTabVisible(bankBuyMoneyPage, battle);
    m_tabs->setTabVisible(bankConversionPage, !battle);
    m_tabs->setTabVisible(bankBuyHealthsPage, battle);
    m_tabs->setTabVisible(bankFreePage, !battle);
}

void cBankDialog::open(const std::string& pageName, bool /*fromShortage*/)
{
    // fromShortage is not used, so every caller opens the page the same way.
    showPage(pageName);
}
