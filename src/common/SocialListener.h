// Typed broadcast events: every object that wants to hear one kind of event
// derives from iSocialListener<T>, which enters the kind's listener list when
// it is constructed and leaves it when destroyed; cEventTemplate<T>::send
// hands an event to every listener of the list, in the order they registered
// (never by address, which differs between builds and runs).
//
// A listener may be destroyed by another listener's handler while an event
// is being sent; such a listener is skipped for the rest of that send, and so
// is one constructed meanwhile, even at the same address.
#pragma once

#include "Platform.h"
#include "RegistrationList.h"

namespace Social
{

template <typename T> class iSocialListener
{
  public:
    using tListeners = Engine::cRegistrationList<iSocialListener*>;

    iSocialListener() { listeners().add(this); }
    iSocialListener(const iSocialListener&) : iSocialListener() {}
    iSocialListener& operator=(const iSocialListener&) { return *this; }
    virtual ~iSocialListener()
    {
        if (!listeners().remove(this))
            Engine::debugPrint("listner not listen");
    }

    virtual void onEvent(const T& event) = 0;

    static tListeners& listeners()
    {
        static tListeners list;
        return list;
    }
};

template <typename T> class cEventTemplate
{
  public:
    virtual ~cEventTemplate() = default;

    void send() const
    {
        iSocialListener<T>::listeners().forEach([this](iSocialListener<T>* listener) {
            listener->onEvent(static_cast<const T&>(*this));
        });
    }
};

} // namespace Social
