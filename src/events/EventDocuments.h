// The read-only data documents of the events, achievements and pop-ups
// ("game/achievements.xml", "game/default_events.xml", "bank/free_page.xml",
// "common/notifications.xml", ...). Each is read once through the resource
// manager (straight through the file manager when there is none) and kept as
// a private copy, so that the elements handed out stay valid whatever the
// resource manager later purges or replaces.
#pragma once

#include <string>

namespace Engine
{
class cXML;
}

// The document of a path; an empty document when the file is missing. Never null.
const Engine::cXML& getEventDocument(const std::string& path);
// Forgets every copy: the next lookup reads the files again (a profile reload
// or a test with other data).
void clearEventDocuments();

// Attribute readers in the data files' conventions: a missing or unreadable
// attribute keeps the value passed in.
int readIntAttribute(const Engine::cXML& element, const char* name, int defaultValue);
float readFloatAttribute(const Engine::cXML& element, const char* name, float defaultValue);
// A count or reward held to 0..kMaxRewardAmount (EventInfo.h); a number too
// large for an int is held to the bound too, not dropped.
int readAmountAttribute(const Engine::cXML& element, const char* name, int defaultValue);
// The same for a data file's setting: a value outside the range logs one
// warning naming `where` (the file and the element) and the attribute.
int readAmountAttribute(const Engine::cXML& element, const char* name, int defaultValue,
                        const std::string& where);
// The first whitespace-delimited word.
std::string readWordAttribute(const Engine::cXML& element, const char* name);
