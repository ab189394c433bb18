// The texture atlases and the texture list: read once when the resource manager
// is made, then asked which file, rectangle and font file a texture name stands
// for at the current display scale, and which atlas a sprite name lies in.
#include "resource/ResourceManager.h"

#include "Conversions.h"
#include "Platform.h"
#include "TextConversions.h"
#include "file/FileManager.h"
#include "file/FilePaths.h"
#include "interfaces/IFileManager.h"
#include "net/UrlEncoding.h"

#include <algorithm>

namespace Engine
{

namespace
{

// A display scale above this picks the second set of names (texture2, rect2, font2). A scale of
// exactly 1.9, or no scale function at all, keeps the first set.
constexpr float kHighScale = 1.9f;

// Names in the atlas files may be written with capitals and backslashes; the
// cache knows them folded, with "/".
std::string contentName(std::u16string text)
{
    // Backslashes are swapped while the text is still UTF-16, and only then is it converted and
    // case-folded, so "Atlas\\A.png" and "atlas/a.png" give the same key.
    std::replace(text.begin(), text.end(), u'\\', u'/');
    return foldCase(wideToUtf8(text));
}

// readAtlas takes an empty result to mean the atlas has no map document, so that atlas gets a name
// but no sprites.
std::string childText(const cXML& node, const std::string& name)
{
    std::u16string text;
    node.getWString(name, text);
    return wideToUtf8(text);
}

// The first whitespace-delimited word of an attribute, empty when there is none.
std::string firstWord(const cXML& node, const char* attribute)
{
    std::string word;
    fromWString(word, node.getAttribute(attribute));
    return word;
}

template <typename Visit> void forEachChild(const cXML& node, Visit visit)
{
    // The iterator moves in step with the index, and the child count, not an end iterator, bounds
    // the walk.
    auto it = node.childrenBegin();
    for (unsigned i = 0; i < node.getChildCount(); ++i, ++it)
        visit(*it->second);
}

} // namespace

bool cResourceManager::contentExists(const std::string& name) const
{
    const iFileManager* files = iFileManager::instance();
    return files != nullptr && files->exists(name);
}

bool cResourceManager::isHighScale() const
{
    // m_scale is a callable. When it is empty this returns false without calling it, so only the
    // first set of names is ever chosen.
    return m_scale && m_scale() > kHighScale;
}

void cResourceManager::readAtlases()
{
    // Without this file, m_atlas_names and m_sprites stay empty, so isInAtlas is false for every
    // name and followSprites returns at once.
    if (!contentExists("atlases.xml"))
        return;
    // getXML adds a holder to the cached document, and the release at the end gives that holder
    // back.
    cXML* list = getXML("atlases.xml");
    forEachChild(*list, [this](const cXML& atlas) { readAtlas(atlas); });
    // The tables hold what the documents said; the cache may let them go.
    list->release();
}

void cResourceManager::readAtlas(const cXML& atlas)
{
    std::u16string path;
    atlas.getWString("Path", path);
    // The name is stored even when the atlas has no map. That keeps each atlas's index equal to
    // its position in the file, which sSpriteInfo::atlasIndex and followSprites rely on.
    m_atlas_names.push_back(contentName(path));
    const auto index = static_cast<int32_t>(m_atlas_names.size() - 1);

    const std::string mapPath = childText(atlas, "Map");
    if (mapPath.empty())
        return;
    cXML* map = getXML(mapPath);
    // A sprite without a position or size takes those of the sprite before it in
    // the same atlas.
    cVector2 pos;
    cVector2 size;
    forEachChild(*map, [&](const cXML& sprite) {
        std::u16string name;
        sprite.getWString("Name", name);
        sprite.getVector2("Pos", pos);
        sprite.getVector2("Size", size);
        m_sprites.emplace(contentName(name), sSpriteInfo{index, pos, size});
    });
    map->release();
}

void cResourceManager::readTextureList()
{
    if (!contentExists("textures.xml")) {
        debugPrintString("textures.xml not found!");
        return;
    }
    cXML* list = getXML("textures.xml");
    forEachChild(*list, [this](const cXML& entry) {
        // operator[] makes the entry or reuses it, and the reset clears it. A name listed twice
        // keeps only its last line, with no fields left over from the first.
        sTextureInfo& info = m_textureInfos[foldCase(wideToUtf8(entry.getAttribute("name")))];
        info = sTextureInfo{};
        // Texture names are folded so that they match cache keys; font file names are kept exactly
        // as written.
        info.texture1 = foldCase(firstWord(entry, "texture1"));
        info.texture2 = foldCase(firstWord(entry, "texture2"));
        fromWString(info.rect1, entry.getAttribute("rect1"));
        fromWString(info.rect2, entry.getAttribute("rect2"));
        info.font1 = firstWord(entry, "font1");
        info.font2 = firstWord(entry, "font2");
    });
    list->release();
}

const sTextureInfo* cResourceManager::findTextureInfo(const std::string& name) const
{
    // Layouts name their pictures in lower case already: those need no copy.
    const bool folded =
        std::none_of(name.begin(), name.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    const auto found =
        folded ? m_textureInfos.find(name) : m_textureInfos.find(normaliseResourceName(name));
    // The pointer points into m_textureInfos and stays valid only until that table changes, for
    // example through deleteAll.
    return found == m_textureInfos.end() ? nullptr : &found->second;
}

void cResourceManager::resolveTextureName(std::string& name) const
{
    const sTextureInfo* info = findTextureInfo(name);
    if (info == nullptr)
        return;
    // For example, at scale 2.0 an entry with texture2 "big.png" gives "big.png". At high scale
    // with an empty texture2, it falls back to texture1. If both are empty, or the name is
    // unknown, the name is left unchanged.
    if (isHighScale() && !info->texture2.empty())
        name = info->texture2;
    else if (!info->texture1.empty())
        name = info->texture1;
}

void cResourceManager::getTextureRect(const std::string& name, cRect& rect) const
{
    const sTextureInfo* info = findTextureInfo(name);
    if (info == nullptr)
        return;
    // The rectangle follows the texture choice, not whether a rectangle was given, so rect2 is
    // used only when texture2 is set. Otherwise rect is left as the caller passed it.
    if (isHighScale() && !info->texture2.empty())
        rect = info->rect2;
    else if (!info->texture1.empty())
        rect = info->rect1;
}

void cResourceManager::getFontFile(const std::string& name, std::string& fontFile) const
{
    const sTextureInfo* info = findTextureInfo(name);
    if (info == nullptr)
        return;
    // Unlike the texture and rectangle, the font choice looks only at the font fields, so font2
    // can apply even when texture2 is empty.
    if (isHighScale() && !info->font2.empty())
        fontFile = info->font2;
    else if (!info->font1.empty())
        fontFile = info->font1;
}

bool cResourceManager::isAtlasFile(const std::string& name) const
{
    // The match is exact, so the caller must pass the folded form with "/" that contentName
    // stored.
    return std::find(m_atlas_names.begin(), m_atlas_names.end(), name) != m_atlas_names.end();
}

bool cResourceManager::isInAtlas(const std::string& name) const
{
    return m_sprites.count(normaliseResourceName(name)) != 0;
}

bool cResourceManager::isInAtlasRes(const iResource* resource) const
{
    return resource != nullptr && isInAtlas(resource->getName());
}

const sSpriteInfo& cResourceManager::getSpriteInfo(const std::string& name) const
{
    // An unknown name gets a shared default that lives as long as the program, plus a log line, so
    // callers always get a valid reference.
    static const sSpriteInfo none;
    const auto found = m_sprites.find(normaliseResourceName(name));
    if (found != m_sprites.end())
        return found->second;
    debugPrintString("(EE) RES_MGR: " + nameForLog(name) + " is not a sprite name");
    return none;
}

bool cResourceManager::hasTextureInfo(const std::string& name) const
{
    // The lookup is exact, with no normalisation, unlike findTextureInfo, so an uppercase name is
    // not found here.
    return m_textureInfos.count(name) != 0;
}

bool cResourceManager::followSprites(std::string& name, bool& viaAtlas) const
{
    // A sprite's name leads to its atlas file, which goes through the texture list and may itself
    // be a sprite name. passed records each name visited: a repeat means a cycle, and the method
    // returns false with name set to the repeated name. viaAtlas becomes true after the first step
    // and is never reset here.
    std::set<std::string> passed;
    for (;;) {
        const auto sprite = m_sprites.find(name);
        if (sprite == m_sprites.end())
            return true;
        if (!passed.insert(name).second)
            return false;
        viaAtlas = true;
        // atlasIndex comes from readAtlas as a position in m_atlas_names, so it indexes this
        // vector directly.
        name = normaliseResourceName(m_atlas_names[static_cast<size_t>(sprite->second.atlasIndex)]);
        resolveTextureName(name);
    }
}

std::set<std::string> cResourceManager::collectTextureFiles(const std::set<std::string>& names)
{
    std::set<std::string> files;
    for (const std::string& given : names) {
        std::string name = normaliseResourceName(given);
        resolveTextureName(name);
        bool viaAtlas = false;
        if (!followSprites(name, viaAtlas)) {
            debugPrintString("(EE) RES_MGR: sprite names lead back to " + nameForLog(name));
            continue;
        }
        // Only names whose extension maps to a texture type are kept. URLs and other kinds are
        // dropped with a log line instead of being returned as files.
        const bool picture =
            typeFromExtension(cFileManager::getExtension(name)) == RESOURCE_TEXTURE;
        if (isUrl(name) || !picture) {
            debugPrintString("wrong texture");
            continue;
        }
        files.insert(name);
    }
    return files;
}

} // namespace Engine
