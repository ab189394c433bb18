// Fuzz target: the compact binary document form (first byte ">") read into a
// document, its typed values, and the written XML text read back.
#include "fuzz/FuzzTarget.h"
#include "fuzz/xml_fuzz.h"

namespace
{

int fuzzXmlBinary(const uint8_t* data, size_t size)
{
    const std::string failure = xmlBinaryFuzzStep(data, size);
    if (!failure.empty())
        fuzz::fail(failure);
    return 0;
}

} // namespace

ZD_FUZZ_TARGET("xml_binary", fuzzXmlBinary)
