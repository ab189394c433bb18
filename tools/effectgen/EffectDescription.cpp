/*
 * Parses a line-based text description into an sEffect and reports pictures that no layer draws.
 * The constructor strips '#' comments, splits each line into whitespace-separated words and keeps
 * only non-empty lines, together with their source line numbers. parse reads top-level keys.
 * "picture" and "emitter" open blocks that read lines through the shared cursor until "end". An
 * emitter block can hold layers, and a layer can hold further emitters, so parsing recurses to any
 * depth. Every error is thrown as cParseError, and errors tied to a line carry its number.
 */
#include "EffectDescription.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace effectgen
{

// The index of each name is the index into sEmitter::lists that setList fills, so reordering this
// table changes which list a key writes to.
const std::array<const char*, 20> kEmitterListNames = {
    "life_scale",        "size_scale",     "rate_scale",  "spin_scale",       "velocity_scale",
    "visibility_scale",  "motion_scale",   "direction",   "spread",           "weight_scale",
    "particle_scale",    "shape_angle",    "shape_width", "shape_height",     "colour_share",
    "inheritance_scale", "collider_scale", "orbit_scale", "attraction_scale", "mesh_spin_scale"};

// One value for each name in kEmitterListNames, in the same order and with the same count of 20.
const std::array<float, 20> kEmitterListDefaults = {1, 1, 1, 1, 1, 1, 1, 0, 0, 1,
                                                    1, 0, 0, 0, 0, 1, 1, 1, 1, 1};

// A layer key matching one of these names becomes a key list stored at the same index in
// sLayer::lists. These names are tried before the layer's other keys.
const std::array<const char*, 42> kLayerListNames = {"life",
                                                     "size",
                                                     "spin",
                                                     "velocity",
                                                     "rate",
                                                     "visibility",
                                                     "motion",
                                                     "life_var",
                                                     "size_var",
                                                     "rate_var",
                                                     "motion_var",
                                                     "velocity_var",
                                                     "size_life",
                                                     "motion_life",
                                                     "velocity_life",
                                                     "spin_life",
                                                     "height",
                                                     "height_var",
                                                     "height_life",
                                                     "weight",
                                                     "weight_life",
                                                     "weight_var",
                                                     "inheritance",
                                                     "inheritance_var",
                                                     "inheritance_life",
                                                     "visibility_life",
                                                     "visibility_var",
                                                     "collider",
                                                     "collider_var",
                                                     "collider_life",
                                                     "lower_elevation",
                                                     "upper_elevation",
                                                     "orbit",
                                                     "attraction",
                                                     "orbit_var",
                                                     "attraction_var",
                                                     "orbit_life",
                                                     "attraction_life",
                                                     "spin_var",
                                                     "mesh_spin",
                                                     "mesh_spin_var",
                                                     "mesh_spin_life"};

// One value for each of the 42 names in kLayerListNames, in the same order: for example "life" is
// 50 and "rate" is 10.
const std::array<float, 42> kLayerListDefaults = {50, 1, 0, 0, 10, 1, 0, 0, 0, 0, 0, 0, 1, 1,
                                                  1,  1, 1, 0, 1,  0, 1, 0, 0, 0, 1, 1, 0, 0,
                                                  0,  1, 0, 0, 0,  0, 0, 0, 1, 1, 0, 0, 0, 1};

namespace
{

// A line left non-empty after comment stripping. Its 1-based number is kept so that error messages
// point at the source text.
struct sLine {
    int number;
    std::vector<std::string> words;
};

class cParser
{
  public:
    // Everything from the first '#' onward is dropped, so "size 4 # big" yields the words "size"
    // and "4". Blank and comment-only lines are discarded, but the counter still advances, so
    // stored numbers match the original text.
    explicit cParser(const std::string& text)
    {
        std::istringstream in(text);
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            const size_t hash = line.find('#');
            if (hash != std::string::npos)
                line.resize(hash);
            std::istringstream words(line);
            sLine parsed{number, {}};
            std::string word;
            while (words >> word)
                parsed.words.push_back(word);
            if (!parsed.words.empty())
                m_lines.push_back(std::move(parsed));
        }
    }

    // Top-level keys can come in any order. A repeated scalar key overwrites the earlier value,
    // while "picture" and "emitter" append. Block readers advance m_next themselves, so this loop
    // resumes after each block's "end". An "end" at top level falls through to the unknown-word
    // error.
    sEffect parse()
    {
        sEffect effect;
        while (m_next < m_lines.size()) {
            const sLine& line = m_lines[m_next++];
            const std::string& key = line.words[0];
            if (key == "effect") {
                effect.name = word(line, 1);
            } else if (key == "version") {
                // Base 0 lets strtoul accept hexadecimal such as 0x28000 as well as decimal.
                effect.version = uint32_t(std::strtoul(word(line, 1).c_str(), nullptr, 0));
            } else if (key == "loop") {
                effect.loop = toInt(line, 1);
            } else if (key == "period") {
                effect.period = toFloat(line, 1);
            } else if (key == "ignore_pause") {
                effect.ignorePause = toBool(line, 1);
            } else if (key == "without_acceleration") {
                effect.withoutAcceleration = toBool(line, 1);
            } else if (key == "position") {
                effect.position = std::array<float, 2>{toFloat(line, 1), toFloat(line, 2)};
            } else if (key == "offset") {
                effect.offset = std::array<float, 2>{toFloat(line, 1), toFloat(line, 2)};
            } else if (key == "picture") {
                effect.pictures.push_back(parsePicture(word(line, 1)));
            } else if (key == "emitter") {
                effect.emitters.push_back(parseEmitter(word(line, 1)));
            } else {
                fail(line, "unknown word '" + key + "'");
            }
        }
        // The effect name is the only key the description must contain.
        if (effect.name.empty())
            throw cParseError("the description names no effect");
        return effect;
    }

  private:
    // Every line-related parse error goes through here and gets the prefix "line N: ".
    [[noreturn]] static void fail(const sLine& line, const std::string& what)
    {
        throw cParseError("line " + std::to_string(line.number) + ": " + what);
    }
    // words[0] always exists because empty lines were dropped, so the message can name the key
    // that is short of values.
    static const std::string& word(const sLine& line, size_t index)
    {
        if (index >= line.words.size())
            fail(line, "'" + line.words[0] + "' needs more values");
        return line.words[index];
    }
    // The whole word must be consumed: "1.5x" is rejected because end is left pointing at 'x'.
    static float toFloat(const sLine& line, size_t index)
    {
        const std::string& text = word(line, index);
        char* end = nullptr;
        const float value = std::strtof(text.c_str(), &end);
        if (end == text.c_str() || *end != 0)
            fail(line, "'" + text + "' is not a number");
        return value;
    }
    static int toInt(const sLine& line, size_t index)
    {
        const std::string& text = word(line, index);
        char* end = nullptr;
        // Base 0, so "0x10" reads as 16; the long result is narrowed to int.
        const long value = std::strtol(text.c_str(), &end, 0);
        if (end == text.c_str() || *end != 0)
            fail(line, "'" + text + "' is not a whole number");
        return int(value);
    }
    static bool toBool(const sLine& line, size_t index) { return toInt(line, index) != 0; }

    // Each word after the key is either "value" (time keeps its sKey default) or "time:value".
    // "smooth" in any position sets the flag. For example, "size 0:1 1:3 smooth" gives two keys
    // and smooth=true. In the time:value case, end comes from the second strtof, which parses the
    // value part.
    static sKeyList toKeys(const sLine& line)
    {
        sKeyList list;
        for (size_t i = 1; i < line.words.size(); ++i) {
            const std::string& text = line.words[i];
            if (text == "smooth") {
                list.smooth = true;
                continue;
            }
            const size_t colon = text.find(':');
            sKey key;
            char* end = nullptr;
            if (colon == std::string::npos) {
                key.value = std::strtof(text.c_str(), &end);
            } else {
                key.time = std::strtof(text.substr(0, colon).c_str(), &end);
                key.value = std::strtof(text.c_str() + colon + 1, &end);
            }
            if (end == nullptr || *end != 0)
                fail(line, "'" + text + "' is not a key (value or time:value)");
            list.keys.push_back(key);
        }
        // "smooth" on its own does not count as a key, so a line like "size smooth" fails here.
        if (list.keys.empty())
            fail(line, "a key list needs at least one key");
        return list;
    }

    // Hands the next stored line to a block reader. Running out of lines before "end" throws an
    // error that names the kind of block.
    const sLine& nextLine(const char* block)
    {
        if (m_next >= m_lines.size())
            throw cParseError(std::string("a ") + block + " block has no 'end'");
        return m_lines[m_next++];
    }

    // Fields that are not mentioned keep their sPicture defaults. A repeated key overwrites the
    // earlier value.
    sPicture parsePicture(const std::string& name)
    {
        sPicture picture;
        picture.name = name;
        for (;;) {
            const sLine& line = nextLine("picture");
            const std::string& key = line.words[0];
            if (key == "end")
                return picture;
            if (key == "id")
                picture.id = toInt(line, 1);
            else if (key == "image") {
                picture.kind = word(line, 1);
                picture.pixels = toInt(line, 2);
                // The optional fourth word of "image" must be exactly "rle" to set the flag; any
                // other word, or none, gives false.
                picture.rle = line.words.size() > 3 && line.words[3] == "rle";
            } else if (key == "color")
                picture.color = {toInt(line, 1), toInt(line, 2), toInt(line, 3)};
            else if (key == "frames")
                picture.frames = toInt(line, 1);
            else if (key == "size") {
                picture.width = toFloat(line, 1);
                picture.height = toFloat(line, 2);
            } else if (key == "speed")
                picture.speed = toFloat(line, 1);
            else if (key == "loops")
                picture.loops = toInt(line, 1);
            else if (key == "reverse")
                picture.reverse = toBool(line, 1);
            else if (key == "pingpong")
                picture.pingPong = toBool(line, 1);
            else if (key == "random_start")
                picture.randomStart = toBool(line, 1);
            else if (key == "atlas")
                picture.atlas = word(line, 1);
            else
                fail(line, "unknown picture word '" + key + "'");
        }
    }

    // Key-list names are matched before any other emitter word. A "layer" line recurses into
    // parseLayer, which can in turn call back here for sub-emitters. Every nested block needs its
    // own "end".
    std::unique_ptr<sEmitter> parseEmitter(const std::string& name)
    {
        auto emitter = std::make_unique<sEmitter>();
        emitter->name = name;
        for (;;) {
            const sLine& line = nextLine("emitter");
            const std::string& key = line.words[0];
            if (key == "end")
                return emitter;
            if (setList(line, kEmitterListNames, emitter->lists))
                continue;
            if (key == "color")
                emitter->color = {toFloat(line, 1), toFloat(line, 2), toFloat(line, 3),
                                  toFloat(line, 4)};
            else if (key == "shape")
                emitter->shape = shapeOf(line);
            else if (key == "points")
                emitter->points = toInt(line, 1);
            else if (key == "rows")
                emitter->rows = toInt(line, 1);
            else if (key == "regular")
                emitter->regular = toBool(line, 1);
            else if (key == "two_way") {
                emitter->twoWayA = toBool(line, 1);
                emitter->twoWayB = toBool(line, 2);
            } else if (key == "velocity") {
                emitter->velocityX = toFloat(line, 1);
                emitter->velocityY = toFloat(line, 2);
            } else if (key == "3d")
                emitter->is3D = toBool(line, 1);
            else if (key == "spawn_time")
                emitter->spawnTime = toInt(line, 1);
            else if (key == "stored_value")
                emitter->storedValue = toFloat(line, 1);
            else if (key == "layer")
                emitter->layers.push_back(parseLayer(word(line, 1)));
            else
                fail(line, "unknown emitter word '" + key + "'");
        }
    }

    // Accepts a name, mapped to its index in the listed order ("ellipse" gives 2), or a plain
    // number such as "7", which is passed through unchecked.
    static int shapeOf(const sLine& line)
    {
        static const char* const names[] = {"point", "line", "ellipse", "filled_ellipse",
                                            "rectangle"};
        for (int i = 0; i < 5; ++i) {
            if (word(line, 1) == names[i])
                return i;
        }
        return toInt(line, 1);
    }

    // Linear search of the line's key against the names. On a match at index i, lists[i] is
    // replaced. Returning false tells the caller to try its other keys.
    template <size_t N>
    static bool setList(const sLine& line, const std::array<const char*, N>& names,
                        std::array<sKeyList, N>& lists)
    {
        for (size_t i = 0; i < N; ++i) {
            if (line.words[0] == names[i]) {
                lists[i] = toKeys(line);
                return true;
            }
        }
        return false;
    }

    std::unique_ptr<sLayer> parseLayer(const std::string& name)
    {
        auto layer = std::make_unique<sLayer>();
        layer->name = name;
        for (;;) {
            const sLine& line = nextLine("layer");
            const std::string& key = line.words[0];
            if (key == "end")
                return layer;
            if (setList(line, kLayerListNames, layer->lists))
                continue;
            if (key == "picture")
                layer->picture = toInt(line, 1);
            else if (key == "additive")
                layer->additive = toBool(line, 1);
            else if (key == "source_alpha")
                layer->sourceAlpha = toBool(line, 1);
            else if (key == "rotation") {
                const std::string& mode = word(line, 1);
                // "motion" gives 0 and "random" gives 1. Any other word, including a misspelling,
                // gives 2 without an error.
                layer->rotationMode = mode == "motion" ? 0 : mode == "random" ? 1 : 2;
            } else if (key == "angle")
                layer->angle = toInt(line, 1);
            else if (key == "flip") {
                layer->flipU = toBool(line, 1);
                layer->flipV = toBool(line, 2);
            } else if (key == "burst") {
                // A "burst" line both turns bursting on and sets the count. There is no form that
                // turns it back off.
                layer->burst = true;
                layer->burstCount = toInt(line, 1);
            } else if (key == "immortal")
                layer->immortal = toBool(line, 1);
            else if (key == "random_spin_sign")
                layer->randomSpinSign = toBool(line, 1);
            else if (key == "random_orbit_sign")
                layer->randomOrbitSign = toBool(line, 1);
            else if (key == "uniform_size")
                layer->uniformSize = toBool(line, 1);
            else if (key == "newest_first")
                layer->newestFirst = toBool(line, 1);
            else if (key == "follow")
                layer->follow = toFloat(line, 1);
            else if (key == "orientation")
                layer->orientation = toInt(line, 1);
            else if (key == "local_angles")
                layer->localAngles = {toFloat(line, 1), toFloat(line, 2), toFloat(line, 3)};
            else if (key == "hot_spot") {
                layer->hotX = toFloat(line, 1);
                layer->hotY = toFloat(line, 2);
            } else if (key == "gradient")
                parseGradient(line, *layer);
            else if (key == "mesh")
                layer->meshes.push_back(
                    {toInt(line, 1), toInt(line, 2), toFloat(line, 3), toBool(line, 4)});
            else if (key == "emitter")
                layer->subEmitters.push_back(parseEmitter(word(line, 1)));
            else
                fail(line, "unknown layer word '" + key + "'");
        }
    }

    // A line such as "gradient 0:1,1,1,1 1:1,0,0,0 repeat 2" gives two colour keys and a repeat of
    // 2. The key list is cleared first, so a later gradient line replaces the earlier keys.
    // gradientRandom and gradientRepeat are only ever set here, never cleared.
    static void parseGradient(const sLine& line, sLayer& layer)
    {
        layer.gradient.clear();
        for (size_t i = 1; i < line.words.size(); ++i) {
            const std::string& text = line.words[i];
            if (text == "random") {
                layer.gradientRandom = true;
            } else if (text == "repeat") {
                // The pre-increment consumes the count word so it is not read as a colour key. If
                // no word follows "repeat", word() reports the shortage.
                layer.gradientRepeat = toInt(line, ++i);
            } else {
                sColorKey key{};
                // All five fields must be read, in the form time:r,g,b,a.
                if (std::sscanf(text.c_str(), "%f:%f,%f,%f,%f", &key.time, &key.r, &key.g, &key.b,
                                &key.a) != 5)
                    fail(line, "'" + text + "' is not a colour key (time:r,g,b,a)");
                layer.gradient.push_back(key);
            }
        }
        if (layer.gradient.empty())
            fail(line, "a gradient needs at least one key");
    }

    // Filled once by the constructor. m_next is the single cursor shared by parse and every block
    // reader, so lines are consumed strictly in order.
    std::vector<sLine> m_lines;
    size_t m_next = 0;
};

} // namespace

// Parses the text into an effect, throwing cParseError for malformed text or when no effect name
// is given.
sEffect parseEffect(const std::string& text)
{
    return cParser(text).parse();
}

namespace
{

// Depth-first walk that adds each layer's picture id, then descends into that layer's
// sub-emitters. Duplicate ids are kept.
void collectPictureIds(const sEmitter& emitter, std::vector<int>& ids)
{
    for (const auto& layer : emitter.layers) {
        ids.push_back(layer->picture);
        for (const auto& sub : layer->subEmitters)
            collectPictureIds(*sub, ids);
    }
}

} // namespace

// Returns the names of pictures whose id no layer references at any nesting depth, in declaration
// order. The lookup is a linear find per picture. Two pictures sharing an id are both treated as
// used if either is referenced.
std::vector<std::string> unusedPictures(const sEffect& effect)
{
    std::vector<int> used;
    for (const auto& emitter : effect.emitters)
        collectPictureIds(*emitter, used);
    std::vector<std::string> unused;
    for (const sPicture& picture : effect.pictures) {
        if (std::find(used.begin(), used.end(), picture.id) == used.end())
            unused.push_back(picture.name);
    }
    return unused;
}

} // namespace effectgen
