/*
 * Builds a battle map from a level's map XML and the shared objects catalogue, then draws it and
 * answers clicks on its objects. build matches each map entry to a catalogue object by texture
 * file name, puts its animation in a layer and keeps its click record and ambient emitter. Each
 * update turns a fresh press into a field point through the host; clickAt then hit-tests the
 * objects, pays coins through the neutral buildings, and starts or stops an object's animation,
 * effect and sound, tracked in the active records.
 */
#include "game/map/MapWithObjects.h"

#include "Conversions.h"
#include "Platform.h"
#include "common/PointerInput.h"
#include "common/gfxAnimation2.h"
#include "game/ExplodingManager.h"
#include "game/map/BattleMapHost.h"
#include "interfaces/IFileManager.h"
#include "interfaces/IResourceManager.h"
#include "ui/guiButtonParticles.h"
#include "xml/XML.h"

#include <algorithm>

namespace
{

const char* const kObjectsPath = "game/worlds/objects/objects.xml";

std::string narrowAttribute(const Engine::cXML& node, const char* name)
{
    std::string out;
    const std::u16string& text = node.getAttribute(name);
    // Room for three narrow bytes per UTF-16 unit plus the terminator; the string is then cut at
    // the first zero the conversion wrote.
    out.resize(text.size() * 3 + 1);
    Engine::wideToNarrow(out.data(), text, out.size());
    out.resize(std::char_traits<char>::length(out.c_str()));
    return out;
}

// The part after the last '/', the whole text without one.
std::string fileNameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The number after "X=" or "Y=" among the comma-separated items of a Rect.
float rectItem(const std::string& rect, const char* key)
{
    float value = 0.0f;
    size_t start = 0;
    // Each comma-separated item is tried as a prefix match after dropping its leading spaces: in
    // "X=120, Y=45" the key "Y=" gives 45; a key found in no item gives 0.
    while (start <= rect.size()) {
        size_t end = rect.find(',', start);
        if (end == std::string::npos)
            end = rect.size();
        std::string item = rect.substr(start, end - start);
        item.erase(0, item.find_first_not_of(' '));
        if (item.rfind(key, 0) == 0) {
            fromString(value, std::string_view(item).substr(std::char_traits<char>::length(key)));
            return value;
        }
        start = end + 1;
    }
    return value;
}

// Compares the map entry's file with the last part of each catalogue texture path, group by group
// and object by object; the first match wins.
const Engine::cXML* findDescription(const Engine::cXML& objects, const std::string& file)
{
    Engine::cXML* group = nullptr;
    for (unsigned g = 0; objects.getChildAt(g, group); ++g) {
        Engine::cXML* object = nullptr;
        for (unsigned o = 0; group->getChildAt(o, object); ++o)
            if (fileNameOf(narrowAttribute(*object, "texture")) == file)
                return object;
    }
    return nullptr;
}

cEmitter* makeEmitter(const std::string& name, const Engine::cVector2& at)
{
    if (name.empty() || g_explodingManager == nullptr)
        return nullptr;
    return g_explodingManager->createEmitter(name, &at);
}

// A level name names a file below game/worlds; one that climbs out of it
// names no map.
bool isSafeLevelName(const std::string& name)
{
    // Rejects an empty name, any "..", a leading '/' and any backslash, so "../save" or "/tmp/x"
    // load no map.
    return !name.empty() && name.find("..") == std::string::npos && name.front() != '/' &&
           name.find('\\') == std::string::npos;
}

} // namespace

