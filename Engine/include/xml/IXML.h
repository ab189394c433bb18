// The read interface of an XML element node, through which screens, tables and
// saves read their data. A node holds the attributes of one element, its child
// elements and its text; it does not know its own name (the parent keys it).
// Getters that miss leave their output untouched and return false, so a caller's
// default survives a missing key.
#pragma once

#include "xml/XMLSupport.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{

class cXML;

// Attribute names are UTF-8, values UTF-16. Both maps order names byte by byte
// (std::string compares as unsigned char), a prefix first.
using tXMLAttributes = std::map<std::string, std::u16string>;
// Children of equal name keep the order in which they were added.
using tXMLChildren = std::multimap<std::string, std::unique_ptr<cXML>>;
// Lists handed to callers; the nodes in them stay owned by their parents.
using tXMLNodeList = std::vector<cXML*>;
using tXMLAttributeFilter = std::map<std::string, std::u16string>;
// Cursors give the name (first) and the node or value (second).
using tXMLChildCursor = tXMLChildren::const_iterator;
using tXMLAttributeCursor = tXMLAttributes::const_iterator;

class iXML
{
  public:
    // One holder fewer; true once no holder is left (see releaseXml).
    virtual bool release() = 0;
    virtual ~iXML() = default;

    // Children named `name` whose attributes hold every filter entry with exactly its
    // value, appended in order; an empty filter takes them all. Returns 0.
    virtual int getChildrenWithAttributes(const std::string& name,
                                          const tXMLAttributeFilter& filter,
                                          tXMLNodeList& out) const = 0;
    // Appends every child named `name`; returns how many were appended.
    virtual int getChildren(const std::string& name, tXMLNodeList& out) const = 0;
    virtual bool getChild(const std::string& name, cXML*& out) const = 0;
    // The child at `index` in iteration order, and its name when nameOut is given.
    virtual bool getChildAt(unsigned index, cXML*& out, std::string* nameOut = nullptr) const = 0;

    // Typed values of the first child named `name` (its element text).
    virtual bool getBool(const std::string& name, bool& out) const = 0;
    virtual bool getColor(const std::string& name, cColor& out) const = 0;
    virtual bool getVector2(const std::string& name, cVector2& out) const = 0;
    virtual bool getInt64(const std::string& name, int64_t& out) const = 0;
    virtual bool getDouble(const std::string& name, double& out) const = 0;
    virtual bool getFloat(const std::string& name, float& out) const = 0;
    virtual bool getULong(const std::string& name, uint32_t& out) const = 0;
    virtual bool getLong(const std::string& name, int32_t& out) const = 0;
    virtual bool getInt(const std::string& name, int& out) const = 0;
    virtual bool getWString(const std::string& name, std::u16string& out) const = 0;
    virtual bool getString(const std::string& name, std::string& out) const = 0;

    // This node's children named `name`, then each child's descendants of that name,
    // depth first. Returns the size of out afterwards.
    virtual int getDescendants(const std::string& name, tXMLNodeList& out) const = 0;
    virtual tXMLChildCursor childrenBegin() const = 0;

    // The element text, read as a value; unreadable or empty text reads as zero.
    virtual std::string getValueString() const = 0;
    virtual std::u16string getValueWString() const = 0;
    virtual float getValueFloat() const = 0;
    virtual double getValueDouble() const = 0;
    virtual int getValueInt() const = 0;
    virtual unsigned int getValueUInt() const = 0;
    virtual int32_t getValueLong() const = 0;
    virtual uint32_t getValueULong() const = 0;
    virtual int64_t getValueInt64() const = 0;
    virtual cVector2 getValueVector2() const = 0;
    // The text is one hexadecimal 0xAARRGGBB number, whatever its length.
    virtual cColor getValueColor() const = 0;
    virtual bool getValueBool() const = 0;

    virtual tXMLAttributeCursor attributeAt(unsigned index) const = 0;
    // A missing attribute gives one shared empty string.
    virtual const std::u16string& getAttribute(const char* name) const = 0;
    virtual const std::u16string& getAttribute(const std::string& name) const = 0;
    virtual tXMLAttributeCursor attributesBegin() const = 0;
    virtual unsigned getChildCount() const = 0;
    virtual unsigned countChildren(const std::string& name) const = 0;
    // The attribute map itself: documents built for saving fill it directly.
    virtual tXMLAttributes& getAttributes() = 0;
    virtual const tXMLAttributes& getAttributes() const = 0;
    virtual unsigned getAttributeCount() const = 0;
    virtual unsigned getNumChildren() const = 0;
    // A rendering of the tree for the debug-print sink.
    virtual void dump() const {}
};

} // namespace Engine
