// XML document throughput on a typical screen layout: a few hundred widgets with
// sprite and text keys, a shared button template taken over with copy, and some
// element text; the same layout grown to about 2 MB shows whether the cost stays
// linear in the input. Reports bytes per second for text parsing, the binary form
// and writing, and sets the parse into a document beside Expat's own parse of the
// same bytes (no handlers: the tokenizer alone, the floor any reader built on it
// can reach) and beside two DOM parsers, pugixml and tinyxml2, which build their
// trees from the same bytes.
#include "support/xml/XMLBinaryForm.h"
#include "xml/XML.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <tinyxml2.h>

#include <chrono>
#include <expat.h>
#include <string>

namespace
{

// Widgets in the small layout (about 29 KB) and in the large one (about 2 MB).
constexpr int kLayoutWidgets = 300;
constexpr int kLargeLayoutWidgets = 21000;

std::string layoutText(int widgets)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<layout name=\"shop\">\n";
    text += "  <template><button texture=\"ui/button.png\" anchor=\"4\" alpha=\"1\">"
            "<pressed texture=\"ui/button_down.png\"/><font font=\"main\" size=\"18\"/>"
            "</button></template>\n";
    for (int i = 0; i < widgets; ++i) {
        const std::string n = std::to_string(i);
        switch (i % 3) {
        case 0:
            text += "  <image id=\"" + n + "\" position=\"" + n + ",40\" texture=\"ui/icons/i" + n +
                    ".png\" hotspot=\"0.5,0.5\" color=\"FFFFFFFF\" deep=\"" + n + "\"/>\n";
            break;
        case 1:
            text += "  <button id=\"" + n + "\" copy=\"template/button\" position=\"10," + n +
                    "\"><font string=\"item_" + n + "\"/></button>\n";
            break;
        default:
            text += "  <text id=\"" + n +
                    "\" font=\"small\" align=\"1\" multiline=\"1\">"
                    "Caf\xC3\xA9 &amp; prices: " +
                    n + " \xE2\x82\xAC</text>\n";
            break;
        }
    }
    text += "</layout>\n";
    return text;
}

// A profile value file of 2000 entries: one element and three attributes each.
std::string valueFileText()
{
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<props name=\"Player\">\n";
    for (int i = 0; i < 2000; ++i)
        text += "  <p n=\"mission_" + std::to_string(i) + "_score\" v=\"" + std::to_string(i * 37) +
                "\" t=\"Int\"/>\n";
    return text + "</props>\n";
}

// The texts the parse benchmarks take by their argument.
enum eText { kLayout = 0, kValueFile = 1, kLargeLayout = 2 };

const std::string& benchText(int64_t which)
{
    static const std::string layout = layoutText(kLayoutWidgets);
    static const std::string values = valueFileText();
    static const std::string large = layoutText(kLargeLayoutWidgets);
    switch (which) {
    case kValueFile:
        return values;
    case kLargeLayout:
        return large;
    default:
        return layout;
    }
}

void textArgs(benchmark::internal::Benchmark* bench)
{
    bench->ArgName("text")->Arg(kLayout)->Arg(kValueFile)->Arg(kLargeLayout);
}

bool expatParse(const std::string& text)
{
    XML_Parser parser = XML_ParserCreate(nullptr);
    const bool ok =
        XML_Parse(parser, text.data(), static_cast<int>(text.size()), XML_TRUE) == XML_STATUS_OK;
    XML_ParserFree(parser);
    return ok;
}

bool documentParse(const std::string& text)
{
    Engine::cXML doc;
    std::string error;
    return doc.parse(text.data(), text.size(), error);
}

// Both peers copy the bytes into their own buffer first, as the document does
// not parse in place either.
bool pugixmlParse(const std::string& text)
{
    pugi::xml_document doc;
    return static_cast<bool>(doc.load_buffer(text.data(), text.size()));
}

