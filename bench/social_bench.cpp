// The social layer's per-frame cost: one run of the operation queue when it is
// empty (as shipped, every frame) and when 100 operations wait for answers
// (a running operation's update is a status test).
#include "friends/Operations.h"

#include <benchmark/benchmark.h>

namespace
{

class cWaitingOperation : public cOperation
{
  public:
    int32_t update(float) override { return m_status; }
};

void BM_RunOperationsEmpty(benchmark::State& state)
{
    createOperationRegistry();
    for (auto _ : state) {
        runOperations(0.016f);
        benchmark::ClobberMemory();
    }
    deleteOperationRegistry();
}
BENCHMARK(BM_RunOperationsEmpty);

void BM_RunOperations100Waiting(benchmark::State& state)
{
    createOperationRegistry();
    for (int i = 0; i < 100; ++i)
        enqueueOperation(new cWaitingOperation());
    for (auto _ : state) {
        runOperations(0.016f);
        benchmark::ClobberMemory();
    }
    state.counters["queued"] = static_cast<double>(getOperationQueue().size());
    deleteOperationRegistry();
}
BENCHMARK(BM_RunOperations100Waiting);

} // namespace
