// The profile creation dialog (see CreateProfile.h).
#include "menu/CreateProfile.h"

#include "Platform.h"
#include "Profile.h"
#include "TextConversions.h"
#include "common/GameObjects.h"
#include "common/PointerInput.h"
#include "interfaces/IResourceManager.h"
#include "menu/MenuLayout.h"
#include "system/GameState.h"
#include "system/MainMenu.h"
#include "ui/guiButtonEx.h"
#include "ui/guiCheckBox.h"
#include "ui/guiEditBox.h"
#include "xml/XML.h"

#include <cstdint>
#include <vector>

namespace
{

// Only A to Z are folded, so the bytes of multibyte UTF-8 letters compare exactly: "Anna" and
// "aNNA" match, but an accented capital and its small form do not.
constexpr int kNameBoxId = 0;
constexpr int kEasyId = 1;
constexpr int kHardId = 2;
// The character the Enter key types.
constexpr uint16_t kEnter = 13;

char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalIgnoringAsciiCase(const std::string& a, const std::string& b)
{
    // Folding never changes the byte count, so names of different lengths can never match.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    }
    return true;
}

} // namespace

bool isProfileNameTaken(const std::string& name)
{
    std::vector<std::string> names;
    // Without a current profile object the list stays empty and no name counts as taken.
    if (const Engine::cProfile* profile = Engine::cProfile::instance())
        profile->getProfileNames(names);
    for (const std::string& existing : names) {
        if (equalIgnoringAsciiCase(existing, name))
            return true;
    }
    return false;
}

cCreateProfile::cCreateProfile(bool withCloseButton)
{
    Engine::cXML* layout = getMenuLayout(kLayoutPath);
    if (layout == nullptr)
        return;
    load(layout);
    Engine::cXML* element = nullptr;
    // Each widget is optional: a missing element leaves its member null, and update, setDifficulty
    // and createProfile then skip it.
    if (layout->getChild("btnok", element) && element != nullptr) {
        m_okButton = new guiButtonEx(kOkId, element);
        addObject(m_okButton);
    }
    if (withCloseButton && layout->getChild("btnclose", element) && element != nullptr)
        addObject(new guiButtonEx(kCloseId, element));
    if (layout->getChild("exists_message", element) && element != nullptr)
        m_nameExists = std::make_unique<cDialog>(element);
    if (layout->getChild("editbox", element) && element != nullptr) {
        m_nameBox = new guiEditBox(kNameBoxId, element);
        addObject(m_nameBox);
    }
    if (layout->getChild("btneasy", element) && element != nullptr) {
        m_easyBox = new guiCheckBox(kEasyId, element);
        addObject(m_easyBox);
    }
    if (layout->getChild("btnhard", element) && element != nullptr) {
        m_hardBox = new guiCheckBox(kHardId, element);
        addObject(m_hardBox);
    }
    Engine::releaseXml(layout);
    // Starts on easy, which ticks the easy box and clears the hard one.
    setDifficulty(1);
}

cCreateProfile::~cCreateProfile() = default;

void cCreateProfile::setDifficulty(int difficulty)
{
    // Any value but 2 becomes easy, so exactly one of the two boxes ends up ticked.
    m_difficulty = difficulty == 2 ? 2 : 1;
    if (m_easyBox != nullptr)
        m_easyBox->setState(m_difficulty == 1 ? 1 : 0);
    if (m_hardBox != nullptr)
        m_hardBox->setState(m_difficulty == 2 ? 1 : 0);
}

bool cCreateProfile::isNameExistsShown() const
{
    return m_nameExists != nullptr && m_nameExists->isShown();
}

bool cCreateProfile::update(float dt)
{
    // While the taken-name message is up, the dialog beneath gets no update, so its buttons cannot
    // be pressed.
    if (isNameExistsShown()) {
        // Enter answers the message as its OK does.
        if (m_nameExists->update(dt) || typedKeys.contains(kEnter))
            m_nameExists->show(false);
        return false;
    }
    if (m_okButton != nullptr && m_nameBox != nullptr) {
        const std::u16string& name = m_nameBox->getText();
        // A name that is empty or ends in a space cannot be confirmed; createProfile checks again
        // because this guard is skipped when either widget is missing.
        m_okButton->setEnable(!name.empty() && name.back() != u' ');
    }
    if (!cDialog::update(dt))
        return false;
    // Ids 1 and 2 fall to the default case and pick the difficulty.
    switch (getResult()) {
    case kCloseId:
        return true;
    case kOkId:
        return createProfile();
    default:
        setDifficulty(getResult());
        return false;
    }
}

bool cCreateProfile::createProfile()
{
    if (m_nameBox == nullptr || g_gameState == nullptr)
        return false;
    const std::string name = wideToUtf8(m_nameBox->getText());
    if (name.empty() || name.back() == ' ')
        return false;
    // A taken name keeps the dialog open and shows the message; when the layout has no message,
    // nothing tells the player.
    if (isProfileNameTaken(name)) {
        if (m_nameExists)
            m_nameExists->show(true);
        return false;
    }
    // Saves the profile that was in use, then makes the new one current.
    delete Engine::cProfile::instance();
    new Engine::cProfile(name.c_str());
    g_gameState->resetProfile();
    g_gameState->loadProfile();
    // Hard maps to complexity 1 and easy to 0.
    g_gameState->setComplexity(m_difficulty == 2 ? 1 : 0);
    // Saved at once, so the new profile holds the chosen difficulty.
    g_gameState->SaveGame();
    if (g_mainMenu != nullptr)
        g_mainMenu->updateProfileButtonCaption();
    return true;
}

void cCreateProfile::draw()
{
    cDialog::draw();
    // The message is drawn after the dialog, so it lies on top.
    if (isNameExistsShown())
        m_nameExists->draw();
}
