// The configurable container, its plain factory and the command handler base
// (see guiConfigurableUnion.h).
#include "ui/guiConfigurableUnion.h"

#include "Platform.h"

namespace
{

constexpr const char* kAssertFormat = "Assert Message('%s') at %s:%d";
constexpr const char* kSourceName = "src\\ui\\configurable_gui_union";

} // namespace

cGuiFactoryForUnion::~cGuiFactoryForUnion() = default;

guiObject* cGuiFactoryForUnion::create(int id, const Engine::cXML* node,
                                       const std::string& elementName)
{
    // A null node or an empty element name is reported through the engine's assert message and
    // yields no widget.
    if (node == nullptr) {
        Engine::debugPrint(kAssertFormat, "wrong xml when Gui Factory create Object", kSourceName,
                           23);
        return nullptr;
    }
    if (elementName.empty()) {
        Engine::debugPrint(kAssertFormat,
                           "_control_class_name.empty() when Gui Factory create Object",
                           kSourceName, 29);
        return nullptr;
    }
    // Scissors clip a plain container's children; panels have no use for them.
    if (elementName == "scissors")
        return nullptr;
    // Every other name goes to the plain container's standard widgets.
    return guiUnion::createStandardObject(id, node, elementName);
}

cCommandHandler::~cCommandHandler() = default;

void cCommandHandler::update(float) {}

void cCommandHandler::attach(cConfigurableGuiUnion* owner, bool fromOwner)
{
    // Switching owners makes the old container forget this handler without deleting it, so only
    // the new one deletes it.
    if (m_owner != nullptr && m_owner != owner)
        m_owner->dropHandler(this);
    m_owner = owner;
    // fromOwner ends the recursion: attach(u, false) sets m_owner, then u->setCommandHandler(this)
    // finds getOwner() == u and does not call attach again.
    if (!fromOwner && owner != nullptr && owner->getCommandHandler() != this)
        owner->setCommandHandler(this);
}

cConfigurableGuiUnion::cConfigurableGuiUnion(int id, cGuiFactoryForUnion* factory)
    : guiUnion(id), m_factory(factory != nullptr ? factory : new cGuiFactoryForUnion)
{
}

cConfigurableGuiUnion::~cConfigurableGuiUnion()
{
    delete m_commandHandler;
    delete m_factory;
}

int cConfigurableGuiUnion::update(float dt)
{
    const int id = guiUnion::update(dt);
    if (id != 0 && m_commandHandler != nullptr) {
        // A copy: the handler may reload this container, which drops the name.
        const std::string name = getChildName(id);
        runHandler([&](cCommandHandler& handler) { handler.handleCommand(name); });
    }
    // m_commandHandler is read again because the command may have replaced or cleared it.
    if (m_commandHandler != nullptr)
        runHandler([dt](cCommandHandler& handler) { handler.update(dt); });
    return id != 0 ? m_id : 0;
}

void cConfigurableGuiUnion::runHandler(const std::function<void(cCommandHandler&)>& call)
{
    // The handler may replace itself (or be replaced) while it runs: it is
    // deleted only once its own call has returned.
    cCommandHandler* handler = m_commandHandler;
    m_runningHandler = handler;
    call(*handler);
    m_runningHandler = nullptr;
    // m_runningRetired is set only by setCommandHandler while this handler runs; the local copy is
    // deleted because m_commandHandler no longer points to it.
    if (m_runningRetired) {
        m_runningRetired = false;
        delete handler;
    }
}

guiObject* cConfigurableGuiUnion::createObject(const Engine::cXML* node,
                                               const std::string& elementName)
{
    return m_factory->create(getFreeId(), node, elementName);
}

const cCommandHandler* cConfigurableGuiUnion::getCommandHandler() const
{
    return m_commandHandler;
}

cCommandHandler* cConfigurableGuiUnion::getCommandHandler()
{
    return m_commandHandler;
}

void cConfigurableGuiUnion::dropHandler(const cCommandHandler* handler)
{
    // Only the held handler is forgotten; any other pointer leaves the container as it is.
    if (m_commandHandler == handler)
        m_commandHandler = nullptr;
}

void cConfigurableGuiUnion::setCommandHandler(cCommandHandler* handler)
{
    if (handler != m_commandHandler) {
        // The running handler cannot be deleted under its own call, so it is only marked, and
        // runHandler deletes it afterwards.
        if (m_commandHandler != nullptr && m_commandHandler == m_runningHandler)
            m_runningRetired = true;
        else
            delete m_commandHandler;
        m_commandHandler = handler;
    }
    // Even an unchanged handler is attached when its owner differs; a null handler deletes the
    // current one and leaves none.
    if (handler != nullptr && handler->getOwner() != this)
        handler->attach(this, true);
}
