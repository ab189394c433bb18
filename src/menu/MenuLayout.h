// The layouts of the menu screens and dialogs, read through the resource
// manager, which hands out an empty document for a file that is not there.
#pragma once

namespace Engine
{
class cXML;
}

// The document, or null with a logged error naming the file when it is
// missing or empty. The caller gives a document back with releaseXml.
Engine::cXML* getMenuLayout(const char* path);
