// Refuses a second copy of the program. The first instance listens on an
// abstract UNIX socket named after the window-class name; a second one connects,
// sends "raise" and leaves. The listener is polled once per frame.
#pragma once

#include <string>
#include <vector>

namespace Engine::platform
{

class cSingleInstance
{
  public:
    // Returns false when another instance holds the name; in that case the
    // raise request has already been sent to it.
    bool acquire(const std::string& className);
    // Polls the listening socket; true once per received raise request.
    bool pollRaiseRequest();
    void release();
    ~cSingleInstance() { release(); }

  private:
    int m_listenFd = -1;
    // Accepted connections whose request has not arrived yet; polled, never waited for.
    std::vector<int> m_clients;
};

} // namespace Engine::platform
