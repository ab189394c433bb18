// A handler registry of the input service: (callback, instance) pairs kept in
// the order they were added. Adding a pair twice keeps one; removal needs the
// exact pair; the handlers run in registration order, never in the order of
// the callbacks' addresses, which differs between builds.
#pragma once

#include "RegistrationList.h"

#include <vector>

namespace Engine
{

template <typename Callback> struct sInputHandler {
    Callback m_callback = nullptr;
    void* m_instance = nullptr;

    bool operator==(const sInputHandler& other) const = default;
};

template <typename Callback> class cInputHandlers
{
  public:
    using tHandler = sInputHandler<Callback>;

    void add(Callback callback, void* instance)
    {
        if (callback != nullptr)
            m_handlers.add(tHandler{callback, instance});
    }
    void remove(Callback callback, void* instance)
    {
        m_handlers.remove(tHandler{callback, instance});
    }
    void clear() { m_handlers.clear(); }
    bool empty() const { return m_handlers.empty(); }
    bool contains(const tHandler& handler) const { return m_handlers.contains(handler); }

    // A copy to call from: handlers may add or remove handlers while they run.
    std::vector<tHandler> snapshot() const
    {
        std::vector<tHandler> handlers;
        appendTo(handlers);
        return handlers;
    }
    template <typename Out> void appendTo(Out& out) const
    {
        for (const auto& entry : m_handlers.entries())
            out.push_back(entry.value);
    }

  private:
    cRegistrationList<tHandler> m_handlers;
};

} // namespace Engine
