// The XML text writer (see XMLWriter.h) and cXML's write and save.
#include "xml/XMLWriter.h"

#include "xml/XML.h"
#include "xml/XMLEscape.h"
#include "xml/XMLFileIO.h"
#include "xml/XMLSupport.h"

#include "TextConversions.h"

#include <expat.h>

#include <set>

namespace Engine
{

namespace
{

bool isXmlSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// An empty text counts as all space, so a parent with no text at all is written indented.
bool isAllSpace(const std::u16string& text)
{
    for (const char16_t c : text) {
        if (!isXmlSpace(c))
            return false;
    }
    return true;
}

bool isAsciiNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool isAsciiNameChar(char c)
{
    return isAsciiNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// ASCII names of letters, digits, '_', '-' and '.' that start with a letter or '_' pass without
// Expat; any other name, such as one with a colon or non-ASCII bytes, goes to the probe.
bool isPlainAsciiName(const std::string& name)
{
    if (name.empty() || !isAsciiNameStart(name[0]))
        return false;
    for (const char c : name) {
        if (!isAsciiNameChar(c))
            return false;
    }
    return true;
}

// Asks Expat itself whether `name` reads back as exactly one element name, so the
// writer accepts every name the reader accepts and nothing more.
bool readsBackAsName(const std::string& name)
{
    struct sProbe {
        const std::string* expected;
        bool matched = false;
    } probe{&name};
    XML_Parser parser = XML_ParserCreate("UTF-8");
    if (parser == nullptr)
        return false;
    XML_SetUserData(parser, &probe);
    XML_SetStartElementHandler(parser, [](void* user, const char* element, const char** attrs) {
        auto* p = static_cast<sProbe*>(user);
        // A match also needs no attributes: the name "a x=\"1\"" parses as element "a" with an
        // attribute, so it is refused.
        p->matched = *p->expected == element && attrs[0] == nullptr;
    });
    // The name is parsed inside a self-closing tag, with the parse marked as final.
    const std::string text = "<" + name + "/>";
    const bool ok =
        XML_Parse(parser, text.data(), static_cast<int>(text.size()), XML_TRUE) == XML_STATUS_OK;
    XML_ParserFree(parser);
    return ok && probe.matched;
}

std::string safeName(const std::string& name)
{
    std::string safe;
    // A '_' is put in front when the first byte cannot start a name, then each byte that is not an
    // ASCII name character becomes '_': "1a b" gives "_1a_b", and the two-byte "é" gives "___".
    if (name.empty() || !isAsciiNameStart(name[0]))
        safe.push_back('_');
    for (const char c : name)
        safe.push_back(isAsciiNameChar(c) ? c : '_');
    return safe;
}

} // namespace

const std::string& cXMLWriter::writableName(const std::string& name)
{
    // Each distinct name is checked, probed and logged only once per writer. The returned
    // reference points into the map, and an unordered_map keeps its elements in place when it
    // rehashes.
    const auto found = m_names.find(name);
    if (found != m_names.end())
        return found->second;
    std::string written = name;
    if (!isPlainAsciiName(name) && !readsBackAsName(name)) {
        written = safeName(name);
        xmlDiagnostic("(WW) XML name \"" + name + "\" is not valid XML; written as \"" + written +
                      "\"");
    }
    return m_names.emplace(name, std::move(written)).first->second;
}

void cXMLWriter::writeIndent(int depth)
{
    for (int i = 0; i < depth; ++i)
        m_out += "    ";
}

// Names that need a safe form yield to names written as they are, so a valid
// attribute is never the one left out.
void cXMLWriter::writeAttributes(const cXML& node)
{
    // The first pass takes every name written unchanged; a renamed attribute is kept only if its
    // safe form is still free. If "a b" reads back only as "a_b", it is left out when "a_b" is
    // also an attribute. Between renamed names, the first in iteration order wins.
    std::set<std::string> taken;
    for (const auto& entry : node.getAttributes()) {
        if (writableName(entry.first) == entry.first)
            taken.insert(entry.first);
    }
    for (const auto& [name, value] : node.getAttributes()) {
        const std::string& attributeName = writableName(name);
        if (attributeName != name && !taken.insert(attributeName).second) {
            xmlDiagnostic("(WW) XML attribute \"" + name + "\" left out: its written name \"" +
                          attributeName + "\" is taken");
            continue;
        }
        m_out += ' ';
        m_out += attributeName;
        m_out += "=\"";
        appendXmlEscaped(m_out, wideToUtf8Whole(value), eXmlEscape::Attribute);
        m_out += '"';
    }
}

void cXMLWriter::writeElement(const cXML& node, int depth, const std::string& name)
{
    if (depth == 0)
        m_out += "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    const std::string& tag = writableName(name);
    m_out += '<';
    m_out += tag;
    writeAttributes(node);

    const tXMLChildren& children = node.children();
    // A leaf with empty text becomes a self-closing tag.
    if (children.empty()) {
        if (node.value().empty()) {
            m_out += "/>";
        } else {
            m_out += '>';
            appendXmlEscaped(m_out, wideToUtf8Whole(node.value()), eXmlEscape::Text);
            m_out += "</" + tag + ">";
        }
    } else if (isAllSpace(node.value())) {
        m_out += ">\n";
        // Each child is written under its key in the children map, one level deeper and on its own
        // line.
        for (const auto& [childName, child] : children) {
            writeIndent(depth + 1);
            writeElement(*child, depth + 1, childName);
            m_out += '\n';
        }
        writeIndent(depth);
        m_out += "</" + tag + ">";
    } else {
        // Any whitespace added between the children would join this element's text.
        m_out += '>';
        appendXmlEscaped(m_out, wideToUtf8Whole(node.value()), eXmlEscape::Text);
        // The depth still goes up by one, so a child that is itself an indented parent indents its
        // own content relative to this level.
        for (const auto& [childName, child] : children)
            writeElement(*child, depth + 1, childName);
        m_out += "</" + tag + ">";
    }
    // Only the root element ends with a line feed; the caller adds the separator after any inner
    // element.
    if (depth == 0)
        m_out += '\n';
}

void cXML::write(std::string& out, int depth, const std::string& name) const
{
    // A new writer is made for each call, so the name checks it caches last for one write only.
    cXMLWriter(out).writeElement(*this, depth, name);
}

bool cXML::save(const std::string& path, bool overwrite) const
{
    // When a detach hook is set, it is called with the path both before the text is built and
    // after the file is written, whether or not the write succeeded.
    const tDetachHook& detach = detachHook();
    if (detach)
        detach(path);
    std::string text;
    // The top element is always written under the name "root", whatever name it was read with.
    write(text, 0, "root");
    const bool saved = overwrite ? xmlWriteFile(path, text) : xmlRewriteFile(path, text);
    if (detach)
        detach(path);
    return saved;
}

} // namespace Engine
