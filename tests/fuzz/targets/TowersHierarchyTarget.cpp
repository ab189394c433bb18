// Fuzz target: the tower hierarchy game/towers_hierarchy.xml as XML text. The
// hierarchy either refuses the file (no roots, an error, a log line) or holds
// the five trees: sell and repair coefficients from 0 to 1, no negative
// price, at most two branches a node, 1 to 3 sub-levels, and every
// query answers for any sub-level and unit id without reading past a list.
#include "fuzz/FuzzTarget.h"

#include "game/towers/TowersHierarchy.h"
#include "xml/XML.h"

#include <cmath>
#include <functional>
#include <string>

namespace
{

void checkNode(cNode& node, int depth)
{
    if (node.getDepth() != depth)
        fuzz::fail("node '" + node.getName() + "' has the wrong depth");
    if (node.getLastSubLevel() < 0 || node.getLastSubLevel() > 2)
        fuzz::fail("node '" + node.getName() + "' was accepted with " +
                   std::to_string(node.getLastSubLevel() + 1) + " sub-levels");
    if (node.getChild(2) != nullptr || node.getChild(-1) != nullptr)
        fuzz::fail("a third branch");
    if (node.findByName(node.getName()) == nullptr)
        fuzz::fail("node '" + node.getName() + "' cannot be found by its name");
    for (int s = -2; s < 6; ++s) {
        const int total = node.getTotalPrice(s);
        if (total < 0)
            fuzz::fail("node '" + node.getName() + "' has a negative total price");
        (void)node.getExperienceThreshold(s);
        for (int unit = -10; unit < 10; ++unit) {
            (void)node.getHitCoefficient(s, unit);
            float factor = 0.0f;
            float time = 0.0f;
            node.getSlow(unit, s, factor, time);
        }
        cArray<float, 9> explosion;
        node.getExplosionTable(s, explosion);
    }
    for (int c = 0; c < 2; ++c) {
        if (cNode* child = node.getChild(c)) {
            if (child->getParent() != &node)
                fuzz::fail("a branch without its parent");
            checkNode(*child, depth + 1);
        }
    }
}

int fuzzTowersHierarchy(const uint8_t* data, size_t size)
{
    Engine::cXML document;
    std::string error;
    document.parse(reinterpret_cast<const char*>(data), size, error);
    cTowersHierarchy hierarchy(&document);
    if (!hierarchy.isValid()) {
        if (hierarchy.getError().empty())
            fuzz::fail("a refusal without a reason");
        if (hierarchy.getRootCount() != 0)
            fuzz::fail("a refused file left roots");
        return 0;
    }
    for (const float coefficient :
         {hierarchy.getSellCoefficient(), hierarchy.getRepairCoefficient()}) {
        if (!(coefficient >= 0.0f && coefficient <= cTowersHierarchy::kMaxCoefficient))
            fuzz::fail("accepted with a sell or repair coefficient outside 0 to 1");
    }
    if (hierarchy.getRootCount() != 5)
        fuzz::fail("accepted with " + std::to_string(hierarchy.getRootCount()) + " roots");
    for (int type = 0; type < 5; ++type)
        checkNode(*hierarchy.getRootNode(type), 0);
    if (hierarchy.getRootNode(5) != nullptr)
        fuzz::fail("a sixth root");
    return 0;
}

} // namespace

ZD_FUZZ_TARGET("towers_hierarchy", fuzzTowersHierarchy)
