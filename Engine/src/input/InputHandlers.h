// A handler registry of the input service: an ordered set of (callback,
// instance) pairs. Adding a pair twice keeps one; removal needs the exact
// pair; the handlers run in the order of the pairs, callback address first.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

namespace Engine
{

template <typename Callback> struct sInputHandler {
    Callback m_callback = nullptr;
    void* m_instance = nullptr;

    bool operator<(const sInputHandler& other) const
    {
        const auto a = reinterpret_cast<uintptr_t>(m_callback);
        const auto b = reinterpret_cast<uintptr_t>(other.m_callback);
        if (a != b)
            return a < b;
        return reinterpret_cast<uintptr_t>(m_instance) <
               reinterpret_cast<uintptr_t>(other.m_instance);
    }
};

template <typename Callback> class cInputHandlers
{
  public:
    using tHandler = sInputHandler<Callback>;

    void add(Callback callback, void* instance)
    {
        if (callback != nullptr)
            m_handlers.insert(tHandler{callback, instance});
    }
    void remove(Callback callback, void* instance)
    {
        m_handlers.erase(tHandler{callback, instance});
    }
    void clear() { m_handlers.clear(); }
    bool empty() const { return m_handlers.empty(); }
    bool contains(const tHandler& handler) const { return m_handlers.count(handler) != 0; }

    // A copy to call from: handlers may add or remove handlers while they run.
    std::vector<tHandler> snapshot() const { return {m_handlers.begin(), m_handlers.end()}; }
    template <typename Out> void appendTo(Out& out) const
    {
        out.insert(out.end(), m_handlers.begin(), m_handlers.end());
    }

  private:
    std::set<tHandler> m_handlers;
};

} // namespace Engine
