// Operations, the registry and the queue (see Operations.h).
#include "friends/Operations.h"

namespace
{

cOperationRegistry* g_operationRegistry = nullptr;
// Ids are never given twice in a process, registry or not.
int32_t s_nextOperationId = 1;

tOperationQueue& operationQueue()
{
    static tOperationQueue queue;
    return queue;
}

int32_t takeOperationId()
{
    return s_nextOperationId++;
}

} // namespace

cOperation::cOperation()
{
    m_id = g_operationRegistry != nullptr ? g_operationRegistry->add(this) : takeOperationId();
}

cOperation::~cOperation()
{
    if (g_operationRegistry != nullptr)
        g_operationRegistry->remove(m_id);
    delete m_dataProcessor;
}

void cOperation::onFinished()
{
    if (m_dataProcessor != nullptr)
        m_dataProcessor->process(this);
}

void cOperation::setDataProcessor(iDataProcessor* processor)
{
    if (processor == m_dataProcessor)
        return;
    delete m_dataProcessor;
    m_dataProcessor = processor;
}

cOperationRegistry::~cOperationRegistry()
{
    if (g_operationRegistry == this)
        g_operationRegistry = nullptr;
}

int32_t cOperationRegistry::add(iOperation* operation)
{
    const int32_t id = takeOperationId();
    m_operations[id] = operation;
    return id;
}

void cOperationRegistry::remove(int32_t id)
{
    m_operations.erase(id);
}

iOperation* cOperationRegistry::find(int32_t id) const
{
    const auto found = m_operations.find(id);
    return found == m_operations.end() ? nullptr : found->second;
}

cOperationRegistry* getOperationRegistry()
{
    return g_operationRegistry;
}

void createOperationRegistry()
{
    if (g_operationRegistry == nullptr)
        g_operationRegistry = new cOperationRegistry();
}

void deleteOperationRegistry()
{
    clearOperations();
    delete g_operationRegistry;
    g_operationRegistry = nullptr;
}

int32_t peekNextOperationId()
{
    return s_nextOperationId;
}

const tOperationQueue& getOperationQueue()
{
    return operationQueue();
}

void enqueueOperation(iOperation* operation)
{
    if (operation != nullptr)
        operationQueue().emplace_back(operation);
}

void runOperations(float dt)
{
    tOperationQueue& queue = operationQueue();
    // Entries appended meanwhile are reached by the same walk: list iterators
    // stay valid while other entries come and go.
    for (auto entry = queue.begin(); entry != queue.end();) {
        iOperation* operation = entry->get();
        if (operation->update(dt) == kOperationRunning) {
            ++entry;
            continue;
        }
        operation->onFinished();
        entry = queue.erase(entry);
    }
}

void clearOperations()
{
    // Taken out first, so a destructor that enqueues does not change the list
    // being cleared; what it enqueued goes in the next pass.
    for (int pass = 0; pass < 8 && !operationQueue().empty(); ++pass) {
        tOperationQueue doomed;
        doomed.swap(operationQueue());
        doomed.clear();
    }
}
