// The XML node: construction, the read interface, copying and the debug dump.
// Parsing, the binary form and writing live in their own files.
#include "xml/XML.h"

#include "xml/XMLFileIO.h"
#include "xml/XMLParser.h"

#include "TextConversions.h"

#include <iterator>
#include <limits>
#include <string_view>
#include <utility>

namespace Engine
{

namespace
{

// The value of a named attribute, empty when the node has none. A layout
// node holds a dozen attributes or fewer and is asked mostly for names it
// lacks: a walk that compares lengths first beats the tree's string compares.
const std::u16string& attributeValue(const tXMLAttributes& attributes, std::string_view name)
{
    // Returned by reference, so one static empty string stands for every missing attribute and
    // outlives the call.
    static const std::u16string missing;
    constexpr size_t kWalkedAttributes = 16;
    // Above sixteen attributes the map lookup is used, at the cost of building a std::string from
    // the view.
    if (attributes.size() > kWalkedAttributes) {
        const auto found = attributes.find(std::string(name));
        return found == attributes.end() ? missing : found->second;
    }
    for (const auto& [key, value] : attributes) {
        if (key.size() == name.size() && key == name)
            return value;
    }
    return missing;
}

bool isTextSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

// Reads one hexadecimal 32-bit number after leading whitespace, with an optional
// 0x prefix; false when there is no digit or the number does not fit.
bool readHex32(const std::u16string& text, uint32_t& out)
{
    size_t i = 0;
    while (i < text.size() && isTextSpace(text[i]))
        ++i;
    // A lone "0" is read as a digit, while "0x" with nothing after it has no digits and fails.
    if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X'))
        i += 2;
    uint64_t value = 0;
    bool digits = false;
    // Reading stops at the first character that is not a hex digit, so "FF80 junk" gives 0xFF80
    // and still succeeds.
    for (; i < text.size(); ++i) {
        const char16_t c = text[i];
        uint32_t digit = 0;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            break;
        // Accumulated in 64 bits so that a ninth digit is caught: FFFFFFFF fits, while 1FFFFFFFF
        // exceeds the maximum and fails.
        value = (value << 4) | digit;
        if (value > std::numeric_limits<uint32_t>::max())
            return false;
        digits = true;
    }
    if (!digits)
        return false;
    // out is written only on success and is left untouched on every failure path.
    out = static_cast<uint32_t>(value);
    return true;
}

// Runs a typed value getter on the first child named `name`.
template <typename T, typename Getter>
bool readChild(const cXML& node, const std::string& name, T& out, Getter getter)
{
    const cXML* child = nullptr;
    if (!node.getChild(name, child))
        return false;
    // getter is a pointer to a const member of cXML called on the child, so out is set only when
    // the child exists.
    out = (child->*getter)();
    return true;
}

} // namespace

cXML::cXML() : cResource(std::string()) {}

cXML::cXML(const std::string& path) : cResource(path)
{
    std::string bytes;
    // An unreadable file leaves an empty node and only logs the problem; the constructor reports
    // nothing to the caller.
    if (!xmlReadFile(path, bytes)) {
        debugPrintString("Cannot open file. Filename: " + path);
        return;
    }
    const cXMLParser::cReadScope scope(path);
    // Errors go into the resource's log text, which load clears first.
    std::string& error = getLogText();
    if (!load(bytes, error)) {
        error += ", filename: " + path;
        xmlDiagnostic("(EE) XML error: " + error + ".");
    }
}

cXML::cXML(const char* text, size_t length) : cResource(std::string())
{
    // Parse errors land in the log text, with no file name appended because there is none.
    parse(text, length, getLogText());
}

cXML::~cXML() = default;

cXML::tDocumentResolver& cXML::documentResolver()
{
    // Function-local statics are built on first use, so they exist whenever a setter or a reader
    // first touches them.
    static tDocumentResolver resolver;
    return resolver;
}

cXML::tDetachHook& cXML::detachHook()
{
    static tDetachHook hook;
    return hook;
}

void cXML::setDocumentResolver(tDocumentResolver resolver)
{
    documentResolver() = std::move(resolver);
}

void cXML::setDetachHook(tDetachHook hook)
{
    detachHook() = std::move(hook);
}

int cXML::getChildrenWithAttributes(const std::string& name, const tXMLAttributeFilter& filter,
                                    tXMLNodeList& out) const
{
    // Children sit in a multimap by name, and every child with that name is tested against all the
    // filter pairs.
    const auto [first, last] = m_children.equal_range(name);
    for (auto it = first; it != last; ++it) {
        bool matches = true;
        for (const auto& [key, wanted] : filter) {
            const auto found = it->second->m_attributes.find(key);
            // A missing key or a different value rejects the child, so an empty filter accepts
            // every child of that name.
            if (found == it->second->m_attributes.end() || found->second != wanted) {
                matches = false;
                break;
            }
        }
        if (matches)
            out.push_back(it->second.get());
    }
    // The matches are delivered only through out; the return value is 0 in every case.
    return 0;
}

int cXML::getChildren(const std::string& name, tXMLNodeList& out) const
{
    // Counts only what this call appends, since out may already hold entries.
    int appended = 0;
    const auto [first, last] = m_children.equal_range(name);
    for (auto it = first; it != last; ++it, ++appended)
        out.push_back(it->second.get());
    return appended;
}

bool cXML::getChild(const std::string& name, cXML*& out) const
{
    // When several children share the name, any one of them may be returned; childOfName picks a
    // child by position instead.
    const auto found = m_children.find(name);
    if (found == m_children.end())
        return false;
    out = found->second.get();
    return true;
}

bool cXML::getChild(const std::string& name, const cXML*& out) const
{
    cXML* child = nullptr;
    if (!getChild(name, child))
        return false;
    out = child;
    return true;
}

bool cXML::getChildAt(unsigned index, cXML*& out, std::string* nameOut) const
{
    // The index counts across all children in name order, and reaching it walks the map, so the
    // cost grows with the index.
    if (index >= m_children.size())
        return false;
    const auto it = std::next(m_children.begin(), index);
    out = it->second.get();
    if (nameOut != nullptr)
        *nameOut = it->first;
    return true;
}

bool cXML::getBool(const std::string& name, bool& out) const
{
    return readChild(*this, name, out, &cXML::getValueBool);
}

bool cXML::getColor(const std::string& name, cColor& out) const
{
    return readChild(*this, name, out, &cXML::getValueColor);
}

bool cXML::getVector2(const std::string& name, cVector2& out) const
{
    return readChild(*this, name, out, &cXML::getValueVector2);
}

bool cXML::getInt64(const std::string& name, int64_t& out) const
{
    return readChild(*this, name, out, &cXML::getValueInt64);
}

bool cXML::getDouble(const std::string& name, double& out) const
{
    return readChild(*this, name, out, &cXML::getValueDouble);
}

bool cXML::getFloat(const std::string& name, float& out) const
{
    return readChild(*this, name, out, &cXML::getValueFloat);
}

bool cXML::getULong(const std::string& name, uint32_t& out) const
{
    return readChild(*this, name, out, &cXML::getValueULong);
}

bool cXML::getLong(const std::string& name, int32_t& out) const
{
    return readChild(*this, name, out, &cXML::getValueLong);
}

bool cXML::getInt(const std::string& name, int& out) const
{
    return readChild(*this, name, out, &cXML::getValueInt);
}

bool cXML::getWString(const std::string& name, std::u16string& out) const
{
    const cXML* child = nullptr;
    if (!getChild(name, child))
        return false;
    // The stored wide text is copied as it is, without conversion.
    out = child->m_value;
    return true;
}

bool cXML::getString(const std::string& name, std::string& out) const
{
    const cXML* child = nullptr;
    if (!getChild(name, child))
        return false;
    out = wideToUtf8(child->m_value);
    return true;
}

int cXML::getDescendants(const std::string& name, tXMLNodeList& out) const
{
    // Direct matches come first, then each child's subtree in name order. The returned count is
    // the size of out, including any entries it held before the call.
    getChildren(name, out);
    for (const auto& [childName, child] : m_children)
        child->getDescendants(name, out);
    return static_cast<int>(out.size());
}

// The narrow character set of the program is UTF-8, so the whole text converts;
// nothing is cut at the wide length.
std::string cXML::getValueString() const
{
    return wideToUtf8(m_value);
}

float cXML::getValueFloat() const
{
    float value = 0.0f;
    fromWString(value, m_value);
    return value;
}

double cXML::getValueDouble() const
{
    double value = 0.0;
    fromWString(value, m_value);
    return value;
}

int cXML::getValueInt() const
{
    int value = 0;
    fromWString(value, m_value);
    return value;
}

unsigned int cXML::getValueUInt() const
{
    unsigned int value = 0;
    fromWString(value, m_value);
    return value;
}

int32_t cXML::getValueLong() const
{
    long value = 0;
    fromWString(value, m_value);
    // long may be 64 bits wide, so a value outside the int32 range yields 0 rather than a
    // truncated number.
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return 0;
    return static_cast<int32_t>(value);
}

uint32_t cXML::getValueULong() const
{
    unsigned long value = 0;
    fromWString(value, m_value);
    // Anything above 4294967295 gives 0.
    if (value > std::numeric_limits<uint32_t>::max())
        return 0;
    return static_cast<uint32_t>(value);
}

int64_t cXML::getValueInt64() const
{
    long long value = 0;
    fromWString(value, m_value);
    return value;
}

cVector2 cXML::getValueVector2() const
{
    cVector2 value{0.0f, 0.0f};
    fromWString(value, m_value);
    return value;
}

cColor cXML::getValueColor() const
{
    uint32_t argb = 0;
    // Text that fails to parse leaves argb at 0, so the colour built from it has every channel at
    // zero.
    readHex32(m_value, argb);
    return cColor(argb);
}

bool cXML::getValueBool() const
{
    bool value = false;
    fromWString(value, m_value);
    return value;
}

tXMLAttributeCursor cXML::attributeAt(unsigned index) const
{
    // An index out of range gives the end cursor, which callers compare against.
    if (index >= m_attributes.size())
        return m_attributes.end();
    return std::next(m_attributes.begin(), index);
}

const std::u16string& cXML::getAttribute(const char* name) const
{
    // A null name is looked up as the empty string.
    return attributeValue(m_attributes,
                          name != nullptr ? std::string_view(name) : std::string_view());
}

const std::u16string& cXML::getAttribute(const std::string& name) const
{
    return attributeValue(m_attributes, name);
}

unsigned cXML::getChildCount() const
{
    return static_cast<unsigned>(m_children.size());
}

unsigned cXML::countChildren(const std::string& name) const
{
    return static_cast<unsigned>(m_children.count(name));
}

unsigned cXML::getAttributeCount() const
{
    return static_cast<unsigned>(m_attributes.size());
}

cXML* cXML::addChild(const std::string& name)
{
    // A new empty child is added even when others with that name exist; the multimap places it
    // after them.
    return m_children.emplace(name, std::make_unique<cXML>())->second.get();
}

void cXML::clear()
{
    m_attributes.clear();
    m_children.clear();
    m_value.clear();
}

cXML* cXML::childOfName(const std::string& name, size_t position) const
{
    auto [it, last] = m_children.equal_range(name);
    // Advances at most position steps within the same-name range, and a position past the last
    // match gives null.
    for (size_t k = 0; k < position && it != last; ++k)
        ++it;
    return it == last ? nullptr : it->second.get();
}

void cXML::removeChildren(const std::string& name)
{
    // Erases every child with that name, and unique_ptr destroys their subtrees.
    m_children.erase(name);
}

// The copy is built apart and swapped in only when complete: the source may lie
// inside this node's own subtree (a copy path that points below the target), and
// must stay alive until it has been read.
void cXML::copyFrom(const cXML& source)
{
    if (&source == this)
        return;
    // Set before copying; each recursive call sets it on the new child as well.
    m_merged = true;
    tXMLAttributes attributes = source.m_attributes;
    tXMLChildren children;
    for (const auto& [name, child] : source.m_children) {
        auto copy = std::make_unique<cXML>();
        copy->copyFrom(*child);
        // The source is walked in order, so end() as the hint keeps each insertion cheap and keeps
        // same-name children in source order.
        children.emplace_hint(children.end(), name, std::move(copy));
    }
    m_attributes.swap(attributes);
    // After the swaps the old attributes and children are released only when the locals die, which
    // is after the source has been fully read.
    m_children.swap(children);
}

bool cXML::parse(const char* text, size_t length, std::string& error)
{
    return cXMLParser(*this).parse(text, length, error);
}

bool cXML::load(std::string_view bytes, std::string& error)
{
    error.clear();
    // Empty input is an empty document, not an error.
    if (bytes.empty())
        return true;
    // A leading '>' selects the binary form, since well-formed XML text cannot begin with that
    // character.
    if (bytes.front() == '>')
        return readBinary(bytes, error);
    return parse(bytes.data(), bytes.size(), error);
}

void cXML::dump() const
{
    dumpNode(0);
}

void cXML::dumpNode(int depth) const
{
    if (depth == 0) {
        // The counts cover only the root's direct children and attributes, not the whole tree.
        debugPrint("Total tags=%d  attributes=%d", static_cast<int>(m_children.size()),
                   static_cast<int>(m_attributes.size()));
        debugPrint("<?xml version='1.0' encoding='utf-8'?><root");
    }
    for (const auto& [name, value] : m_attributes)
        debugPrint("%s='%s'", name.c_str(), wideToUtf8(value).c_str());
    debugPrint(">");
    for (const auto& [name, child] : m_children) {
        // Each child's line opens its tag, and the recursive call prints its attributes and the
        // closing '>'.
        debugPrint("<%s ", name.c_str());
        child->dumpNode(depth + 1);
        debugPrint("</%s>", name.c_str());
    }
    if (depth == 0) {
        debugPrint("</root>");
        debugPrint("- End of xml dump -------------");
    }
}

const cXML* childOf(const cXML* node, const char* name)
{
    // A null name finds nothing instead of building a string from null.
    return name != nullptr ? childOf(node, std::string(name)) : nullptr;
}

const cXML* childOf(const cXML* node, const std::string& name)
{
    const cXML* child = nullptr;
    // A null node gives null, so lookups can be chained without checks between them.
    if (node == nullptr || !node->getChild(name, child))
        return nullptr;
    return child;
}

} // namespace Engine
