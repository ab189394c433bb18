// The resource base: the name, the holder count, and leaving the caches when
// the resource goes.
#include "resource/Resource.h"

#include "interfaces/IResourceManager.h"

namespace Engine
{

cResource::cResource(const std::string& name) : m_name(name) {}

cResource::~cResource()
{
    if (iResourceManager* manager = iResourceManager::instance(); manager != nullptr)
        manager->onResourceDeleted(this);
}

iResource* cResource::addRef()
{
    ++m_refCount;
    return this;
}

bool cResource::release()
{
    --m_refCount;
    return m_refCount < 1;
}

} // namespace Engine
