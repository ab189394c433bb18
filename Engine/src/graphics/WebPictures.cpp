// The web pictures remembered for the run (see WebPictures.h).
#include "graphics/WebPictures.h"

#include <algorithm>

namespace Engine
{

// Returns the shared handle itself, so the caller and this store hold the same bytes; an unknown
// address gives null.
cWebPictures::tPicture cWebPictures::find(const std::string& url) const
{
    const auto found = m_pictures.find(url);
    return found != m_pictures.end() ? found->second : nullptr;
}

void cWebPictures::keep(const std::string& url, tPicture picture)
{
    // A picture larger than the whole budget is never kept, so it cannot push every other picture
    // out.
    if (!picture || picture->size() > kMaxPictureBytes)
        return;
    // Forgetting first counts a replaced picture's bytes once and moves its address to the newest
    // end of the order.
    forget(url);
    m_bytes += picture->size();
    m_pictures.emplace(url, std::move(picture));
    m_order.push_back(url);
    // Oldest first until the total fits; with 15 MiB kept and a 2 MiB picture added, the oldest go
    // until at most 16 MiB remain.
    while (m_bytes > kMaxPictureBytes && !m_order.empty())
        forget(m_order.front());
}

bool cWebPictures::isRefused(const std::string& url) const
{
    return m_refused.count(url) != 0;
}

void cWebPictures::refuse(const std::string& url)
{
    forget(url);
    // A repeated refusal keeps its old place, so the earliest refusal is still the first dropped.
    if (!m_refused.insert(url).second)
        return;
    m_refusedOrder.push_back(url);
    if (m_refusedOrder.size() > kMaxRefused) {
        m_refused.erase(m_refusedOrder.front());
        m_refusedOrder.pop_front();
    }
}

void cWebPictures::forget(const std::string& url)
{
    const auto found = m_pictures.find(url);
    if (found == m_pictures.end())
        return;
    m_bytes -= found->second->size();
    m_pictures.erase(found);
    // An address is in m_order exactly when it is in m_pictures, so this find always hits.
    m_order.erase(std::find(m_order.begin(), m_order.end(), url));
}

} // namespace Engine
