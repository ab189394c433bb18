// Requests to friends; see FriendRequests.h.
#include "friends/FriendRequests.h"

#include "Platform.h"
#include "TextConversions.h"
#include "friends/SocialComponent.h"
#include "interfaces/IResourceManager.h"
#include "interfaces/IStringManager.h"
#include "system/GameStateKeys.h"
#include "xml/XML.h"

namespace
{

// Builds translated request texts from attributes on the file's root element and hands them to the
// social component. Invitations go through sendAppRequest with the caller's recipients. Asks go
// through sendRequest with empty recipients and a data text. A missing component sends nothing,
// silently; a missing text still sends, with an empty message.
constexpr const char* kRequestTextsPath = "game/tournament_event_manager.xml";

// The translated text whose id the root's attribute names, as UTF-8; empty
// (with one log line) when the file or the attribute is missing.
std::string requestMessage(const char* attribute)
{
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    // Without a resource manager the file counts as missing and the same log line is written.
    Engine::cXML* texts = resources != nullptr ? resources->getXML(kRequestTextsPath) : nullptr;
    if (texts == nullptr) {
        Engine::debugPrint("(WW) %s not found: the request to friends has no text",
                           kRequestTextsPath);
        return {};
    }
    const std::u16string id = texts->getAttribute(attribute);
    // The id is held in its own string, so releasing the file right after reading it is fine.
    Engine::releaseXml(texts);
    if (id.empty()) {
        Engine::debugPrint("(WW) %s has no \"%s\"", kRequestTextsPath, attribute);
        return {};
    }
    Engine::iStringManager* strings = Engine::iStringManager::instance();
    // Without a string manager the untranslated id is sent as the message.
    return wideToUtf8(strings != nullptr ? strings->translate(id) : id);
}

void sendFriendsRequest(const char* attribute, const std::string& data)
{
    FacebookComponent* component = getFacebookComponent();
    if (component == nullptr)
        return;
    // The empty recipients let the player choose. The component ignores the trailing zeros.
    component->sendRequest("", requestMessage(attribute), data, 0, 0, 0);
}

} // namespace

void sendInviteRequest(const std::string& recipients)
{
    FacebookComponent* component = getFacebookComponent();
    if (component == nullptr)
        return;
    component->sendAppRequest(recipients, requestMessage("invite_message"), 0, 0);
}

void inviteFriends(const std::string& recipients)
{
    // This is the same as sendInviteRequest.
    sendInviteRequest(recipients);
}

void askFriendsForTrainingPoints()
{
    sendFriendsRequest("ask_for_help_message", "ask_for_training_points");
}

void askFriendsToOpenMission(const std::string& mission)
{
    // formatStateKeyString builds the data text from kAskOpenMission and the mission name.
    sendFriendsRequest("ask_for_open_mission", formatStateKeyString(kAskOpenMission, mission));
}
