// The cost of the frame's poll of an HTTP transport that has nothing to do, which
// is what every transport pays every frame almost all of the time.
#include <benchmark/benchmark.h>

#include "net/IHttpTransport.h"

#include <memory>

namespace
{

void BM_HttpTransportIdleUpdate(benchmark::State& state)
{
    const std::unique_ptr<Engine::iHttpTransport> transport(Engine::createHttpTransport());
    for (auto _ : state) {
        transport->update();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_HttpTransportIdleUpdate);

} // namespace
