// The battle field's background: the pictures a level editor placed (ground,
// decorations, the castle's place, neutral buildings) read from the level's
// map file and the shared picture catalogue, in four draw layers, with the
// objects' ambient particle effects. Clicked objects play their animation, an
// effect and a sound; neutral buildings pay coins at most once per cooldown.
//
// The map reads game/worlds/<level>_map.xml and game/worlds/objects/objects.xml;
// a missing map file leaves an empty 1024 x 768 map, never a failure.
#pragma once

#include "game/map/Map.h"
#include "game/map/NeutralBuildings.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine
{
class cXML;
}
class cEmitter;
class gfxAnimation2;

// What the map needs of the running battle for clicks. A map built from
// documents without a host ignores the pointer.
class iMapHost
{
  public:
    virtual ~iMapHost() = default;
    // Screen point to field coordinates (the battle camera).
    virtual Engine::cVector2 screenToField(const Engine::cVector2& screen) const = 0;
    // While the towers' pop-up is open the map takes no clicks.
    virtual bool isTowerPopupOpen() const = 0;
    // Coins paid by a neutral building clicked at that field point: the money
    // sound, a floating number there, and the battle money raised.
    virtual void payCoins(const Engine::cVector2& at, int coins) = 0;
    virtual void playSound(const std::string& name) = 0;
};

struct sMapObjectClick {
    // The effects manager's id of "effect_on_click"; 0 for none, or for a name
    // the particle catalogue lacks.
    uint32_t effectId = 0;
    std::string sound;
    bool animate = false;
    float time = 0.0f;
    bool coins = false;
    Engine::cVector2 effectOffset;
    // 1: an effect the effects manager owns; 2: one the click record owns.
    int effectKind = 0;
    int effectLayer = 0;
};

struct sActiveMapObject {
    gfxAnimation2* object = nullptr;
    std::shared_ptr<cEmitter> emitter;
    int layer = 0;
};

class cMapWithObjects : public iMap
{
  public:
    static constexpr float kReferenceWidth = 1024.0f;
    static constexpr float kReferenceHeight = 768.0f;

    // Without a host the running battle's (BattleMapHost.h) takes the clicks.
    explicit cMapWithObjects(const std::string& levelName, iMapHost* host = nullptr);
    // From documents already loaded (tests, tools); the map file may be null.
    cMapWithObjects(const Engine::cXML* mapRoot, const Engine::cXML* objectsRoot,
                    std::unique_ptr<cNeutralBuildings> buildings, iMapHost* host = nullptr);
    ~cMapWithObjects() override;
    cMapWithObjects(const cMapWithObjects&) = delete;
    cMapWithObjects& operator=(const cMapWithObjects&) = delete;

    void drawLayer(int layer) override;
    int getHeight() const override { return int(m_worldSize.y); }
    int getWidth() const override { return int(m_worldSize.x); }
    void applyToObjects(uint32_t argb) override;
    Engine::cVector2 getCenterOffset() const override { return m_centerOffset; }
    void update(float dt) override;
    Engine::cVector2 getCastlePosition() const override { return m_castlePosition; }

    // A press at a field point: every object under it reacts.
    void clickAt(const Engine::cVector2& point);

    using tLayer = std::vector<std::pair<std::unique_ptr<gfxAnimation2>, uint32_t>>;
    const std::vector<tLayer>& getLayers() const { return m_layers; }
    const std::vector<sActiveMapObject>& getActive() const { return m_active; }
    const cNeutralBuildings& getBuildings() const { return *m_buildings; }
    const sMapObjectClick* findClick(uint32_t hash) const;

  private:
    void build(const Engine::cXML* mapRoot, const Engine::cXML* objectsRoot);
    void giveCoins(const Engine::cVector2& point, uint32_t hash);
    void handleClicks(float dt);

    std::vector<tLayer> m_layers;
    std::vector<sActiveMapObject> m_active;
    std::map<uint32_t, sMapObjectClick> m_clicks;
    Engine::cVector2 m_worldSize{kReferenceWidth, kReferenceHeight};
    Engine::cVector2 m_centerOffset;
    Engine::cVector2 m_castlePosition;
    Engine::cVector2 m_clickArea;
    std::unique_ptr<cNeutralBuildings> m_buildings;
    std::deque<std::pair<std::unique_ptr<cEmitter>, int>> m_ambient;
    iMapHost* m_host;
};

// FNV-1a, 32 bits, over the bytes of a picture file name.
uint32_t hashMapFileName(const std::string& name);
