// The engine's signal: an ordered set of owned slots (Slot.h) that emit calls
// one after the other. The order is the order of connection. A slot equal to
// one already connected is not added again.
//
// Emitting walks a copy of the set taken before the first call, so a slot may
// connect or disconnect slots, itself included, while it runs: a slot
// connected during an emission is first called by the next one, and a slot
// disconnected during an emission is not called by it any more. A disconnected
// slot object lives on until the emission that still holds it ends, so the
// call that disconnects itself returns into a live object. Even deleting the
// signal from inside a slot is safe; the emission then calls no further slot.
#pragma once

#include "Slot.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace Engine
{

template <typename... Args> class cSignal
{
  public:
    cSignal() = default;
    ~cSignal() { disconnectAll(); }
    // A signal names its listeners by address: a copy would call them twice.
    cSignal(const cSignal&) = delete;
    cSignal& operator=(const cSignal&) = delete;

    // True when a new slot was added; false when an equal one is connected.
    template <typename Owner> bool connect(Owner* owner, void (Owner::*method)(Args...))
    {
        const cSlot<Owner, Args...> probe(owner, method);
        if (find(probe) != m_connections.end())
            return false;
        auto connection = std::make_shared<sConnection>();
        connection->slot = std::make_unique<cSlot<Owner, Args...>>(owner, method);
        m_connections.push_back(std::move(connection));
        return true;
    }

    // True when an equal slot was connected; it is removed and deleted.
    template <typename Owner> bool disconnect(Owner* owner, void (Owner::*method)(Args...))
    {
        const cSlot<Owner, Args...> probe(owner, method);
        const auto found = find(probe);
        if (found == m_connections.end())
            return false;
        (*found)->connected = false;
        m_connections.erase(found);
        return true;
    }

    template <typename Owner> bool isConnected(Owner* owner, void (Owner::*method)(Args...)) const
    {
        const cSlot<Owner, Args...> probe(owner, method);
        return find(probe) != m_connections.end();
    }

    void disconnectAll()
    {
        for (const auto& connection : m_connections)
            connection->connected = false;
        m_connections.clear();
    }

    void emit(Args... args)
    {
        const std::vector<std::shared_ptr<sConnection>> snapshot = m_connections;
        for (const auto& connection : snapshot) {
            if (connection->connected)
                connection->slot->invoke(args...);
        }
    }

    size_t size() const { return m_connections.size(); }

  private:
    struct sConnection {
        std::unique_ptr<iSlot<Args...>> slot;
        bool connected = true;
    };
    using tConnections = std::vector<std::shared_ptr<sConnection>>;

    typename tConnections::const_iterator find(const iSlot<Args...>& probe) const
    {
        return std::find_if(
            m_connections.begin(), m_connections.end(),
            [&probe](const auto& connection) { return connection->slot->equals(probe); });
    }

    tConnections m_connections;
};

} // namespace Engine
