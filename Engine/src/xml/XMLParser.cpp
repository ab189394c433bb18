// Expat-driven parse of XML text into a cXML tree, with the copy/remove merge.
// Expat here is the UTF-8 build: names stay UTF-8 and values and text become UTF-16
// at this border.
#include "xml/XMLParser.h"

#include "xml/XML.h"
#include "xml/XMLSupport.h"

#include "TextConversions.h"

// Debian's Expat is built with DTD support; its header shows the entity-bomb
// guards only under this macro.
#ifndef XML_DTD
#define XML_DTD
#endif
#include <expat.h>

#include <algorithm>
#include <cstring>
#include <string_view>

// The handlers below take char pointers, so the build must use Expat's one-byte XML_Char.
static_assert(sizeof(XML_Char) == 1, "the engine reads Expat's UTF-8 interface");

namespace Engine
{

namespace
{

// Entity expansion may make the parsed output at most this many times the input,
// once the output passes the threshold; Expat refuses the document beyond that.
constexpr float kMaxAmplification = 100.0f;
// One mebibyte of output before the amplification limit applies.
constexpr unsigned long long kAmplificationThreshold = 1u << 20;
// XML_Parse takes an int length; longer texts go in pieces.
constexpr size_t kMaxPiece = 1u << 30;

// Lower-cased names of the documents being read, shared by all parsers in the process so that a
// parse started from a copy sees its callers.
std::vector<std::string>& documentsBeingRead()
{
    static std::vector<std::string> names;
    return names;
}

// Names are compared as the resource manager keys them: lower-cased byte by byte.
std::string documentKey(const std::string& name)
{
    // Only ASCII A to Z is folded; bytes of multi-byte UTF-8 stay as they are.
    std::string key = name;
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

// ASCII, by far the most common text, is widened in one pass; anything else
// goes through the full conversion.
void appendUtf8AsUtf16(std::u16string& out, const char* text, size_t length)
{
    // "abc" is widened in place; on a byte such as 0xC3 the piece written so far is dropped and
    // the whole piece is converted again.
    const size_t start = out.size();
    out.resize(start + length);
    char16_t* wide = out.data() + start;
    for (size_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            out.resize(start);
            out += utf8ToWide(std::string_view(text, length));
            return;
        }
        wide[i] = static_cast<char16_t>(c);
    }
}

bool isDirective(const char* attribute, const char* directive)
{
    // Comparing the first byte rejects most attributes without a strcmp call.
    return attribute[0] == directive[0] && std::strcmp(attribute, directive) == 0;
}

// Empty segments are dropped: "a//b/" gives "a" and "b".
std::vector<std::string> splitCopyPath(const std::string& path)
{
    std::vector<std::string> segments;
    std::string segment;
    for (const char c : path) {
        if (c == '/' || c == '\\') {
            if (!segment.empty())
                segments.push_back(std::move(segment));
            segment.clear();
        } else {
            segment.push_back(c);
        }
    }
    if (!segment.empty())
        segments.push_back(std::move(segment));
    return segments;
}

// Counts the nodes below `node` (stopping once past `room`) and the height of its
// subtree below it.
bool measureSubtree(const cXML& node, size_t room, size_t& count, size_t& height, size_t depth)
{
    // height ends as the deepest level below the start: a leaf gives 0, a node with one child
    // gives 1.
    height = std::max(height, depth);
    for (const auto& entry : node.children()) {
        // Counted before descending, so a room of 0 fails on the first child.
        if (++count > room)
            return false;
        if (!measureSubtree(*entry.second, room, count, height, depth + 1))
            return false;
    }
    return true;
}

} // namespace

// A key already on top is not pushed again, and m_marked records whether this scope pushed.
cXMLParser::cReadScope::cReadScope(const std::string& name)
{
    std::vector<std::string>& reading = documentsBeingRead();
    std::string key = documentKey(name);
    if (reading.empty() || reading.back() != key) {
        reading.push_back(std::move(key));
        m_marked = true;
    }
}

cXMLParser::cReadScope::~cReadScope()
{
    // Pops only its own push; scopes must end in reverse order of creation.
    if (m_marked)
        documentsBeingRead().pop_back();
}

cXMLParser::cXMLParser(cXML& document) : m_document(document) {}

// Frees a parser that parse left behind when an exception escaped it.
cXMLParser::~cXMLParser()
{
    if (m_parser != nullptr)
        XML_ParserFree(m_parser);
}

bool cXMLParser::parse(const char* text, size_t length, std::string& error)
{
    error.clear();
    // Empty input succeeds at once and leaves the document untouched.
    if (length == 0 || text == nullptr)
        return true;
    m_parser = XML_ParserCreate(nullptr);
    if (m_parser == nullptr) {
        error = "cannot create the XML parser";
        return false;
    }
    // The static handlers reach this object through the user data.
    XML_SetUserData(m_parser, this);
    XML_SetElementHandler(m_parser, &cXMLParser::onStartElement, &cXMLParser::onEndElement);
    XML_SetCharacterDataHandler(m_parser, &cXMLParser::onCharacterData);
    // No external entity handler is set and parameter entities are never parsed, so
    // no external DTD or entity is ever fetched.
    XML_SetParamEntityParsing(m_parser, XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetBillionLaughsAttackProtectionMaximumAmplification(m_parser, kMaxAmplification);
    XML_SetBillionLaughsAttackProtectionActivationThreshold(m_parser, kAmplificationThreshold);
    m_nodeStack.clear();
    m_siblingStack.clear();
    m_lastAdded.clear();

    XML_Status status = XML_STATUS_OK;
    size_t offset = 0;
    do {
        // Pieces of at most 1 GiB keep the int cast valid; 2.5 GiB goes as 1, 1 and 0.5 GiB, and
        // only the last is final.
        const size_t piece = std::min(kMaxPiece, length - offset);
        const bool final = offset + piece == length;
        status = XML_Parse(m_parser, text + offset, static_cast<int>(piece), final);
        offset += piece;
    } while (status == XML_STATUS_OK && offset < length);

    const bool ok = status == XML_STATUS_OK;
    if (!ok) {
        // After abort, Expat's own code only says the parse was stopped, so the recorded reason is
        // used instead.
        const std::string message = m_abortReason.empty()
                                        ? std::string(XML_ErrorString(XML_GetErrorCode(m_parser)))
                                        : m_abortReason;
        error = message + " line " + std::to_string(XML_GetCurrentLineNumber(m_parser)) + " char " +
                std::to_string(XML_GetCurrentColumnNumber(m_parser));
    }
    XML_ParserFree(m_parser);
    // Nulled so the destructor does not free it again.
    m_parser = nullptr;
    return ok;
}

// Exceptions must not unwind through Expat's C frames: each handler stops the parse
// instead, and the failure becomes the parse error.
void cXMLParser::onStartElement(void* user, const char* name, const char** attributes)
{
    auto* self = static_cast<cXMLParser*>(user);
    // After an abort, handlers Expat still calls do nothing.
    if (!self->m_abortReason.empty())
        return;
    try {
        self->startElement(name, attributes);
    } catch (...) {
        self->abort("element could not be read: " + describeCurrentException());
    }
}

void cXMLParser::onEndElement(void* user, const char* /*name*/)
{
    auto* self = static_cast<cXMLParser*>(user);
    if (self->m_abortReason.empty())
        self->endElement();
}

void cXMLParser::onCharacterData(void* user, const char* text, int length)
{
    auto* self = static_cast<cXMLParser*>(user);
    if (!self->m_abortReason.empty() || length <= 0)
        return;
    try {
        self->characterData(text, static_cast<size_t>(length));
    } catch (...) {
        self->abort("text could not be read: " + describeCurrentException());
    }
}

void cXMLParser::abort(const std::string& reason)
{
    m_abortReason = reason;
    // Stopped with resuming off; XML_Parse then returns an error.
    XML_StopParser(m_parser, XML_FALSE);
}

// Each open element has one node entry (null when skipped) and one sibling record; lastAddedBegin
// marks where this level's names start in m_lastAdded.
void cXMLParser::pushLevel(cXML* node)
{
    m_nodeStack.push_back(node);
    sSibling& level = m_siblingStack.emplace_back();
    level.lastAddedBegin = m_lastAdded.size();
}

void cXMLParser::skipElement()
{
    // A null node makes every element inside it skipped as well.
    pushLevel(nullptr);
}

cXML* cXMLParser::addChild(cXML& parent, const char* name)
{
    tXMLChildren& children = parent.m_children;
    const size_t begin = m_siblingStack.back().lastAddedBegin;
    // A name added before at this level is inserted with a hint just after its last child, so
    // repeated names avoid a full search.
    for (size_t i = begin; i < m_lastAdded.size(); ++i) {
        sLastAdded& last = m_lastAdded[i];
        if (*last.name == name) {
            last.child =
                children.emplace_hint(std::next(last.child), *last.name, std::make_unique<cXML>());
            return last.child->second.get();
        }
    }
    const auto added = children.emplace(name, std::make_unique<cXML>());
    // At most kMaxLastAddedNames names are tracked per level, keeping this scan short; other names
    // use a plain emplace.
    if (m_lastAdded.size() - begin < kMaxLastAddedNames)
        m_lastAdded.push_back({&added->first, added});
    return added->second.get();
}

void cXMLParser::startElement(const char* name, const char** attributes)
{
    // The stack holds one entry per open element, so its size is the current depth.
    if (m_nodeStack.size() >= kMaxDepth) {
        abort("elements nested deeper than " + std::to_string(kMaxDepth));
        return;
    }
    cXML* parent = nullptr;
    if (!m_nodeStack.empty()) {
        parent = m_nodeStack.back();
        if (parent == nullptr) {
            skipElement();
            return;
        }
    }

    const char* copyValue = nullptr;
    bool remove = false;
    bool directives = false;
    // Expat passes name/value pairs ending in a null name.
    for (const char** a = attributes; *a != nullptr; a += 2) {
        if (isDirective(a[0], "copy")) {
            copyValue = a[1];
            directives = true;
        } else if (isDirective(a[0], "remove")) {
            remove = true;
            directives = true;
        }
    }

    cXML* target = &m_document;
    if (parent != nullptr) {
        sSibling& sibling = m_siblingStack.back();
        // A run of same-named siblings is counted: the third <item> in a row has count 3 and, in a
        // merged parent, matches the existing item at index 2.
        const bool run = sibling.name == name;
        if (run) {
            ++sibling.count;
        } else {
            sibling.name = name;
            sibling.count = 1;
        }
        target = nullptr;
        if (parent->m_merged) {
            cXML* match = parent->childOfName(name, static_cast<size_t>(sibling.count - 1));
            // remove drops every child of that name, but only when one matched.
            if (match != nullptr && remove)
                parent->removeChildren(name);
            if (remove) {
                // A removed element does not move the index for the next sibling of that name, and
                // its content is skipped.
                --sibling.count;
                skipElement();
                return;
            }
            target = match;
        }
        if (target == nullptr) {
            // Matching and removal may change a merged parent's children: no
            // position is kept over them.
            target = parent->m_merged
                         ? parent->m_children.emplace(sibling.name, std::make_unique<cXML>())
                               ->second.get()
                         : addChild(*parent, name);
        }
    }

    // The copy comes first, so this element's own attributes override copied ones.
    if (copyValue != nullptr)
        applyCopy(*target, copyValue);
    for (const char** a = attributes; *a != nullptr; a += 2) {
        if (directives && (isDirective(a[0], "copy") || isDirective(a[0], "remove")))
            continue;
        // A copied node has its inherited value replaced.
        std::u16string& value = target->m_attributes[a[0]];
        // operator[] returns any value already there, so it is emptied before appending.
        value.clear();
        appendUtf8AsUtf16(value, a[1], std::strlen(a[1]));
    }
    pushLevel(target);
}

void cXMLParser::endElement()
{
    if (!m_nodeStack.empty())
        m_nodeStack.pop_back();
    if (!m_siblingStack.empty()) {
        // Drops the names tracked for the children of the element that just closed.
        m_lastAdded.resize(m_siblingStack.back().lastAddedBegin);
        m_siblingStack.pop_back();
    }
}

void cXMLParser::characterData(const char* text, size_t length)
{
    // Text goes to the innermost open element and is ignored inside a skipped one.
    cXML* target = m_nodeStack.empty() ? &m_document : m_nodeStack.back();
    if (target != nullptr)
        appendUtf8AsUtf16(target->m_value, text, length);
}

void cXMLParser::applyCopy(cXML& target, const std::string& copyValue)
{
    const cXML* source = resolveCopySource(copyValue);
    // A copy from the element itself is ignored.
    if (source == nullptr || source == &target)
        return;
    size_t count = 0;
    size_t height = 0;
    // The room left is the budget for the whole parse; count leaves out the source node itself.
    if (!measureSubtree(*source, kMaxCopiedNodes - m_copiedNodes, count, height, 0)) {
        xmlDiagnostic("(EE) XML copy \"" + copyValue + "\" refused: copies would make more than " +
                      std::to_string(kMaxCopiedNodes) + " elements");
        return;
    }
    // The target's depth plus the copied height must stay under kMaxDepth.
    if (m_nodeStack.size() + height >= kMaxDepth) {
        xmlDiagnostic("(EE) XML copy \"" + copyValue +
                      "\" refused: elements would nest deeper than " + std::to_string(kMaxDepth));
        return;
    }
    target.copyFrom(*source);
    // Counted only once the copy is made.
    m_copiedNodes += count;
}

// Copies are common in layouts (every button of a screen may take over one
// template), so the path is walked in place, one segment at a time.
cXML* cXMLParser::resolveCopySource(const std::string& copyValue)
{
    cXML* node = &m_document;
    std::string_view path = copyValue;
    // Before "|" is another document's name; without it the path is looked up among the elements
    // of this document parsed so far.
    const size_t bar = path.find('|');
    if (bar != std::string_view::npos) {
        node = fetchDocument(copyValue.substr(0, bar));
        path.remove_prefix(bar + 1);
    }
    std::string segment;
    size_t begin = 0;
    while (node != nullptr && begin < path.size()) {
        // Both separators are accepted, empty segments are skipped, and each step takes the first
        // child of that name.
        const size_t end = std::min(path.find_first_of("/\\", begin), path.size());
        if (end > begin) {
            segment.assign(path.substr(begin, end - begin));
            node = node->childOfName(segment, 0);
        }
        begin = end + 1;
    }
    if (node == nullptr) {
        // On failure every segment of the path is logged, not only the one that failed.
        for (const std::string& name : splitCopyPath(std::string(path)))
            xmlDiagnostic("Invalid copy_path: " + name);
    }
    return node;
}

cXML* cXMLParser::fetchDocument(const std::string& file)
{
    const std::string key = documentKey(file);
    const std::vector<std::string>& reading = documentsBeingRead();
    // A document still being read up the chain would copy from a half-built tree.
    if (std::find(reading.begin(), reading.end(), key) != reading.end()) {
        xmlDiagnostic("(EE) XML copy from " + file +
                      " refused: that document is still being read (a copy cycle)");
        return nullptr;
    }
    if (reading.size() >= kMaxDocumentNesting) {
        xmlDiagnostic("(EE) XML copy from " + file + " refused: documents copy from each other " +
                      "more than " + std::to_string(kMaxDocumentNesting) + " levels deep");
        return nullptr;
    }
    const cXML::tDocumentResolver& resolver = cXML::documentResolver();
    if (!resolver) {
        xmlDiagnostic("(WW) XML copy from " + file + " skipped: no document resolver is set");
        return nullptr;
    }
    // Marks the file as being read while the resolver parses it, so a copy back into it is
    // refused.
    const cReadScope scope(file);
    try {
        // Exceptions are caught here so they cannot unwind through Expat's C frames.
        return resolver(file);
    } catch (...) {
        xmlDiagnostic("(EE) XML copy from " + file + " failed: " + describeCurrentException());
        return nullptr;
    }
}

} // namespace Engine
