// One parse of XML text into a document, with the merge directives:
//   copy="a/b" or copy="file.xml|a/b"  the element takes over the attributes and
//                                      children of another element, earlier in
//                                      this document or in another file;
//   remove="..."                       inside a copied element, drops the inherited
//                                      children of that name.
// Child elements of a copied element are matched against what it inherited, by
// name and by their position in a run of equal names, instead of being added.
//
// Untrusted data is held to limits: Expat's amplification guard against entity
// bombs, no external entities, bounded element nesting, a bound on the elements
// that copies may create, and refusal of cross-file copies that come back to a
// document still being read (a.xml -> b.xml -> a.xml).
#pragma once

#include "xml/IXML.h"

#include <cstddef>
#include <string>
#include <vector>

struct XML_ParserStruct;

namespace Engine
{

class cXML;

class cXMLParser
{
  public:
    // Deeper nesting is refused: every walk of a tree (destruction, copy, write)
    // recurses once per level.
    static constexpr size_t kMaxDepth = 256;
    // Elements that the copy directives of one document may create; chained copies
    // otherwise grow a tree exponentially in the length of the text.
    static constexpr size_t kMaxCopiedNodes = 1u << 18;
    // Documents read inside one another through cross-file copies.
    static constexpr size_t kMaxDocumentNesting = 16;

    explicit cXMLParser(cXML& document);
    ~cXMLParser();
    cXMLParser(const cXMLParser&) = delete;
    cXMLParser& operator=(const cXMLParser&) = delete;

    bool parse(const char* text, size_t length, std::string& error);

    // Marks a document as being read for as long as the scope lives, so that a copy
    // reaching it again is recognised as a cycle. A name already marked innermost
    // (the resolver reading the file that a copy asked for) is not marked twice.
    class cReadScope
    {
      public:
        explicit cReadScope(const std::string& name);
        ~cReadScope();
        cReadScope(const cReadScope&) = delete;
        cReadScope& operator=(const cReadScope&) = delete;

      private:
        bool m_marked = false;
    };

  private:
    struct sSibling {
        std::string name; // the previous child element started at this level
        int count = 0;    // how many of that name started in a row
        // Where this level's entries begin in m_lastAdded.
        size_t lastAddedBegin = 0;
    };
    // The child of one name that this parse added last to a parent that is not
    // merged: it is the last of its name there, so the next child of that name
    // goes right after it, without a search of the parent's children. Without
    // it every added child would cost a search, and a parent of n children
    // n log n string comparisons.
    struct sLastAdded {
        const std::string* name; // the key inside the children map
        tXMLChildren::iterator child;
    };
    // Names remembered per parent; children of further names are found by
    // search.
    static constexpr size_t kMaxLastAddedNames = 32;

    static void onStartElement(void* user, const char* name, const char** attributes);
    static void onEndElement(void* user, const char* name);
    static void onCharacterData(void* user, const char* text, int length);

    void startElement(const char* name, const char** attributes);
    void endElement();
    void characterData(const char* text, size_t length);
    void skipElement();
    void pushLevel(cXML* node);
    // Adds a new child named `name` to a parent that is not merged.
    cXML* addChild(cXML& parent, const char* name);
    void abort(const std::string& reason);

    void applyCopy(cXML& target, const std::string& copyValue);
    cXML* resolveCopySource(const std::string& copyValue);
    cXML* fetchDocument(const std::string& file);

    cXML& m_document;
    XML_ParserStruct* m_parser = nullptr;
    // One entry per open element; null for an element skipped with all it holds.
    std::vector<cXML*> m_nodeStack;
    // One entry per open element plus the one for the innermost element's children.
    std::vector<sSibling> m_siblingStack;
    // The entries of every open level, innermost last.
    std::vector<sLastAdded> m_lastAdded;
    size_t m_copiedNodes = 0;
    std::string m_abortReason;
};

} // namespace Engine
