// The XML fuzzing step (see xml_fuzz.h) and, in the clang fuzzer build only, the
// libFuzzer entry point that stops the run when a step fails.
#include "fuzz/xml_fuzz.h"

#include "xml/XML.h"

#include <string_view>

std::string xmlFuzzOneInput(const uint8_t* data, size_t size)
{
    Engine::cXML doc;
    std::string error;
    const bool loaded = doc.load(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (loaded != error.empty())
        return "load result and error text disagree: " + error;
    std::string text;
    doc.write(text, 0, "root");
    Engine::cXML back;
    if (!back.parse(text.data(), text.size(), error))
        return "written form does not read back: " + error + "\n" + text;
    // Names from XML text are valid XML names and come back unchanged; the binary
    // form may hold names that the writer has to put in a safe form.
    const bool fromText = size == 0 || data[0] != '>';
    if (fromText && (back.getAttributes() != doc.getAttributes() ||
                     back.getChildCount() != doc.getChildCount()))
        return "written form reads back different:\n" + text;
    return {};
}

#if defined(ZD_LIBFUZZER)
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string failure = xmlFuzzOneInput(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
#endif
