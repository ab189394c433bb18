// A registry of listeners (or handlers, or callbacks) that keeps them in the
// order they registered in. Registries ordered by address called their
// listeners in an order that changed between builds and runs, so one build
// could play a scripted run differently from another.
//
// A value equal to one already registered (by the Same predicate) is not added
// again. Walking is safe against changes made by the listeners it calls: the
// walk runs over a copy of the entries taken before the first call and skips
// every entry that has left meanwhile, including one that left and registered
// again (that registration is first called by the next walk, like any value
// that registers during a walk).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace Engine
{

template <typename T, typename Same = std::equal_to<T>> class cRegistrationList
{
  public:
    struct sEntry {
        T value;
        // Tells a registration from a later one of an equal value.
        uint64_t serial = 0;
    };
    using tEntries = std::vector<sEntry>;

    // True when the value was appended; false when an equal one is registered.
    bool add(const T& value)
    {
        if (locate(value) != m_entries.end())
            return false;
        m_entries.push_back({value, ++m_lastSerial});
        return true;
    }

    // True when an equal value was registered; it is removed.
    bool remove(const T& value)
    {
        const auto found = locate(value);
        if (found == m_entries.end())
            return false;
        m_entries.erase(found);
        return true;
    }

    void clear() { m_entries.clear(); }

    bool contains(const T& value) const { return locate(value) != m_entries.end(); }

    // The registered value equal to the probe, or null.
    const T* find(const T& probe) const
    {
        const auto found = locate(probe);
        return found != m_entries.end() ? &found->value : nullptr;
    }

    // True while the registration that made this entry lasts.
    bool holds(const sEntry& entry) const
    {
        return std::any_of(m_entries.begin(), m_entries.end(),
                           [&entry](const sEntry& held) { return held.serial == entry.serial; });
    }

    // The entries in registration order.
    const tEntries& entries() const { return m_entries; }
    // A copy to walk while the list may change; check each entry with holds.
    tEntries snapshot() const { return m_entries; }

    // Calls call(value) for every value registered when the walk starts and
    // still registered when its turn comes, in registration order. The list
    // must outlive the walk; a caller whose listeners may delete the list walks
    // a snapshot itself.
    template <typename Call> void forEach(Call&& call) const
    {
        if (m_entries.empty())
            return;
        const tEntries walked = m_entries;
        for (const sEntry& entry : walked) {
            if (holds(entry))
                call(entry.value);
        }
    }

    size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }

  private:
    typename tEntries::const_iterator locate(const T& value) const
    {
        return std::find_if(m_entries.begin(), m_entries.end(),
                            [&value](const sEntry& held) { return Same()(held.value, value); });
    }
    typename tEntries::iterator locate(const T& value)
    {
        return std::find_if(m_entries.begin(), m_entries.end(),
                            [&value](const sEntry& held) { return Same()(held.value, value); });
    }

    tEntries m_entries;
    uint64_t m_lastSerial = 0;
};

} // namespace Engine
