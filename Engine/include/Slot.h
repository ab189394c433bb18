// A slot: one typed callback that a signal owns and calls. cSlot binds an
// owner object and one of its member functions; two slots are equal when they
// bind the same owner and the same member function, which is how a signal
// refuses a second connection and finds the one to disconnect.
#pragma once

namespace Engine
{

template <typename... Args> class iSlot
{
  public:
    virtual ~iSlot() = default;
    virtual void invoke(Args... args) = 0;
    virtual bool equals(const iSlot& other) const = 0;
};

template <typename Owner, typename... Args> class cSlot final : public iSlot<Args...>
{
  public:
    using tMethod = void (Owner::*)(Args...);

    cSlot(Owner* owner, tMethod method) : m_owner(owner), m_method(method) {}

    void invoke(Args... args) override { (m_owner->*m_method)(args...); }
    bool equals(const iSlot<Args...>& other) const override
    {
        const auto* same = dynamic_cast<const cSlot*>(&other);
        return same != nullptr && same->m_owner == m_owner && same->m_method == m_method;
    }

    Owner* owner() const { return m_owner; }

  private:
    Owner* m_owner;
    tMethod m_method;
};

} // namespace Engine
