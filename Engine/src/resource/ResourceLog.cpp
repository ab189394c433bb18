// The resource log: every cached resource with its kind, as a small UTF-16 XML
// document, so that a later run can load in advance what an earlier run used.
#include "resource/ResourceManager.h"

#include "Conversions.h"
#include "Platform.h"
#include "TextConversions.h"
#include "xml/XMLFileIO.h"
#include "xml/XMLText.h"

namespace Engine
{

namespace
{

void appendUtf16le(std::string& out, const std::u16string& text)
{
    for (const char16_t unit : text) {
        out.push_back(static_cast<char>(unit & 0xFF));
        out.push_back(static_cast<char>(unit >> 8));
    }
}

} // namespace

// Names are escaped, so that a name holding a quote, "<" or "&" still gives a
// readable log; the reader's attribute decoding gives the name back unchanged.
void cResourceManager::writeResourceLog(const std::string& path)
{
    std::u16string text = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<ResourceLog>\n";
    for (const auto& [name, resource] : m_resources) {
        text += u"<Tag Path=\"" + utf8ToWide(escapeXml(name)) + u"\" Type=\"" +
                intToWide(static_cast<int32_t>(resource->getType())) + u"\" />\n";
    }
    text += u"</ResourceLog>";
    std::string bytes;
    bytes.reserve(text.size() * 2);
    appendUtf16le(bytes, text);
    if (!xmlWriteFile(path, bytes))
        debugPrintString("(EE) RES_MGR: the resource log " + path + " was not written");
}

void cResourceManager::preloadFromLog(const cXML& node, unsigned first, unsigned end)
{
    // Past the last child every further index is past it too.
    for (unsigned i = first; i < end; ++i) {
        cXML* entry = nullptr;
        if (!node.getChildAt(i, entry))
            break;
        const std::string path = wideToUtf8(entry->getAttribute("Path"));
        int type = -1;
        fromWString(type, entry->getAttribute("Type"));
        switch (type) {
        case RESOURCE_TEXTURE:
        case RESOURCE_FONT:
        case RESOURCE_SHADER:
        case RESOURCE_SOUND:
        case RESOURCE_MESH:
        case RESOURCE_ANIMATION:
            // The cache keeps what this call made, with no holder, until it is
            // purged or someone takes it.
            getResource(static_cast<eResourceType>(type), path)->release();
            break;
        case RESOURCE_XML:
            getXML(path);
            break;
        default:
            break;
        }
    }
}

} // namespace Engine
