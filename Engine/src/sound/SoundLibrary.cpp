#include "sound/SoundLibrary.h"

#include <algorithm>

namespace Engine
{

namespace
{

std::string lowerCase(std::string text)
{
    // Byte-wise and ASCII only, so UTF-8 names keep their other bytes.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return text;
}

iSoundLibrary* g_library = nullptr;

} // namespace

cSoundCache::~cSoundCache()
{
    for (auto& entry : m_resources)
        delete entry.second;
}

cSoundResource* cSoundCache::getSound(const std::string& name)
{
    std::string key = lowerCase(name);
    auto found = m_resources.find(key);
    if (found != m_resources.end()) {
        found->second->addRef();
        return found->second;
    }
    // Loaded by the name as given: file names on disk keep their case.
    auto* resource = new cSoundResource(name);
    m_resources.emplace(key, resource);
    return resource;
}

void cSoundCache::releaseSound(cSoundResource* resource)
{
    if (resource == nullptr)
        return;
    auto found = m_resources.find(lowerCase(resource->getName()));
    if (found == m_resources.end() || found->second != resource)
        return;
    if (resource->release()) {
        m_resources.erase(found);
        delete resource;
    }
}

iSoundLibrary& soundLibrary()
{
    static cSoundCache builtIn;
    return g_library != nullptr ? *g_library : builtIn;
}

void setSoundLibrary(iSoundLibrary* library)
{
    g_library = library;
}

} // namespace Engine
