// The command-bound dialog (see SimpleDialog.h).
#include "ui/SimpleDialog.h"

#include "Platform.h"
#include "interfaces/IResourceManager.h"

cSimpleDialog::cSimpleDialog(const char* layoutPath)
{
    const std::string path = layoutPath != nullptr ? layoutPath : "";
    m_traceName = path;
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    const Engine::cXML* layout =
        resources != nullptr && !path.empty() ? resources->getXML(path) : nullptr;
    m_closableByBack = false;
    load(layout);
    if (hasChild("close"))
        setCommand("close", [this] { close(false); });
    if (resources != nullptr && !path.empty())
        Engine::releaseXmlByName(path);
}

cSimpleDialog::~cSimpleDialog() = default;

int cSimpleDialog::update(float dt)
{
    const int id = guiUnion::update(dt);
    if (id == 0)
        return 0;
    // Every dialog's id is 0; kept aside because a command may delete the dialog.
    const int ownId = m_id;
    const auto found = m_commands.find(getChildName(id));
    if (found != m_commands.end()) {
        // A copy: the command may rebind or replace itself.
        const std::function<void()> command = found->second;
        command();
    } else {
        Engine::debugPrint("Assert Message('%s') at %s:%d", "can't find command",
                           "src\\ui\\simple_dialog", 23);
    }
    return ownId;
}

void cSimpleDialog::setCommand(const std::string& childName, std::function<void()> command)
{
    m_commands[childName] = std::move(command);
}
