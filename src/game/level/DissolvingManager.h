// The short-lived marks moving enemies leave on the ground (footprints): a
// sprite stamped at a position and turned to a direction, fading out over its
// kind's timeout. The kinds come from game/dissolvings.xml, one sprite per kind
// shared by all its marks; the pool never holds more than "max_count" marks.
// A kind the description lacks (a unit's misspelt "track_name") is reported
// once, naming the file and the name: its enemies would walk without marks.
#pragma once

#include "math/Vector2.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Engine
{
class cXML;
}
class gfxSprite;

class cDissolvingManager
{
  public:
    // Reads game/dissolvings.xml through the resource manager.
    cDissolvingManager();
    // Reads the given description (null: none), which the manager does not own.
    explicit cDissolvingManager(const Engine::cXML* description);
    cDissolvingManager(const cDissolvingManager&) = delete;
    cDissolvingManager& operator=(const cDissolvingManager&) = delete;
    virtual ~cDissolvingManager();

    // Stamps a mark of the named kind; nothing when the pool is full or the
    // description has no kind of that name (logged the first time).
    void add(const Engine::cVector2& position, float angle, const std::string& name);
    void update(float dt);
    void draw();
    // Removes every mark; the kinds stay loaded.
    void clearAll();

    unsigned getMaxCount() const { return m_maxCount; }
    size_t getActiveCount() const { return m_active.size(); }
    size_t getKindCount() const { return m_kinds.size(); }
    // The alpha of mark i in pool order.
    float getAlpha(size_t i) const { return m_active[i].alpha; }

  private:
    struct sKind {
        std::unique_ptr<gfxSprite> sprite;
        float fadeSpeed = 0.0f;
    };
    struct sMark {
        float alpha = 1.0f;
        gfxSprite* sprite = nullptr;
        float fadeSpeed = 0.0f;
        float x = 0.0f;
        float y = 0.0f;
        float angle = 0.0f;
    };

    void readDescription();

    Engine::cXML* m_ownedDescription = nullptr;
    const Engine::cXML* m_description = nullptr;
    unsigned m_maxCount = 10;
    std::map<std::string, sKind> m_kinds;
    std::set<std::string> m_reportedNames;
    std::vector<sMark> m_active;
};
