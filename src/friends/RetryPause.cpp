// The pause before asking again; see RetryPause.h.
#include "friends/RetryPause.h"

#include <algorithm>

// With the defaults, successive failures wait 30, 60, 120, 240 and then 240 s again, since the
// current pause is used before it is doubled.
void cRetryPause::onFailure()
{
    m_left = m_nextPause;
    m_nextPause = std::min(m_nextPause * 2.0f, kLongestSeconds);
    m_waiting = true;
}

void cRetryPause::onSuccess()
{
    m_nextPause = kFirstSeconds;
    m_waiting = false;
    m_left = 0.0f;
}

bool cRetryPause::update(float dt)
{
    if (!m_waiting)
        return false;
    // Time left below zero is not carried over; the next failure sets the wait afresh.
    if (dt > 0.0f)
        m_left -= dt;
    if (m_left > 0.0f)
        return false;
    m_waiting = false;
    return true;
}
