// XML document throughput on a typical screen layout: a few hundred widgets with
// sprite and text keys, a shared button template taken over with copy, and some
// element text. Reports bytes per second for text parsing, the binary form and
// writing, and sets the parse into a document beside Expat's own parse of the
// same bytes (no handlers: the tokenizer alone), the floor any reader built on
// it can reach.
#include "xml/XML.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <expat.h>
#include <string>

namespace
{

std::string layoutText()
{
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<layout name=\"shop\">\n";
    text += "  <template><button texture=\"ui/button.png\" anchor=\"4\" alpha=\"1\">"
            "<pressed texture=\"ui/button_down.png\"/><font font=\"main\" size=\"18\"/>"
            "</button></template>\n";
    for (int i = 0; i < 300; ++i) {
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

void encodeUnits(std::string& out, const std::u16string& text)
{
    const auto size = static_cast<uint32_t>(text.size());
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((size >> (8 * i)) & 0xFF));
    for (const char16_t unit : text) {
        out.push_back(static_cast<char>(unit & 0xFF));
        out.push_back(static_cast<char>(unit >> 8));
    }
}

void encodeCount(std::string& out, size_t count)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((count >> (8 * i)) & 0xFF));
}

void encodeNode(std::string& out, const Engine::cXML& node)
{
    encodeCount(out, node.getAttributeCount());
    for (const auto& [name, value] : node.getAttributes()) {
        encodeCount(out, name.size());
        out += name;
        encodeUnits(out, value);
    }
    encodeCount(out, node.getChildCount());
    for (const auto& [name, child] : node.children()) {
        encodeCount(out, name.size());
        out += name;
        encodeNode(out, *child);
    }
    encodeUnits(out, node.value());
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

void BM_ExpatRawParse(benchmark::State& state)
{
    const std::string text = state.range(0) == 0 ? layoutText() : valueFileText();
    for (auto _ : state)
        benchmark::DoNotOptimize(expatParse(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ExpatRawParse)->Arg(0)->Arg(1)->ArgName("valueFile");

void BM_DocumentParse(benchmark::State& state)
{
    const std::string text = state.range(0) == 0 ? layoutText() : valueFileText();
    for (auto _ : state)
        benchmark::DoNotOptimize(documentParse(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DocumentParse)->Arg(0)->Arg(1)->ArgName("valueFile");

// Both parses of the same bytes in turn within each iteration, so that the
// two figures share the machine's state; "document_vs_expat" is the document
// parse's throughput as a share of Expat's.
void BM_DocumentVsExpat(benchmark::State& state)
{
    using tClock = std::chrono::steady_clock;
    const std::string text = state.range(0) == 0 ? layoutText() : valueFileText();
    double expatSeconds = 0;
    double documentSeconds = 0;
    for (auto _ : state) {
        const auto start = tClock::now();
        benchmark::DoNotOptimize(expatParse(text));
        const auto middle = tClock::now();
        benchmark::DoNotOptimize(documentParse(text));
        const auto end = tClock::now();
        expatSeconds += std::chrono::duration<double>(middle - start).count();
        documentSeconds += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    const double bytes = static_cast<double>(state.iterations()) * static_cast<double>(text.size());
    state.counters["expat_MBps"] = bytes / expatSeconds / 1e6;
    state.counters["document_MBps"] = bytes / documentSeconds / 1e6;
    state.counters["document_vs_expat"] = expatSeconds / documentSeconds;
}
BENCHMARK(BM_DocumentVsExpat)->Arg(0)->Arg(1)->ArgName("valueFile")->UseManualTime();

void BM_ReadLayoutBinary(benchmark::State& state)
{
    const std::string text = layoutText();
    Engine::cXML parsed;
    std::string error;
    parsed.parse(text.data(), text.size(), error);
    std::string binary = ">";
    encodeNode(binary, parsed);
    for (auto _ : state) {
        Engine::cXML doc;
        benchmark::DoNotOptimize(doc.load(binary, error));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * binary.size()));
}
BENCHMARK(BM_ReadLayoutBinary);

void BM_WriteLayout(benchmark::State& state)
{
    const std::string text = layoutText();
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
