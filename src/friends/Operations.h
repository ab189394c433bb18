// Asynchronous operations: every request to the social service or the score
// service is an operation, asked once per frame by the queue whether it has
// finished. A finished operation (done or failed) hands itself to its data
// processor, then the queue deletes it together with the processor.
//
// Every operation takes a process-wide id at construction and is entered under
// it in the operation registry while it lives; the social delegate answers a
// request by looking its id up there and calling one of the reply functions of
// iSocialReplyTarget on the operation:
//   onLoginReply(ok, player)             answers FacebookComponent::login
//   onUserDataReply(ok, user)            answers requestUserData
//   onFriendsListReceived(ok, friends)   answers requestFriends and requestGameFriends
//   onUsersDataReply(ok, users)          answers requestUsersData
// They do nothing unless the operation overrides them; an override stores the
// result and sets the status (done when ok, else failed). They run on the main
// thread from the delegate's update, between two runs of the queue, and never
// after the operation was deleted (its id is gone from the registry by then).
// Composite operations register their inner operations under ids of their own,
// so an inner operation gets its answer directly.
#pragma once

#include "friends/SocialUser.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <vector>

enum eOperationStatus : int32_t {
    kOperationRunning = 0,
    kOperationDone = 1,
    kOperationFailed = 2,
};

class iSocialReplyTarget
{
  public:
    virtual ~iSocialReplyTarget() = default;
    virtual void onLoginReply(bool ok, const sSocialUser& player)
    {
        (void)ok;
        (void)player;
    }
    virtual void onUserDataReply(bool ok, const sSocialUser& user)
    {
        (void)ok;
        (void)user;
    }
    virtual void onFriendsListReceived(bool ok, const std::vector<sSocialUser>& friends)
    {
        (void)ok;
        (void)friends;
    }
    virtual void onUsersDataReply(bool ok, const std::vector<sSocialUser>& users)
    {
        (void)ok;
        (void)users;
    }
};

class cOperation;

// Acts on a finished operation. Each processor is attached to operations of one
// class and reads that class's results; it is deleted with its operation (through
// this base, hence the virtual destructor).
class iDataProcessor
{
  public:
    virtual ~iDataProcessor() = default;
    // Called once, when the operation finished (done or failed); the operation is
    // deleted right after, so copy what is needed.
    virtual void process(cOperation* operation) = 0;
};

class iOperation : public iSocialReplyTarget
{
  public:
    ~iOperation() override = default;
    // eOperationStatus after this frame's work.
    virtual int32_t update(float dt) = 0;
    virtual void reset() = 0;
    virtual void onFinished() = 0;
    // Takes ownership.
    virtual void setDataProcessor(iDataProcessor* processor) = 0;
};

class cOperation : public iOperation
{
  public:
    // Registers the operation and takes its id.
    cOperation();
    // Leaves the registry, deletes the processor.
    ~cOperation() override;
    cOperation(const cOperation&) = delete;
    cOperation& operator=(const cOperation&) = delete;

    void reset() override {}
    // The processor's process(this), when one is attached.
    void onFinished() override;
    // Deletes the held processor unless it is the same one; null leaves none.
    void setDataProcessor(iDataProcessor* processor) override;

    int32_t getStatus() const { return m_status; }
    void setStatus(int32_t status) { m_status = status; }
    int32_t getId() const { return m_id; }
    iDataProcessor* getDataProcessor() const { return m_dataProcessor; }

  protected:
    iDataProcessor* m_dataProcessor = nullptr;
    int32_t m_status = kOperationRunning;

  private:
    int32_t m_id = 0;
};

// The map from id to live operation, and the next id. It does not own the
// operations. The game makes it at start and deletes it at shutdown, after the
// queue was emptied; without one, operations still get ids, from the same
// process-wide counter.
class cOperationRegistry
{
  public:
    cOperationRegistry() = default;
    virtual ~cOperationRegistry();
    cOperationRegistry(const cOperationRegistry&) = delete;
    cOperationRegistry& operator=(const cOperationRegistry&) = delete;

    // Enters the operation under a new id and returns it.
    int32_t add(iOperation* operation);
    void remove(int32_t id);
    // The live operation of that id, or null.
    iOperation* find(int32_t id) const;
    size_t size() const { return m_operations.size(); }

  private:
    std::map<int32_t, iOperation*> m_operations;
};

cOperationRegistry* getOperationRegistry();
// Makes the registry when there is none.
void createOperationRegistry();
// Deletes the queue's operations, then the registry, and clears its pointer.
void deleteOperationRegistry();
// The id the next operation will take.
int32_t peekNextOperationId();

// The queue, in order of enqueueing; it owns its operations.
using tOperationQueue = std::list<std::unique_ptr<iOperation>>;
const tOperationQueue& getOperationQueue();

// Appends an owned operation; its first update comes with the next run.
void enqueueOperation(iOperation* operation);
// One run: updates every queued operation in order; a finished one is handed to
// its processor, then unlinked and deleted. Operations enqueued meanwhile are
// appended and updated in the same run.
void runOperations(float dt);
// Deletes every queued operation without running it.
void clearOperations();
