// The requests a client handed to its transport, owned until their completion
// takes them out. An entry with its "refused" flag set was never taken by the
// transport; its owner completes it (as failed) at the next update.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

template <typename T> class cPendingRequests
{
  public:
    T* add(std::unique_ptr<T> entry)
    {
        m_entries.push_back(std::move(entry));
        return m_entries.back().get();
    }

    // The entry, taken out of the list; null when it is no longer pending.
    std::unique_ptr<T> take(const T* entry)
    {
        const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                        [entry](const auto& held) { return held.get() == entry; });
        if (found == m_entries.end())
            return nullptr;
        std::unique_ptr<T> taken = std::move(*found);
        m_entries.erase(found);
        return taken;
    }

    // Calls complete with every refused entry; complete takes it out. Entries
    // added meanwhile wait for the next call.
    template <typename F> void completeRefused(F complete)
    {
        std::vector<T*> refused;
        for (const std::unique_ptr<T>& entry : m_entries) {
            if (entry->refused)
                refused.push_back(entry.get());
        }
        for (T* entry : refused)
            complete(entry);
    }

    bool empty() const { return m_entries.empty(); }
    void clear() { m_entries.clear(); }

  private:
    std::vector<std::unique_ptr<T>> m_entries;
};
