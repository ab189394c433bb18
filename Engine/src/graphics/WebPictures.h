// What the game remembers of web pictures for the rest of the run: the
// pictures fetched, by address, already scaled to the size they are drawn at,
// and the addresses whose reply was refused (too large, no picture, damaged).
// A web texture made again for an address (the rows of a list rebuilt) takes
// its picture from here, or knows it is refused, without a second download.
// Both are bounded: the oldest pictures are forgotten beyond a total size, and
// refused addresses beyond a count.
#pragma once

#include "Singleton.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Engine
{

class cWebPictures : public cSingleton<cWebPictures>
{
  public:
    // The pictures kept together may take this many bytes.
    static constexpr size_t kMaxPictureBytes = 16u * 1024u * 1024u;
    // At most this many refused addresses are remembered.
    static constexpr size_t kMaxRefused = 1024;

    using tPicture = std::shared_ptr<const std::vector<uint8_t>>;

    // The picture kept for the address; null when there is none.
    tPicture find(const std::string& url) const;
    // Keeps the picture for the address (replacing one kept before).
    void keep(const std::string& url, tPicture picture);
    bool isRefused(const std::string& url) const;
    void refuse(const std::string& url);

    size_t pictureBytes() const { return m_bytes; }

  private:
    void forget(const std::string& url);

    std::map<std::string, tPicture> m_pictures;
    // Addresses of the kept pictures, oldest first.
    std::deque<std::string> m_order;
    size_t m_bytes = 0;
    std::set<std::string> m_refused;
    std::deque<std::string> m_refusedOrder;
};

} // namespace Engine
