// The life of the social layer in the game: the operation registry always, and
// the social component with the HTTP delegate only when the setting
// "social_server" is set. Both are made by the start hook and deleted by the
// shutdown hook; the frame polls them through updateSocialLayer.
#pragma once

// Makes the registry, and the component and delegate when a social server is set.
void startSocialLayer();
// Deletes the queued operations, then the registry (clearing its pointer), then
// the component and the delegate made by startSocialLayer.
void stopSocialLayer();
// The frame's poll: the delegate's update (answers reach their operations),
// then one run of the operation queue.
void updateSocialLayer(float dt);
