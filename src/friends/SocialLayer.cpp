// The social layer's life (see SocialLayer.h).
#include "friends/SocialLayer.h"

#include "Platform.h"
#include "friends/FacebookComponent.h"
#include "friends/Operations.h"
#include "friends/SocialHttpDelegate.h"
#include "net/UrlEncoding.h"

namespace
{

// Non-null only from a start that found a social server until the next stop; a second start while
// it is set returns early and keeps the delegate and component it already made.
cHttpSocialDelegate* g_httpSocialDelegate = nullptr;
FacebookComponent* g_ownComponent = nullptr;

} // namespace

void startSocialLayer()
{
    // Made before the early returns, so the registry exists whether or not a social server is set.
    createOperationRegistry();
    if (g_httpSocialDelegate != nullptr)
        return;
    const std::string base = socialServerAddress();
    if (base.empty())
        return;
    Engine::debugPrint(" --- social service at %s", Engine::urlForLog(base).c_str());
    g_httpSocialDelegate = new cHttpSocialDelegate(base);
    g_ownComponent = new FacebookComponent(g_httpSocialDelegate);
    setFacebookDelegate(g_httpSocialDelegate);
    setFacebookComponent(g_ownComponent);
}

void stopSocialLayer()
{
    // Deleting a null pointer does nothing, so stop works the same after a start that found no
    // server.
    deleteOperationRegistry();
    // Their destructors clear the instance pointers that point at them.
    delete g_ownComponent;
    g_ownComponent = nullptr;
    delete g_httpSocialDelegate;
    g_httpSocialDelegate = nullptr;
}

void updateSocialLayer(float dt)
{
    // Answers reach their operations before the queue runs, so an operation can see its answer in
    // the same frame.
    if (FacebookDelegate* delegate = getFacebookDelegate())
        delegate->update();
    runOperations(dt);
}
