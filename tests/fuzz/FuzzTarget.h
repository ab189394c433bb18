// The fuzz targets of the data readers. Each target is one entry function
// shaped like libFuzzer's (bytes in, 0 out) in its own file below targets/,
// named after its seed corpus folder corpus/<name>/. The same function is
// compiled two ways:
//  - by run_fuzzers.sh with clang and ZD_LIBFUZZER defined, into a libFuzzer
//    program of its own (the macro below then defines LLVMFuzzerTestOneInput);
//  - into the test binary, where the macro registers it, and the corpus
//    replay test feeds it every committed input, under the sanitizers in CI.
// A target reports a broken promise of the code under test through
// fuzz::fail; a crash or a sanitizer report is a finding of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace fuzz
{

using tEntry = int (*)(const uint8_t* data, size_t size);

struct sTarget {
    std::string name;
    tEntry entry = nullptr;
};

// Every target compiled into this program, in registration order.
std::vector<sTarget>& targets();
// The registered target of that name, or null.
tEntry findTarget(const std::string& name);

struct sRegistration {
    sRegistration(const char* name, tEntry entry);
};

// Reports that the code under test broke a promise. By default the message is
// printed and the program aborts, which libFuzzer records as a crash with the
// input that caused it.
void fail(const std::string& what);

using tFailureHandler = std::function<void(const std::string& what)>;
// Replaces how failures are reported (the replay test collects them); an
// empty handler brings back the default.
void setFailureHandler(tFailureHandler handler);

} // namespace fuzz

#if defined(ZD_LIBFUZZER)
#define ZD_FUZZ_TARGET(name, entry)                                                                \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)                        \
    {                                                                                              \
        return entry(data, size);                                                                  \
    }
#else
#define ZD_FUZZ_TARGET(name, entry)                                                                \
    static const fuzz::sRegistration registration_##entry(name, entry);
#endif
