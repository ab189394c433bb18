// The readable description of one effect file: pictures (shapes) and emitter
// prototypes with their layers, every animated parameter a list of
// (time, value) keys. Parsed from text (see README.md in this folder) and
// written out as a ".blaze" file by BlazeWriter.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace effectgen
{

struct sKey {
    float time = 0.0f;
    float value = 0.0f;
};

struct sKeyList {
    std::vector<sKey> keys;
    bool smooth = false;
};

struct sColorKey {
    float time, r, g, b, a;
};

struct sPicture {
    std::string name;
    int id = 1;
    // Drawn picture: kind (dot, star, ring, spark, square, coin, smoke), size
    // in pixels, base colour, frames, and whether the TGA is run-length coded.
    std::string kind = "dot";
    int pixels = 32;
    std::array<int, 3> color = {255, 255, 255};
    int frames = 1;
    bool rle = false;
    float width = 16.0f;
    float height = 16.0f;
    float speed = 5.0f;
    int loops = 0;
    bool reverse = false;
    bool pingPong = false;
    bool randomStart = false;
    // Frames from a shared bitmaps file instead (newest file version only).
    std::string atlas;
};

// Names of the emitter and layer key lists, in file order.
extern const std::array<const char*, 20> kEmitterListNames;
extern const std::array<const char*, 42> kLayerListNames;
// Where "size" and "height" stand among the layer lists.
constexpr int kLayerSize = 1;
constexpr int kLayerHeight = 16;
// Their values when a description leaves them out.
extern const std::array<float, 20> kEmitterListDefaults;
extern const std::array<float, 42> kLayerListDefaults;

struct sEmitter;

struct sMeshReference {
    int id = 0;
    int weight = 1;
    float scale = 1.0f;
    bool randomAxis = false;
};

struct sLayer {
    std::string name;
    int picture = -1; // shape id; -1 for none
    bool additive = true;
    bool sourceAlpha = true;
    int rotationMode = 0;
    int angle = 0;
    bool flipU = false, flipV = false;
    bool burst = false, immortal = false, randomSpinSign = false, randomOrbitSign = false;
    bool uniformSize = true, newestFirst = false;
    int burstCount = 1;
    float follow = 0.0f;
    int orientation = 1;
    std::array<float, 3> localAngles = {0, 0, 0};
    float hotX = 0.0f, hotY = 0.0f;
    std::vector<sColorKey> gradient = {{0, 1, 1, 1, 1}};
    int gradientRepeat = 1;
    bool gradientRandom = false;
    std::array<sKeyList, 42> lists;
    std::vector<sMeshReference> meshes;
    std::vector<std::unique_ptr<sEmitter>> subEmitters;
};

struct sEmitter {
    std::string name;
    std::array<float, 4> color = {0.5f, 0.5f, 0.5f, 1.0f};
    int shape = 0;
    int points = 1;
    int rows = 1;
    bool regular = false;
    bool twoWayA = false, twoWayB = true;
    float velocityX = 0.0f, velocityY = 0.0f;
    bool is3D = false;
    int spawnTime = 0;
    float storedValue = 100.0f;
    std::array<sKeyList, 20> lists;
    std::vector<std::unique_ptr<sLayer>> layers;
};

struct sEffect {
    std::string name;
    uint32_t version = 0x28000;
    // Catalogue entry: how often the effect plays (-1 endless).
    int loop = 1;
    // Seconds between runs, and whether the effect plays on while the game
    // is paused (menus) or ignores the speed-up.
    float period = 0.0f;
    bool ignorePause = false;
    bool withoutAcceleration = false;
    // Where the effect plays when its spawner gives no place (the
    // catalogue's "position"); none leaves the catalogue's default.
    std::optional<std::array<float, 2>> position;
    // How far the effect plays from the place its spawner gives (the
    // catalogue's "offset"); none plays it right there.
    std::optional<std::array<float, 2>> offset;
    std::vector<sPicture> pictures;
    std::vector<std::unique_ptr<sEmitter>> emitters;
};

class cParseError : public std::runtime_error
{
  public:
    using std::runtime_error::runtime_error;
};

// Throws cParseError naming the line.
sEffect parseEffect(const std::string& text);

// The names of the pictures that no layer of the effect (sub-emitters
// included) draws with. The reader keeps such a picture's name but drops its
// frames, so in a shipped effect it is a mistake.
std::vector<std::string> unusedPictures(const sEffect& effect);

} // namespace effectgen
