// Several attributes of one node read in a single pass over its attributes.
// A loader that asks for a dozen names of which the node holds a few pays one
// walk instead of a lookup per name. The names are given once, as a table the
// caller indexes with its own constants; an absent attribute reads as empty.
#pragma once

#include "xml/IXML.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace Engine
{

template <size_t N> class cXMLAttributeSlots
{
  public:
    cXMLAttributeSlots(const iXML& node, const std::array<std::string_view, N>& names)
    {
        for (const auto& [key, value] : node.getAttributes()) {
            for (size_t i = 0; i < N; ++i) {
                if (key.size() == names[i].size() && key == names[i]) {
                    m_values[i] = &value;
                    break;
                }
            }
        }
    }

    const std::u16string& operator[](size_t index) const
    {
        static const std::u16string absent;
        return m_values[index] != nullptr ? *m_values[index] : absent;
    }

  private:
    std::array<const std::u16string*, N> m_values{};
};

} // namespace Engine
