// A data file read through the resource manager only when it is well-formed:
// a document that stopped at a parse error holds whatever was read before the
// error, and a reader that took it would count that part as the whole file.
#pragma once

#include <string>

namespace Engine
{
class cXML;
}

// The document of path, read anew (a cached copy is forgotten first, so that
// a parse error is seen), or null when the file is not well-formed: error
// then holds the parser's message and the document is given back. A missing
// file gives the resource manager's empty document. Null without a resource
// manager (error empty). The caller releases the document (releaseXml).
Engine::cXML* getWellFormedXml(const std::string& path, std::string& error);
