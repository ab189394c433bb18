// Mutated documents, text and binary, must never crash the reader (this test is
// meant to run under AddressSanitizer too), and whatever tree a damaged document
// yields must write out as XML that reads back.
#include "support/xml/XMLTestSupport.h"

#include "fuzz/xml_fuzz.h"

#include <cstdint>

using Engine::cXML;

namespace
{

// The MSVC rand sequence, so that every run mutates the same way.
class cSequence
{
  public:
    explicit cSequence(uint32_t seed) : m_state(seed) {}
    // Steps the linear congruential state, keeps bits 16 to 30 (a value from 0 to 32767) and
    // reduces it modulo bound. For example, 10 with a bound of 4 gives 2. A bound of 0 still steps
    // the state but returns 0.
    uint32_t next(uint32_t bound)
    {
        m_state = m_state * 214013u + 2531011u;
        return bound == 0 ? 0 : ((m_state >> 16) & 0x7FFF) % bound;
    }

  private:
    uint32_t m_state;
};

std::string mutate(const std::string& original, cSequence& random)
{
    std::string bytes = original;
    // Makes one to four edits per call. The loop also stops once a truncation or erase has emptied
    // the string, since every edit needs a position below its size.
    const uint32_t edits = 1 + random.next(4);
    for (uint32_t e = 0; e < edits && !bytes.empty(); ++e) {
        // at is always below the current size, so indexing is in range. erase and substr clamp
        // counts that run past the end.
        const uint32_t at = random.next(static_cast<uint32_t>(bytes.size()));
        switch (random.next(6)) {
        case 0:
            bytes[at] = static_cast<char>(random.next(256));
            break;
        case 1:
            bytes[at] = static_cast<char>(bytes[at] ^ (1 << random.next(8)));
            break;
        case 2:
            bytes.insert(at, 1, static_cast<char>(random.next(256)));
            break;
        case 3:
            bytes.erase(at, 1 + random.next(16));
            break;
        case 4: {
            const uint32_t from = random.next(static_cast<uint32_t>(bytes.size()));
            bytes.insert(at, bytes.substr(from, 1 + random.next(32)));
            break;
        }
        // Value 5 truncates at the chosen position, which may leave the string empty.
        default:
            bytes.resize(at);
            break;
        }
    }
    return bytes;
}

const char kLayout[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<layout title=\"Caf\xC3\xA9 \xF0\x9F\x98\x80\">\n"
    "  <base hp=\"10\"><gun r=\"5\"/><gun r=\"6\">t&amp;x</gun><x/></base>\n"
    "  <unit copy=\"base\" hp=\"20\"><gun r=\"7\"/><x remove=\"1\"/><gun r=\"8\"/></unit>\n"
    "  <more copy=\"unit/gun\"><deep><deeper copy=\"\"/></deep></more>\n"
    "  <text>line &lt;one&gt;\n two &#x1F600;</text>\n"
    "</layout>\n";

std::string fuzzStep(const std::string& bytes)
{
    return xmlFuzzOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

} // namespace

TEST(XMLRobustness, MutatedTextNeverCrashes)
{
    // The fixed seed makes every run mutate the same way, so a failing round can be reproduced.
    cSequence random(12345);
    const std::string original = kLayout;
    for (int round = 0; round < 3000; ++round) {
        const std::string bytes = mutate(original, random);
        ASSERT_EQ(fuzzStep(bytes), "");
        // The binary test writes '>' as the first byte of every encoded document it loads. So
        // mutated text starting with '>' only goes through the fuzz step, not the text round trip.
        if (!bytes.empty() && bytes[0] == '>')
            continue;
        // Whatever the damaged text still held comes back whole, texts included.
        cXML doc;
        std::string error;
        // The result of load is ignored: even a partial tree from damaged text must write out and
        // read back as the same tree.
        doc.load(bytes, error);
        std::string text;
        doc.write(text, 0, "root");
        ASSERT_TRUE(xmltest::sameTree(*xmltest::parseText(text), doc)) << text;
    }
}

TEST(XMLRobustness, MutatedBinaryNeverCrashes)
{
    const auto parsed = xmltest::parseText(kLayout);
    const std::string original = xmltest::encodeDocument(*parsed);
    cSequence random(777);
    for (int round = 0; round < 3000; ++round) {
        std::string bytes = mutate(original, random);
        // Empty results are skipped because the marker byte is written into position 0.
        if (bytes.empty())
            continue;
        bytes[0] = '>';
        cXML doc;
        std::string error;
        // A failed binary load must leave the document with no children and no attributes.
        if (!doc.load(bytes, error)) {
            ASSERT_EQ(doc.getChildCount() + doc.getAttributeCount(), 0u) << error;
        }
        ASSERT_EQ(fuzzStep(bytes), "");
    }
}