// Folds each byte into a 32-bit value by xor and then multiply; equal names give equal hashes, so
// every placement of one file shares one click record.
uint32_t hashMapFileName(const std::string& name)
{
    uint32_t hash = 2166136261u;
    for (const unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

cMapWithObjects::cMapWithObjects(const std::string& levelName, iMapHost* host)
    : m_buildings(std::make_unique<cNeutralBuildings>()),
      m_host(host != nullptr ? host : &getBattleMapHost())
{
    m_layers.resize(kLayerCount);
    const std::string path = "game/worlds/" + levelName + "_map.xml";
    auto* files = Engine::iFileManager::instance();
    auto* resources = Engine::iResourceManager::instance();
    // An unsafe name, a missing manager or a missing file leaves the map with four empty layers.
    if (!isSafeLevelName(levelName) || files == nullptr || resources == nullptr ||
        !files->exists(path)) {
        Engine::debugPrint("can't find %s", path.c_str());
        return;
    }
    Engine::cXML* map = resources->getXML(path);
    Engine::cXML* objects = resources->getXML(kObjectsPath);
    if (objects->getChildCount() == 0)
        Engine::debugPrint("(EE) %s: the map needs %s, which is missing or empty", path.c_str(),
                           kObjectsPath);
    build(map, objects);
    Engine::releaseXml(map);
    Engine::releaseXml(objects);
}

// With no buildings given, a default set is made; a null host leaves the map ignoring clicks and
// paying no coins.
cMapWithObjects::cMapWithObjects(const Engine::cXML* mapRoot, const Engine::cXML* objectsRoot,
                                 std::unique_ptr<cNeutralBuildings> buildings, iMapHost* host)
    : m_buildings(buildings != nullptr ? std::move(buildings)
                                       : std::make_unique<cNeutralBuildings>(nullptr)),
      m_host(host)
{
    m_layers.resize(kLayerCount);
    if (mapRoot != nullptr && objectsRoot != nullptr)
        build(mapRoot, objectsRoot);
}

cMapWithObjects::~cMapWithObjects()
{
    // m_active holds raw pointers to objects the layers own, and members are destroyed after this
    // body, so the records go first; the ambient emitters then go newest first.
    m_active.clear();
    while (!m_ambient.empty())
        m_ambient.pop_back();
}

void cMapWithObjects::build(const Engine::cXML* mapRoot, const Engine::cXML* objectsRoot)
{
    fromWString(m_clickArea, objectsRoot->getAttribute("clicked_object_area"));
    // Children are visited from the last to the first, so each layer lists
    // its objects in reverse file order; drawing and clicks use that order.
    for (unsigned i = mapRoot->getChildCount(); i-- > 0;) {
        Engine::cXML* child = nullptr;
        if (!mapRoot->getChildAt(i, child))
            continue;
        const std::string file = narrowAttribute(*child, "File");
        const Engine::cXML* description = findDescription(*objectsRoot, file);
        // An entry with no catalogue object is skipped with a warning, so it is neither drawn nor
        // clickable.
        if (description == nullptr) {
            Engine::debugPrint("(WW) can't find or create sprite xml: %s has no object for '%s'.",
                               kObjectsPath, file.c_str());
            continue;
        }
        const std::string rect = narrowAttribute(*child, "Rect");
        const Engine::cVector2 position(rectItem(rect, "X="), rectItem(rect, "Y="));
        const std::string type = narrowAttribute(*description, "type");
        // BlendMode "norm" goes to layer 0, any other to 1, and a castle to 2 whatever its blend;
        // nothing here fills layer 3. With several castles, the one first in the file sets the
        // position, since it is visited last.
        int layer = narrowAttribute(*child, "BlendMode") == "norm" ? 0 : 1;
        if (type == "castle") {
            layer = 2;
            m_castlePosition = position;
        }
        auto object = std::make_unique<gfxAnimation2>(description);
        const uint32_t hash = hashMapFileName(file);
        object->setPosition(position);

        sMapObjectClick click;
        std::string clickEffect;
        fromWString(clickEffect, description->getAttribute("effect_on_click"));
        if (!clickEffect.empty() && g_explodingManager != nullptr)
            click.effectId = g_explodingManager->findParticleId(clickEffect);
        fromWString(click.sound, description->getAttribute("sound_on_click"));
        fromWString(click.animate, description->getAttribute("animation_on_click"));
        fromWString(click.time, description->getAttribute("time"));
        fromWString(click.coins, description->getAttribute("clicked"));
        fromWString(click.effectOffset, description->getAttribute("offset_effect_on_click"));
        fromWString(click.effectKind, description->getAttribute("type_effect_on_click"));
        fromWString(click.effectLayer, description->getAttribute("map_layuer_effect_on_click"));

        std::string ambient;
        fromWString(ambient, description->getAttribute("main_effect"));
        if (!ambient.empty()) {
            Engine::cVector2 offset;
            fromWString(offset, description->getAttribute("offset_main_effect"));
            int ambientLayer = 0;
            fromWString(ambientLayer, description->getAttribute("map_layuer_main_effect"));
            // The ambient emitter is recorded even when none could be made; drawLayer skips the
            // empty ones.
            m_ambient.emplace_back(
                std::unique_ptr<cEmitter>(makeEmitter(ambient, position + offset)), ambientLayer);
        }
        if (type == "background")
            m_worldSize =
                Engine::cVector2(float(object->drawnWidth()), float(object->drawnHeight()));
        m_layers[size_t(layer)].emplace_back(std::move(object), hash);
        // Placements of the same file share one hash and one description, so this overwrites the
        // record with an equal one.
        m_clicks[hash] = click;
    }
    // Half the difference from the reference size: a map 200 wider and 100 taller than the
    // reference gives (100, 50).
    m_centerOffset = Engine::cVector2(float(getWidth() - int(kReferenceWidth)) * 0.5f,
                                      float(getHeight() - int(kReferenceHeight)) * 0.5f);
}

void cMapWithObjects::drawLayer(int layer)
{
    if (layer < 0 || layer >= kLayerCount)
        return;
    // Within a layer the pictures draw first, then its ambient emitters, then the click effects
    // set to it, so effects show over the pictures.
    for (const auto& [object, hash] : m_layers[size_t(layer)])
        object->drawSelf();
    for (const auto& [emitter, emitterLayer] : m_ambient)
        if (emitterLayer == layer && emitter != nullptr)
            emitter->draw(-1);
    for (const sActiveMapObject& active : m_active)
        if (active.emitter != nullptr && active.layer == layer)
            active.emitter->draw(-1);
}

void cMapWithObjects::applyToObjects(uint32_t argb)
{
    for (const tLayer& layer : m_layers)
        for (const auto& [object, hash] : layer)
            object->setColor(argb);
}

void cMapWithObjects::update(float dt)
{
    // Only clicked objects advance their animation here.
    handleClicks(dt);
    for (const sActiveMapObject& active : m_active)
        active.object->update(dt);
}

void cMapWithObjects::handleClicks(float dt)
{
    Engine::cVector2 screen;
    const bool pressed = isInputDownUnconsumed(0, &screen);
    const bool changed = hasInputChanged(0);
    // The neutral buildings update every frame, before the press checks.
    m_buildings->update(dt);
    // Only a press that is down, unconsumed and new this frame counts, so a held pointer does not
    // click again each frame.
    if (!pressed || !changed || m_host == nullptr)
        return;
    clickAt(m_host->screenToField(screen));
}

const sMapObjectClick* cMapWithObjects::findClick(uint32_t hash) const
{
    const auto found = m_clicks.find(hash);
    return found != m_clicks.end() ? &found->second : nullptr;
}

void cMapWithObjects::clickAt(const Engine::cVector2& point)
{
    if (m_host != nullptr && m_host->isTowerPopupOpen())
        return;
    const int areaWidth = int(m_clickArea.x);
    const int areaHeight = int(m_clickArea.y);
    for (const tLayer& layer : m_layers) {
        for (const auto& [object, hash] : layer) {
            const Engine::cVector2& at = *object->getPosition();
            // The hit box is the click area centred on the drawn picture: an object at (100, 200)
            // drawn 80 by 60, with a 40 by 40 area, spans x 120 to 159 and y 210 to 249.
            const int left = int(at.x) + object->drawnWidth() / 2 - areaWidth / 2;
            const int top = int(at.y) + object->drawnHeight() / 2 - areaHeight / 2;
            if (point.x < float(left) || point.x >= float(left + areaWidth) ||
                point.y < float(top) || point.y >= float(top + areaHeight))
                continue;
            const sMapObjectClick* click = findClick(hash);
            if (click == nullptr)
                continue;
            // Coins come before the animation check, so an object with coins but no animation,
            // effect or sound still pays; every object under the point reacts, across all layers.
            if (click->coins)
                giveCoins(point, hash);
            if (!click->animate && click->effectId == 0 && click->sound.empty())
                continue;
            gfxAnimation2* raw = object.get();
            const auto active = std::find_if(m_active.begin(), m_active.end(),
                                             [raw](const auto& a) { return a.object == raw; });
            if (active != m_active.end()) {
                // A second click stops the animation where it stands and
                // removes the object's own effect.
                m_active.erase(active);
                continue;
            }
            // The record's emitter starts empty; only effect kind 2 gives it one, drawn in the
            // record's layer until a second click erases the record, while kind 1 is a one-off the
            // manager plays.
            sActiveMapObject record{raw, nullptr, click->effectLayer};
            if (click->animate)
                raw->setPlaying(true);
            const Engine::cVector2 effectAt = at + click->effectOffset;
            if (click->effectId != 0 && g_explodingManager != nullptr) {
                if (click->effectKind == 1)
                    g_explodingManager->addEmitterById(click->effectId, &effectAt);
                else if (click->effectKind == 2)
                    record.emitter.reset(
                        g_explodingManager->createEmitterById(click->effectId, &effectAt));
            }
            if (!click->sound.empty() && m_host != nullptr)
                m_host->playSound(click->sound);
            m_active.push_back(std::move(record));
        }
    }
}

void cMapWithObjects::giveCoins(const Engine::cVector2& point, uint32_t hash)
{
    // A building that gives 0 coins pays nothing, with no sound or number.
    const int coins = m_buildings->takeCoins(hash);
    if (coins == 0 || m_host == nullptr)
        return;
    m_host->payCoins(point, coins);
}
