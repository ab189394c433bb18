// Turns a node tree into indented UTF-8 XML text that reads back to the same tree:
//  - attribute values and element text are escaped (the five entities; tab, line
//    feed and carriage return in values as character references, so they survive
//    the reader's normalisation; characters XML cannot carry become U+FFFD);
//  - element text is written: a leaf's text exactly, a parent's text before its
//    first child with no indentation inside that element. Only a parent whose text
//    is all whitespace (the indentation a parse leaves) is indented, so its
//    whitespace-only text comes back as the writer's own indentation;
//  - a name that the reader would not accept is written in a safe form, and an
//    attribute that would then repeat a name is left out; both are logged.
#pragma once

#include <string>
#include <unordered_map>

namespace Engine
{

class cXML;

class cXMLWriter
{
  public:
    explicit cXMLWriter(std::string& out) : m_out(out) {}

    // The start tag, content and end tag of node, the caller having written the
    // indentation before it; at depth 0 the XML declaration comes first.
    void writeElement(const cXML& node, int depth, const std::string& name);

  private:
    void writeAttributes(const cXML& node);
    void writeIndent(int depth);
    const std::string& writableName(const std::string& name);

    std::string& m_out;
    // Names already checked, mapped to the form in which they are written.
    std::unordered_map<std::string, std::string> m_names;
};

} // namespace Engine
