// The HTTP transport the frame step pumps once per frame. The transport itself
// (requests, replies) is declared with the network services; the frame only
// needs its per-frame update.
#pragma once

namespace Engine {

class iHttpTransport {
public:
    virtual ~iHttpTransport() = default;
    virtual void update() = 0;
};

} // namespace Engine
