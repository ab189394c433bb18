// The developer cheats panel (see CheatsPanel.h).
#include "ui/CheatsPanel.h"

#include "TextConversions.h"
#include "common/AppSettings.h"
#include "common/PointerInput.h"
#include "ui/PageSlider.h"
#include "ui/guiButtonEx.h"
#include "xml/XML.h"

#include <vector>

// Nothing here assigns it; it starts null.
cCheatsPanel* g_cheatsPanel = nullptr;

cCheatsPanel::cCheatsPanel(int id, const Engine::cXML* node)
    : guiUnion(id), m_template(std::make_unique<Engine::cXML>())
{
    // The node is copied before load, so addCheat can build each button from the same layout
    // element later, apart from the caller's node.
    if (node != nullptr)
        m_template->copyFrom(*node);
    load(node);
    // The arranger is made on the template only after load has built the panel's children.
    m_arranger = std::make_unique<cSlider>(m_template.get(), nullptr);
}

// The arranger only points at the buttons; the container deletes them.
cCheatsPanel::~cCheatsPanel() = default;

guiObject* cCheatsPanel::createObject(const Engine::cXML* node, const std::string& elementName)
{
    // The cheat_button element is only a template: returning null keeps load from making it a
    // child, and addCheat makes one button per cheat.
    if (elementName == "cheat_button")
        return nullptr;
    return guiUnion::createObject(node, elementName);
}

void cCheatsPanel::addCheat(const std::string& name, std::function<void()> command)
{
    auto* button = new guiButtonEx(getFreeId(), m_template.get(), "cheat_button");
    button->setCaption(utf8ToWide(name), 0);
    // The button's child name is the cheat's name, which removeCheat uses to find it.
    addObject(button, name);
    m_arranger->addItem(button);
    m_arranger->layout();

    // A second add with the same name replaces the stored command.
    m_commands[name] = std::move(command);
    const std::string setting = "cheat_" + name;
    // The hotkey is the first character of the setting cheat_<name>, e.g. cheat_gold set to g maps
    // key g to gold; an empty value sets no hotkey.
    if (hasAppSetting(setting)) {
        const std::u16string& key = getAppSetting(setting);
        if (!key.empty())
            m_hotkeys[uint16_t(key[0])] = name;
    }
}

void cCheatsPanel::removeCheat(const std::string& name)
{
    const auto command = m_commands.find(name);
    if (command == m_commands.end())
        return;
    // The break is needed because erase invalidates the iterator, so only the first hotkey naming
    // the cheat is removed.
    for (auto hotkey = m_hotkeys.begin(); hotkey != m_hotkeys.end(); ++hotkey) {
        if (hotkey->second == name) {
            m_hotkeys.erase(hotkey);
            break;
        }
    }
    m_commands.erase(command);
    if (guiObject* button = getChild(name)) {
        removeObject(button->getId());
        m_arranger->removeItem(button);
        // The button is taken out of the container and the arranger before it is deleted, so
        // neither keeps a pointer to it.
        delete button;
    }
    m_arranger->layout();
}

void cCheatsPanel::updateHotkeys()
{
    // A command may add or remove cheats: walk a copy of the names.
    std::vector<std::string> due;
    for (const auto& [key, name] : m_hotkeys)
        if (typedKeys.contains(key))
            due.push_back(name);
    for (const std::string& name : due) {
        const auto command = m_commands.find(name);
        // A cheat removed by an earlier command in this pass, or one with an empty command, is
        // skipped.
        if (command == m_commands.end() || !command->second)
            continue;
        // A copy: the command may remove its own cheat while it runs.
        const std::function<void()> run = command->second;
        run();
    }
}

std::string cCheatsPanel::getHotkeyCheat(uint16_t key) const
{
    const auto found = m_hotkeys.find(key);
    // An empty string means no cheat has this key.
    return found == m_hotkeys.end() ? std::string() : found->second;
}
