// Fuzz target: XML text read into a document (the parser with its copy and
// remove directives, Expat's limits, the nesting bound), its typed values, and
// the written form read back.
#include "fuzz/FuzzTarget.h"
#include "fuzz/xml_fuzz.h"

namespace
{

int fuzzXmlText(const uint8_t* data, size_t size)
{
    const std::string failure = xmlTextFuzzStep(data, size);
    if (!failure.empty())
        fuzz::fail(failure);
    return 0;
}

} // namespace

ZD_FUZZ_TARGET("xml_text", fuzzXmlText)