bool tinyxml2Parse(const std::string& text)
{
    tinyxml2::XMLDocument doc;
    return doc.Parse(text.data(), text.size()) == tinyxml2::XML_SUCCESS;
}

template <bool (*Parse)(const std::string&)> void BM_Parse(benchmark::State& state)
{
    const std::string& text = benchText(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(Parse(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK_TEMPLATE(BM_Parse, expatParse)->Name("BM_ExpatRawParse")->Apply(textArgs);
BENCHMARK_TEMPLATE(BM_Parse, documentParse)->Name("BM_DocumentParse")->Apply(textArgs);
BENCHMARK_TEMPLATE(BM_Parse, pugixmlParse)->Name("BM_PugixmlParse")->Apply(textArgs);
BENCHMARK_TEMPLATE(BM_Parse, tinyxml2Parse)->Name("BM_Tinyxml2Parse")->Apply(textArgs);

// The four parses of the same bytes in turn within each iteration, so that
// the figures share the machine's state. "vs_expat" is the document parse's
// throughput as a share of Expat's raw parse, "vs_tinyxml2" and "vs_pugixml"
// as a share of the peers' (1 or more: at least as fast).
void BM_DocumentVsPeers(benchmark::State& state)
{
    using tClock = std::chrono::steady_clock;
    const std::string& text = benchText(state.range(0));
    double expatSeconds = 0;
    double documentSeconds = 0;
    double pugixmlSeconds = 0;
    double tinyxml2Seconds = 0;
    const auto timed = [](bool (*parse)(const std::string&), const std::string& bytes,
                          double& seconds) {
        const auto start = tClock::now();
        benchmark::DoNotOptimize(parse(bytes));
        const double taken = std::chrono::duration<double>(tClock::now() - start).count();
        seconds += taken;
        return taken;
    };
    for (auto _ : state) {
        double taken = timed(expatParse, text, expatSeconds);
        taken += timed(documentParse, text, documentSeconds);
        taken += timed(pugixmlParse, text, pugixmlSeconds);
        taken += timed(tinyxml2Parse, text, tinyxml2Seconds);
        state.SetIterationTime(taken);
    }
    const double bytes = static_cast<double>(state.iterations()) * static_cast<double>(text.size());
    state.counters["bytes"] = static_cast<double>(text.size());
    state.counters["expat_MBps"] = bytes / expatSeconds / 1e6;
    state.counters["document_MBps"] = bytes / documentSeconds / 1e6;
    state.counters["pugixml_MBps"] = bytes / pugixmlSeconds / 1e6;
    state.counters["tinyxml2_MBps"] = bytes / tinyxml2Seconds / 1e6;
    state.counters["vs_expat"] = expatSeconds / documentSeconds;
    state.counters["vs_tinyxml2"] = tinyxml2Seconds / documentSeconds;
    state.counters["vs_pugixml"] = pugixmlSeconds / documentSeconds;
}
BENCHMARK(BM_DocumentVsPeers)->Apply(textArgs)->UseManualTime();

void BM_ReadLayoutBinary(benchmark::State& state)
{
    const std::string text = layoutText(kLayoutWidgets);
    Engine::cXML parsed;
    std::string error;
    parsed.parse(text.data(), text.size(), error);
    const std::string binary = xmltest::encodeDocument(parsed);
    for (auto _ : state) {
        Engine::cXML doc;
        benchmark::DoNotOptimize(doc.load(binary, error));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * binary.size()));
}
BENCHMARK(BM_ReadLayoutBinary);

void BM_WriteLayout(benchmark::State& state)
{
    const std::string text = layoutText(kLayoutWidgets);
    Engine::cXML doc;
    std::string error;
    doc.parse(text.data(), text.size(), error);
    size_t bytes = 0;
    for (auto _ : state) {
        std::string out;
        doc.write(out, 0, "root");
        bytes += out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_WriteLayout);

} // namespace
