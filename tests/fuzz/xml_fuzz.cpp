// The XML fuzzing steps; see xml_fuzz.h.
#include "fuzz/xml_fuzz.h"

#include "support/xml/XMLBinaryForm.h"

#include "math/Color.h"
#include "math/Vector2.h"
#include "xml/XML.h"
#include "xml/XMLBinaryReader.h"

#include <algorithm>
#include <string_view>

using Engine::cXML;

namespace
{

bool isIndentation(const std::u16string& text)
{
    return text.find_first_not_of(u" \t\r\n") == std::u16string::npos;
}

// Attributes, children (names and order) and texts; a parent's text that is
// only whitespace is indentation, which the writer lays out anew.
bool sameTree(const cXML& a, const cXML& b)
{
    if (a.getAttributes() != b.getAttributes() || a.getChildCount() != b.getChildCount())
        return false;
    const bool indentation =
        a.getChildCount() > 0 && isIndentation(a.value()) && isIndentation(b.value());
    if (!indentation && a.value() != b.value())
        return false;
    auto ia = a.children().begin();
    for (auto ib = b.children().begin(); ia != a.children().end(); ++ia, ++ib) {
        if (ia->first != ib->first || !sameTree(*ia->second, *ib->second))
            return false;
    }
    return true;
}

// Every typed getter on every attribute and text: the number and colour
// readers meet whatever the document holds.
void readEveryValue(const cXML& node, size_t& visited)
{
    if (++visited > 4096)
        return;
    for (const auto& [name, value] : node.getAttributes()) {
        bool flag = false;
        Engine::cColor color;
        Engine::cVector2 vector;
        int64_t wide = 0;
        double real = 0;
        float single = 0;
        uint32_t unsignedLong = 0;
        int32_t signedLong = 0;
        int integer = 0;
        std::string text;
        node.getBool(name, flag);
        node.getColor(name, color);
        node.getVector2(name, vector);
        node.getInt64(name, wide);
        node.getDouble(name, real);
        node.getFloat(name, single);
        node.getULong(name, unsignedLong);
        node.getLong(name, signedLong);
        node.getInt(name, integer);
        node.getString(name, text);
    }
    node.getValueFloat();
    node.getValueDouble();
    node.getValueInt();
    node.getValueUInt();
    node.getValueLong();
    node.getValueULong();
    node.getValueInt64();
    node.getValueVector2();
    node.getValueColor();
    node.getValueBool();
    node.getValueString();
    for (const auto& entry : node.children())
        readEveryValue(*entry.second, visited);
}

bool sameTreeExactly(const cXML& a, const cXML& b)
{
    if (a.getAttributes() != b.getAttributes() || a.value() != b.value() ||
        a.getChildCount() != b.getChildCount())
        return false;
    auto ia = a.children().begin();
    for (auto ib = b.children().begin(); ia != a.children().end(); ++ia, ++ib) {
        if (ia->first != ib->first || !sameTreeExactly(*ia->second, *ib->second))
            return false;
    }
    return true;
}

size_t longestValue(const cXML& node)
{
    size_t longest = node.value().size();
    for (const auto& entry : node.getAttributes())
        longest = std::max(longest, entry.second.size());
    for (const auto& entry : node.children())
        longest = std::max(longest, longestValue(*entry.second));
    return longest;
}

// Any tree in the binary form reads back exactly, unless it holds a value
// longer than the binary reader accepts.
std::string checkBinaryForm(const cXML& doc)
{
    if (longestValue(doc) > Engine::cXMLBinaryReader::kMaxValueUnits)
        return {};
    const std::string binary = xmltest::encodeDocument(doc);
    cXML back;
    std::string error;
    if (!back.readBinary(binary, error))
        return "the binary form of the tree does not read back: " + error;
    if (!sameTreeExactly(back, doc))
        return "the binary form of the tree reads back different";
    return {};
}

// The written form must read back. A tree read from text comes back the same
// and is then written the same. The binary form may hold names and characters
// that the writer has to put in a safe form (and renamed children sort anew),
// so there the promise starts one round later, with the tree read back.
std::string checkWrittenForm(const cXML& doc, bool fromText)
{
    size_t visited = 0;
    readEveryValue(doc, visited);
    std::string text;
    doc.write(text, 0, "root");
    cXML back;
    std::string error;
    if (!back.parse(text.data(), text.size(), error))
        return "written form does not read back: " + error + "\n" + text;
    if (!fromText)
        return checkWrittenForm(back, true);
    if (std::string failure = checkBinaryForm(doc); !failure.empty())
        return failure;
    if (!sameTree(back, doc))
        return "written form reads back different:\n" + text;
    std::string again;
    back.write(again, 0, "root");
    if (again != text)
        return "writing the read-back form changes it:\n" + text + "\n---\n" + again;
    return {};
}

std::string_view asText(const uint8_t* data, size_t size)
{
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

} // namespace

std::string xmlFuzzOneInput(const uint8_t* data, size_t size)
{
    cXML doc;
    std::string error;
    const bool loaded = doc.load(asText(data, size), error);
    if (loaded != error.empty())
        return "load result and error text disagree: " + error;
    return checkWrittenForm(doc, size == 0 || data[0] != '>');
}

std::string xmlTextFuzzStep(const uint8_t* data, size_t size)
{
    cXML doc;
    std::string error;
    const std::string_view text = asText(data, size);
    const bool parsed = doc.parse(text.data(), text.size(), error);
    if (parsed != error.empty())
        return "parse result and error text disagree: " + error;
    return checkWrittenForm(doc, true);
}

std::string xmlBinaryFuzzStep(const uint8_t* data, size_t size)
{
    cXML doc;
    std::string error;
    const bool read = doc.readBinary(asText(data, size), error);
    if (read != error.empty())
        return "binary read result and error text disagree: " + error;
    if (!read && (doc.getChildCount() != 0 || doc.getAttributeCount() != 0 || !doc.value().empty()))
        return "a refused binary document left content behind: " + error;
    return checkWrittenForm(doc, false);
}
