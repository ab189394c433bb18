// The operation queue and registry: finishing order, operations enqueued during
// a run, processors kept or replaced, ids, and the registry's life.
#include "friends/Operations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// The one log that the updates, processing and deletions of every operation write to, in the order
// they happen; SetUp clears it before each test.
std::vector<std::string> s_queueLog;

// Answers the statuses it was given, one per update, then the last forever.
class cScriptedOperation : public cOperation
{
  public:
    // statuses must not be empty: update indexes it with size() - 1.
    cScriptedOperation(std::string name, std::vector<int32_t> statuses)
        : m_name(std::move(name)), m_statuses(std::move(statuses))
    {
    }
    ~cScriptedOperation() override { s_queueLog.push_back("delete " + m_name); }
    int32_t update(float) override
    {
        s_queueLog.push_back("update " + m_name);
        // The post-increment makes the index 0, 1, … and caps it at the last status. With {0, 1}
        // the first update returns 0, the second 1, and every later one 1. In these tests 0 keeps
        // an operation queued, and 1 or 2 finishes it.
        m_status = m_statuses[std::min(m_updates++, m_statuses.size() - 1)];
        return m_status;
    }
    const std::string& name() const { return m_name; }

  private:
    std::string m_name;
    std::vector<int32_t> m_statuses;
    size_t m_updates = 0;
};

// Each instance counts its destruction in the static destroyed, which SetUp resets. process logs
// the operation's name and final status, then enqueues follow at most once.
class cLoggingProcessor : public iDataProcessor
{
  public:
    ~cLoggingProcessor() override { ++destroyed; }
    void process(cOperation* operation) override
    {
        // The cast holds only because every processor here is attached to a cScriptedOperation.
        auto* scripted = static_cast<cScriptedOperation*>(operation);
        s_queueLog.push_back("process " + scripted->name() + " " +
                             std::to_string(operation->getStatus()));
        if (follow != nullptr) {
            enqueueOperation(follow);
            follow = nullptr;
        }
    }
    static inline int destroyed = 0;
    // Enqueued by process, once.
    cOperation* follow = nullptr;
};

class OperationQueueTest : public ::testing::Test
{
  protected:
    // The registry is made before any operation, so each new operation registers under its id.
    // TearDown deletes it and checks that the global is back to null.
    void SetUp() override
    {
        createOperationRegistry();
        s_queueLog.clear();
        cLoggingProcessor::destroyed = 0;
    }
    void TearDown() override
    {
        deleteOperationRegistry();
        EXPECT_EQ(getOperationRegistry(), nullptr);
    }
    // The processor goes to the operation. The replace test shows the operation deleting a
    // processor it drops, and the queue deletes a finished operation.
    static cScriptedOperation* make(const std::string& name, std::vector<int32_t> statuses,
                                    cOperation* follow = nullptr)
    {
        auto* operation = new cScriptedOperation(name, std::move(statuses));
        auto* processor = new cLoggingProcessor();
        processor->follow = follow;
        operation->setDataProcessor(processor);
        return operation;
    }
};

TEST_F(OperationQueueTest, AnEmptyQueueDoesNothing)
{
    runOperations(0.016f);
    EXPECT_TRUE(getOperationQueue().empty());
    EXPECT_TRUE(s_queueLog.empty());
}

TEST_F(OperationQueueTest, OperationsFinishingInOneFrameReachTheirProcessorsInQueueOrder)
{
    enqueueOperation(make("a", {0, 1}));
    enqueueOperation(make("b", {0, 2}));
    enqueueOperation(make("c", {0, 1}));
    runOperations(0.016f);
    EXPECT_EQ(getOperationQueue().size(), 3u) << "all still running";
    s_queueLog.clear();
    runOperations(0.016f);
    EXPECT_TRUE(getOperationQueue().empty());
    // Each finished operation is updated, processed and deleted before the next one is updated, so
    // processors run in queue order.
    EXPECT_EQ(s_queueLog, (std::vector<std::string>{"update a", "process a 1", "delete a",
                                                    "update b", "process b 2", "delete b",
                                                    "update c", "process c 1", "delete c"}));
    EXPECT_EQ(cLoggingProcessor::destroyed, 3);
    EXPECT_EQ(getOperationRegistry()->size(), 0u);
}

