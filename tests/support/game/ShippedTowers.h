// The shipped towers hierarchy, for the program tests that check what a run
// paid or healed against its tables.
#pragma once

#include "support/BuildPaths.h"
#include "support/ProgramRunner.h"

#include "game/towers/TowersHierarchy.h"
#include "xml/XML.h"

#include <string>

namespace zdtest
{

class cShippedTowers
{
  public:
    cShippedTowers()
        : m_text(readFile(std::string(sourceDir()) + "/data/" + cTowersHierarchy::kPath)),
          m_document(m_text.c_str(), m_text.size()), m_hierarchy(&m_document)
    {
    }

    // The first node of a kind (0 the archer); null when the file lacks it.
    const cNode* root(int type) const { return m_hierarchy.getRootNode(type); }

  private:
    std::string m_text;
    Engine::cXML m_document;
    cTowersHierarchy m_hierarchy;
};

} // namespace zdtest
