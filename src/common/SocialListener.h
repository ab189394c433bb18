// Typed broadcast events: every object that wants to hear one kind of event
// derives from iSocialListener<T>, which enters the kind's listener set when
// it is constructed and leaves it when destroyed; cEventTemplate<T>::send
// hands an event to every listener of the set, in ascending address order.
//
// A listener may be destroyed by another listener's handler while an event
// is being sent; such a listener is skipped for the rest of that send.
#pragma once

#include "Platform.h"

#include <set>
#include <vector>

namespace Social
{

template <typename T> class iSocialListener
{
  public:
    iSocialListener() { listeners().insert(this); }
    iSocialListener(const iSocialListener&) : iSocialListener() {}
    iSocialListener& operator=(const iSocialListener&) { return *this; }
    virtual ~iSocialListener()
    {
        if (listeners().erase(this) == 0)
            Engine::debugPrint("listner not listen");
    }

    virtual void onEvent(const T& event) = 0;

    static std::set<iSocialListener*>& listeners()
    {
        static std::set<iSocialListener*> set;
        return set;
    }
};

template <typename T> class cEventTemplate
{
  public:
    virtual ~cEventTemplate() = default;

    void send() const
    {
        auto& set = iSocialListener<T>::listeners();
        const std::vector<iSocialListener<T>*> snapshot(set.begin(), set.end());
        for (iSocialListener<T>* listener : snapshot)
            if (set.contains(listener))
                listener->onEvent(static_cast<const T&>(*this));
    }
};

} // namespace Social
