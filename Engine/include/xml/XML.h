// The XML document and element node. One class serves as the document (the root
// element) and as every element below it; a document read from a file is also a
// resource that the resource manager caches by path.
//
// Reading: text is parsed with Expat (UTF-8 at the border, UTF-16 inside), with the
// "copy" and "remove" merge directives; data whose first byte is ">" is the compact
// binary form. Writing: indented UTF-8 XML that always reads back to the same tree.
// All of it runs on the main thread only.
#pragma once

#include "resource/Resource.h"
#include "xml/IXML.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace Engine
{

class cXML : public iXML, public cResource
{
  public:
    // Finds the document of a data file for a cross-file copy ("file.xml|a/b"); the
    // resource manager installs its cached lookup. Null when there is none.
    using tDocumentResolver = std::function<cXML*(const std::string& file)>;
    // Makes the resource manager forget a cached document of a path being saved.
    using tDetachHook = std::function<void(const std::string& path)>;

    // An empty node with no name.
    cXML();
    // A document read from a file. Never throws: a missing or malformed file gives an
    // empty or partly filled document, with the parse error in the last-error text.
    explicit cXML(const std::string& path);
    // A document parsed from text in memory; errors go to the last-error text.
    cXML(const char* text, size_t length);
    ~cXML() override;

    cXML(const cXML&) = delete;
    cXML& operator=(const cXML&) = delete;

    // Resource part.
    eResourceType getType() const override { return RESOURCE_XML; }
    // Counted like every resource: true once no holder is left.
    bool release() override { return cResource::release(); }

    // iXML.
    int getChildrenWithAttributes(const std::string& name, const tXMLAttributeFilter& filter,
                                  tXMLNodeList& out) const override;
    int getChildren(const std::string& name, tXMLNodeList& out) const override;
    bool getChild(const std::string& name, cXML*& out) const override;
    bool getChildAt(unsigned index, cXML*& out, std::string* nameOut = nullptr) const override;
    bool getBool(const std::string& name, bool& out) const override;
    bool getColor(const std::string& name, cColor& out) const override;
    bool getVector2(const std::string& name, cVector2& out) const override;
    bool getInt64(const std::string& name, int64_t& out) const override;
    bool getDouble(const std::string& name, double& out) const override;
    bool getFloat(const std::string& name, float& out) const override;
    bool getULong(const std::string& name, uint32_t& out) const override;
    bool getLong(const std::string& name, int32_t& out) const override;
    bool getInt(const std::string& name, int& out) const override;
    bool getWString(const std::string& name, std::u16string& out) const override;
    bool getString(const std::string& name, std::string& out) const override;
    int getDescendants(const std::string& name, tXMLNodeList& out) const override;
    tXMLChildCursor childrenBegin() const override { return m_children.begin(); }
    std::string getValueString() const override;
    std::u16string getValueWString() const override { return m_value; }
    float getValueFloat() const override;
    double getValueDouble() const override;
    int getValueInt() const override;
    unsigned int getValueUInt() const override;
    int32_t getValueLong() const override;
    uint32_t getValueULong() const override;
    int64_t getValueInt64() const override;
    cVector2 getValueVector2() const override;
    cColor getValueColor() const override;
    bool getValueBool() const override;
    tXMLAttributeCursor attributeAt(unsigned index) const override;
    const std::u16string& getAttribute(const char* name) const override;
    const std::u16string& getAttribute(const std::string& name) const override;
    tXMLAttributeCursor attributesBegin() const override { return m_attributes.begin(); }
    unsigned getChildCount() const override;
    unsigned countChildren(const std::string& name) const override;
    tXMLAttributes& getAttributes() override { return m_attributes; }
    const tXMLAttributes& getAttributes() const override { return m_attributes; }
    unsigned getAttributeCount() const override;
    unsigned getNumChildren() const override { return getChildCount(); }
    void dump() const override;

    // For callers that hold the node as const.
    bool getChild(const std::string& name, const cXML*& out) const;

    // A new empty child added after any children of the same name.
    cXML* addChild(const std::string& name);
    void setValue(std::u16string value) { m_value = std::move(value); }
    const std::u16string& value() const { return m_value; }
    const tXMLChildren& children() const { return m_children; }
    // Set when the node's content was replaced by a copy; while a parse runs, child
    // elements of a merged node are matched against its children instead of added.
    bool isMerged() const { return m_merged; }
    // Drops every attribute, child and the text.
    void clear();

    // This node becomes a deep copy of source's attributes and children (its own text
    // stays); the node and every copied child are marked merged.
    void copyFrom(const cXML& source);

    // Parses XML text into this node. The error output is emptied first and holds
    // Expat's message with line and column after a failure; what was built stays.
    bool parse(const char* text, size_t length, std::string& error);
    using cResource::load;
    // Reads a whole file's bytes: the binary form when the first byte is ">", XML
    // text otherwise. Empty bytes give an empty node and success.
    bool load(std::string_view bytes, std::string& error);
    // Reads the binary form (first byte ">"). Every count and length is checked
    // against the bytes present; a bad document leaves this node empty.
    bool readBinary(std::string_view bytes, std::string& error);

    // Appends this node and its subtree as XML text; at depth 0 the XML declaration
    // comes first.
    void write(std::string& out, int depth, const std::string& name) const;
    // Writes the document under the root name "root" to path (see XMLFileIO.h: with
    // the file manager, enciphered in the per-user folder) and makes the resource
    // manager forget the path, so that the next load reads the new file. Without
    // overwrite, an existing file of the per-user folder keeps its form and the
    // rest of a longer old content is blanked. The old file stays whole when the
    // save fails.
    bool save(const std::string& path, bool overwrite = true) const;

    static void setDocumentResolver(tDocumentResolver resolver);
    static void setDetachHook(tDetachHook hook);

  private:
    friend class cXMLParser;
    friend class cXMLBinaryReader;

    static tDocumentResolver& documentResolver();
    static tDetachHook& detachHook();

    void dumpNode(int depth) const;
    // The child of that name at position k among its equals, or null.
    cXML* childOfName(const std::string& name, size_t position) const;
    void removeChildren(const std::string& name);

    tXMLAttributes m_attributes;
    tXMLChildren m_children;
    std::u16string m_value;
    bool m_merged = false;
};

// The first child element of that name; null when the node is null, the name is
// null or no child has it.
const cXML* childOf(const cXML* node, const char* name);
const cXML* childOf(const cXML* node, const std::string& name);

} // namespace Engine