TEST_F(OperationQueueTest, AnOperationFinishedAtConstructionStillGetsOneUpdate)
{
    auto* operation = make("ready", {1});
    // A status set before enqueueing does not skip the run: nothing happens at enqueue, and the
    // first run still updates once, processing with update's status 1.
    operation->setStatus(kOperationDone);
    enqueueOperation(operation);
    EXPECT_TRUE(s_queueLog.empty());
    runOperations(0.016f);
    EXPECT_EQ(s_queueLog,
              (std::vector<std::string>{"update ready", "process ready 1", "delete ready"}));
}

TEST_F(OperationQueueTest, AnOperationEnqueuedByAProcessorRunsInTheSameRun)
{
    cScriptedOperation* second = make("second", {1});
    enqueueOperation(make("first", {1}, second));
    enqueueOperation(make("waiting", {0}));
    runOperations(0.016f);
    // first's processor appends second behind waiting. second is updated in the same run, and only
    // waiting, whose status is 0, stays queued.
    EXPECT_EQ(s_queueLog, (std::vector<std::string>{
                              "update first", "process first 1", "delete first", "update waiting",
                              "update second", "process second 1", "delete second"}));
    ASSERT_EQ(getOperationQueue().size(), 1u);
}

TEST_F(OperationQueueTest, AnOperationWithoutAProcessorFinishesSilently)
{
    // With no processor, the operation is only updated and deleted.
    enqueueOperation(new cScriptedOperation("bare", {2}));
    runOperations(0.016f);
    EXPECT_EQ(s_queueLog, (std::vector<std::string>{"update bare", "delete bare"}));
    EXPECT_TRUE(getOperationQueue().empty());
}

TEST_F(OperationQueueTest, TheSameProcessorIsKeptAndAnotherReplacesAndDeletesIt)
{
    // The operation lives on the stack, so nothing but its own destructor ends it. Setting the
    // same processor again keeps it, and a new one or null deletes the old one.
    cScriptedOperation operation("held", {0});
    auto* first = new cLoggingProcessor();
    operation.setDataProcessor(first);
    operation.setDataProcessor(first);
    EXPECT_EQ(cLoggingProcessor::destroyed, 0);
    EXPECT_EQ(operation.getDataProcessor(), first);
    auto* second = new cLoggingProcessor();
    operation.setDataProcessor(second);
    EXPECT_EQ(cLoggingProcessor::destroyed, 1);
    EXPECT_EQ(operation.getDataProcessor(), second);
    operation.setDataProcessor(nullptr);
    EXPECT_EQ(cLoggingProcessor::destroyed, 2);
    operation.onFinished();
    EXPECT_EQ(s_queueLog, std::vector<std::string>{}) << "no processor, nothing to call";
}

// Ids follow on from peekNextOperationId, one per construction. The registry finds each live
// operation by its id and forgets it when the operation is destroyed. The next id has moved on by
// three, so an id is never given twice.
TEST_F(OperationQueueTest, IdsAreConsecutiveAndNameTheLiveOperationsInTheRegistry)
{
    const int32_t next = peekNextOperationId();
    cScriptedOperation a("a", {0});
    cScriptedOperation b("b", {0});
    EXPECT_EQ(a.getId(), next);
    EXPECT_EQ(b.getId(), next + 1);
    EXPECT_EQ(getOperationRegistry()->find(a.getId()), &a);
    EXPECT_EQ(getOperationRegistry()->find(b.getId()), &b);
    int32_t goneId = 0;
    {
        cScriptedOperation gone("gone", {0});
        goneId = gone.getId();
        EXPECT_EQ(getOperationRegistry()->find(goneId), &gone);
    }
    EXPECT_EQ(getOperationRegistry()->find(goneId), nullptr) << "unregistered when deleted";
    EXPECT_EQ(peekNextOperationId(), next + 3) << "an id is never given again";
}

TEST_F(OperationQueueTest, DeletingTheRegistryEmptiesTheQueueFirst)
{
    enqueueOperation(make("left", {0}));
    enqueueOperation(make("over", {0}));
    // Deleting the registry deletes queued operations in queue order without updating or
    // processing them. Ids keep counting afterwards.
    deleteOperationRegistry();
    EXPECT_EQ(getOperationRegistry(), nullptr);
    EXPECT_TRUE(getOperationQueue().empty());
    EXPECT_EQ(s_queueLog, (std::vector<std::string>{"delete left", "delete over"}));
    // Without a registry operations still take fresh ids.
    const int32_t next = peekNextOperationId();
    cScriptedOperation alone("alone", {0});
    EXPECT_EQ(alone.getId(), next);
}

} // namespace
