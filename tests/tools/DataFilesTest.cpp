// The committed data files the engine reads at start: well-formed, holding
// every section and key the engine needs, string tables complete in both
// languages with the same substitution markers and drawable with the
// generated fonts, every text the data shows translated, Russian button
// captions inside their buttons and texts inside their boxes, and the loading
// bar pointing at pictures and fonts that exist.
#include "support/BuildPaths.h"
#include "support/tools/ContentReaders.h"

#include "TextConversions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <regex>
#include <set>
#include <sstream>

namespace
{

using namespace contenttest;

const std::filesystem::path sourceData = std::filesystem::path(zdtest::sourceDir()) / "data";

// Parses a file under sourceData or the built data directory into a tree; every test reads its XML
// through here, so a file that fails to parse fails the test that needs it.
std::unique_ptr<XmlNode> load(const std::filesystem::path& file)
{
    return parseXml(readBytes(file));
}

// Reads an attribute as a float. A missing key makes at() throw and a non-numeric value makes stof
// throw, and either way the test reports a failure instead of going on with a default.
float number(const XmlNode& node, const std::string& key)
{
    return std::stof(node.attributes.at(key));
}

TEST(DataFiles, ConstantsHoldTheEngineSections)
{
    const auto root = load(sourceData / "sys" / "constants.xml");
    const XmlNode* game = root->child("game");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->attributes.at("app_directory"), "Zirudorave");
    EXPECT_EQ(game->attributes.at("window_title"), "Zirudorave");
    EXPECT_FALSE(game->attributes.at("profiles").empty());
    // The committed value of this switch must stay "0".
    EXPECT_EQ(game->attributes.at("DumpStrings"), "0");
    const XmlNode* time = root->child("Time");
    ASSERT_NE(time, nullptr);
    // Exact float equality holds because whole numbers such as 15 and 200 convert to a float with
    // no rounding.
    EXPECT_EQ(number(*time, "MinFps"), 15.0f);
    EXPECT_EQ(number(*time, "MaxFps"), 200.0f);
    const XmlNode* graphics = root->child("graphics");
    ASSERT_NE(graphics, nullptr);
    // Only presence is checked; the values of these graphics keys may be anything.
    for (const char* key : {"only_windowed", "sys_font_color", "back_color", "show_triangles",
                            "show_fps", "show_cursor_pos"})
        EXPECT_EQ(graphics->attributes.count(key), 1u) << key;
    // lightConfig's count says how many lightsN sections exist: a count of 2 requires lights0 and
    // lights1. Each section's own count N then requires thirteen keys per light, from light_0_type
    // up to light_(N-1)_phi.
    const int configs = static_cast<int>(number(*root->child("lightConfig"), "count"));
    for (int i = 0; i < configs; ++i) {
        const XmlNode* lights = root->child("lights" + std::to_string(i));
        ASSERT_NE(lights, nullptr);
        const int count = static_cast<int>(number(*lights, "count"));
        for (int j = 0; j < count; ++j)
            for (const char* key :
                 {"type", "diffuse", "specular", "ambient", "position", "direction", "range",
                  "falloff", "attenuation0", "attenuation1", "attenuation2", "theta", "phi"})
                EXPECT_EQ(lights->attributes.count("light_" + std::to_string(j) + "_" + key), 1u)
                    << key;
    }
}

TEST(DataFiles, SettingsStartWindowedAtTheGameSize)
{
    const auto root = load(sourceData / "sys" / "settings.xml");
    const XmlNode* graphics = root->child("graphics");
    ASSERT_NE(graphics, nullptr);
    EXPECT_EQ(graphics->attributes.at("fullscreen"), "0");
    EXPECT_EQ(graphics->attributes.at("width"), "960");
    EXPECT_EQ(graphics->attributes.at("height"), "640");
    const XmlNode* sound = root->child("Sound");
    ASSERT_NE(sound, nullptr);
    // Both volumes are fractions: "0.8" passes, while "80" fails the upper bound.
    for (const char* key : {"Sound", "Music"}) {
        EXPECT_GE(number(*sound, key), 0.0f);
        EXPECT_LE(number(*sound, key), 1.0f);
    }
}

TEST(DataFiles, AppSettingsHoldEveryKeyTheGameReads)
{
    const auto root = load(sourceData / "common" / "app_settings.xml");
    // The keys are matched character for character, so each one is listed exactly as the data
    // spells it. Only presence is checked, not values.
    for (const char* key : {"mainmenu_music",
                            "dialog_appear_time",
                            "dialog_appear_max_zoom",
                            "dialog_shadow_alpha",
                            "start_mcoins",
                            "fast_game_speed",
                            "normal_game_speed",
                            "first_game_session_missions",
                            "count_mission_in_winter_world",
                            "coins_for_login",
                            "coins_for_invited_friend",
                            "revard_for_post_about_missions_resuls",
                            "gold_missions_to_rateme",
                            "coins_for_gold_level",
                            "invoke_wave_money_offset",
                            "invoke_next_wave_money_coeficient",
                            "invoke_next_wave_percent",
                            "mission_to_invoke_next_wave",
                            "mission_music",
                            "boss_music",
                            "money_start",
                            "money_finish",
                            "world_size",
                            "cell_radius",
                            "game_over_color",
                            "duoble_click_zooming",
                            "speed_coefficient_for_last_enemy",
                            "flying_enemies_shadow_delta",
                            "repair_and_upgrade_height_coef",
                            "tower_hit_delay",
                            "tower_selection_area_radius",
                            "shadow_angle",
                            "mission_to_open_freeze",
                            "mission_to_open_repair",
                            "mission_name_to_open_flames",
                            "first_mission_name",
                            "number_of_missions_in_pack",
                            "stars_to_finish_pack_of_missions",
                            "coins_for_open_gate",
                            "mission_to_open_commanders",
                            "mission_to_open_tournamnet",
                            "mission_to_open_castle_shop",
                            "mission_to_open_magic_shop",
                            "skill_points_to_coins",
                            "locked_specialization_string",
                            "invoke_wave_tuttorial_time",
                            "mission_to_open_meteor",
                            "mission_to_open_resurrection",
                            "mission_to_open_mages",
                            "mission_to_open_flames",
                            "mission_to_open_balistas",
                            "mission_name_to_open_mages",
                            "mission_name_to_open_balistas"})
        EXPECT_EQ(root->attributes.count(key), 1u) << key;
    // The section must exist as a child of the root, not as an attribute.
    EXPECT_NE(root->child("linux"), nullptr) << "the platform override section";
#if defined(ZD_HAVE_TOOLS)
    // The music it names is one the sound generator makes.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(zdtest::builtDataDir()) /
                                        root->attributes.at("mainmenu_music")));
#endif
}

// Every entry: one "text" and one "translation"; keys distinct.
std::map<std::string, std::string> readTable(const std::filesystem::path& file)
{
    const auto root = load(file);
    std::map<std::string, std::string> table;
    // Each child of the table's root is one entry. An entry without both parts fails and is
    // skipped. An empty translation fails but is still stored. A duplicate key fails and keeps its
    // first translation, because emplace never overwrites.
    for (const auto& entry : root->children) {
        const XmlNode* text = entry->child("text");
        const XmlNode* translation = entry->child("translation");
        EXPECT_TRUE(text != nullptr && translation != nullptr) << file;
        if (text == nullptr || translation == nullptr)
            continue;
        EXPECT_FALSE(translation->text.empty()) << text->text;
        EXPECT_TRUE(table.emplace(text->text, translation->text).second)
            << "duplicate " << text->text;
    }
    return table;
}

// The substitution markers of a text, sorted: "%d", "%s", the numbered "%d1"
// and "%d2", "{0}". A translation that drops, adds or changes one shows a
// raw marker or loses the number it stands for.
std::vector<std::string> substitutionMarkers(const std::string& text)
{
    // Matches '%' followed by one lowercase letter and an optional digit, or digits in braces.
    // "10% tougher" gives nothing, because '%' is followed by a space. "+%d% and {0}" gives "%d"
    // and "{0}". Sorting makes the comparison ignore order, so a translation may move its markers
    // around.
    static const std::regex marker(R"(%[a-z][0-9]?|\{[0-9]+\})");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), marker);
         it != std::sregex_iterator(); ++it)
        found.push_back(it->str());
    std::sort(found.begin(), found.end());
    return found;
}

TEST(DataFiles, SubstitutionMarkersOfEveryKindAreFound)
{
    EXPECT_EQ(substitutionMarkers("Slows by %d1 for %d2 s"),
              (std::vector<std::string>{"%d1", "%d2"}));
    EXPECT_EQ(substitutionMarkers("I won a star on %s with %d points!"),
              (std::vector<std::string>{"%d", "%s"}));
    EXPECT_EQ(substitutionMarkers("Damage +%d% and {0}"), (std::vector<std::string>{"%d", "{0}"}));
    EXPECT_EQ(substitutionMarkers("Towers are 10% tougher."), std::vector<std::string>());
}

// The number of forms of each counted-word group ("{mission|missions}") of a
// text; groups without a bar ("{0}") are markers, not counted words.
std::vector<size_t> pluralGroupSizes(const std::string& text)
{
    // A group is a pair of braces with no braces inside and at least one bar, so "{0}" never
    // matches. In "{mission|missions}" the capture holds one bar, which counts as two forms.
    static const std::regex group(R"(\{([^{}]*\|[^{}]*)\})");
    std::vector<size_t> sizes;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), group);
         it != std::sregex_iterator(); ++it) {
        const std::string forms = (*it)[1].str();
        sizes.push_back(static_cast<size_t>(std::count(forms.begin(), forms.end(), '|')) + 1);
    }
    return sizes;
}

// Every counted-word group of a text has the forms of its language's rule
// (English one/other, Russian one/few/many), and names the forms of a count.
void expectPluralForms(const std::string& text, size_t forms, const std::string& where)
{
    // Every group must have the language's number of forms. A text with any group must also
    // contain "%d", since the count chooses the form: "{day|days}" without "%d" fails.
    const std::vector<size_t> sizes = pluralGroupSizes(text);
    for (size_t size : sizes) {
        EXPECT_EQ(size, forms) << where << ": " << text;
    }
    if (!sizes.empty()) {
        EXPECT_NE(text.find("%d"), std::string::npos) << where << " counts nothing: " << text;
    }
}

TEST(DataFiles, PluralGroupsAreFoundAndCounted)
{
    EXPECT_EQ(pluralGroupSizes("Win %d {mission|missions} in {0} {day|days}"),
              (std::vector<size_t>{2, 2}));
    EXPECT_EQ(pluralGroupSizes("%d {миссию|миссии|миссий}"), (std::vector<size_t>{3}));
    EXPECT_TRUE(pluralGroupSizes("{0} and {1}").empty());
}

TEST(DataFiles, RussianTableTranslatesEveryEnglishKey)
{
    const auto english = readTable(sourceData / "sys" / "strings.xml");
    const auto russian = readTable(sourceData / "lang" / "ru" / "sys" / "strings.xml");
    EXPECT_FALSE(english.empty());
    for (const auto& [key, text] : english)
        EXPECT_EQ(russian.count(key), 1u) << key;
    // The Russian table also holds entries keyed by plain English texts that have no English
    // entry, so it must be strictly larger.
    EXPECT_GT(russian.size(), english.size()) << "Russian also translates plain English texts";
    // A key's translation keeps the markers of its English text; a plain
    // English text is its own English form.
    for (const auto& [key, translation] : russian) {
        const auto englishText = english.find(key);
        // When the key is not in the English table it is itself the English text. A key such as
        // "Towers are 10% tougher." is then compared with its own markers.
        const std::string& source = englishText != english.end() ? englishText->second : key;
        EXPECT_EQ(substitutionMarkers(translation), substitutionMarkers(source))
            << key << ": " << translation;
        expectPluralForms(source, 2, "English " + key);
        expectPluralForms(translation, 3, "Russian " + key);
    }
    // English texts are checked here as well, so one whose key is missing from the Russian table
    // still has its plural forms checked.
    for (const auto& [key, text] : english)
        expectPluralForms(text, 2, "English " + key);
    // The rule each table names picks the forms at formatting.
    EXPECT_EQ(english.at("plural_rule"), "en");
    EXPECT_EQ(russian.at("plural_rule"), "ru");
}

// Where the data names texts the player reads: below data/, files whose path
// matches, elements whose name matches, and these attributes. Layout texts
// ("string") are read through the table unless the element says
// localized="0" (names of programs and libraries, numbers).
struct sShownTexts {
    // A regex matched against the whole path relative to data/: "game/worlds/[a-z]+_[0-9]+\\.xml"
    // accepts "game/worlds/abc_12.xml" but not "game/worlds/abc.xml".
    const char* files;
    // A regex matched against the whole name of each element, at any depth.
    const char* elements;
    // A regex matched against the whole name of each attribute of a matching element.
    const char* attributes;
    // The fewest distinct texts the row must collect. This keeps a pattern that stops matching
    // from passing with nothing to check.
    size_t atLeast;
};

// The rows overlap freely. The first gathers every layout "string" in every file, and the others
// add attributes that only some files show.
const sShownTexts kShownTexts[] = {
    {".*", ".*", "string", 120},
    {"game/achievements\\.xml", ".*", "title|description", 100},
    {"game/worlds/[a-z]+_[0-9]+\\.xml", "group[0-9]+", "title|name", 5},
    {"game/briefing/mission_descriptions\\.xml", ".*", "name", 6},
    {"(castle|shop)/.*", "icon|button", "name", 10},
    {"(castle|shop)/.*", ".*", "description(_[0-9a-z]+)?|locked_description|buy_button_start_text",
     40},
    {"castle/castle_on_field\\.xml", "no_damage", "value", 1},
    {"common/tooltip\\.xml", "tip", "text", 10},
    {"common/app_settings\\.xml", ".*", "locked_specialization_string", 1},
};

// The localized="0" exemption covers only the "string" attribute of that same element and is not
// inherited by children. A value counts only if it holds a letter, so "120" or "%d" alone is
// skipped. Children are searched whether or not the parent's name matched.
void collectShownTexts(const XmlNode& node, const sShownTexts& where, std::set<std::string>& out)
{
    const std::regex elements(where.elements);
    const std::regex attributes(where.attributes);
    const auto localized = node.attributes.find("localized");
    const bool plain = localized != node.attributes.end() && localized->second == "0";
    if (std::regex_match(node.name, elements))
        for (const auto& [name, value] : node.attributes)
            if (std::regex_match(name, attributes) && !(plain && name == "string") &&
                std::any_of(value.begin(), value.end(), [](char c) {
                    return std::isalpha(static_cast<unsigned char>(c)) != 0;
                }))
                out.insert(value);
    for (const auto& child : node.children)
        collectShownTexts(*child, where, out);
}

TEST(DataFiles, EveryTextTheDataShowsHasARussianTranslation)
{
    const auto english = readTable(sourceData / "sys" / "strings.xml");
    const auto russian = readTable(sourceData / "lang" / "ru" / "sys" / "strings.xml");
    // Lowercase words joined by at least one underscore, such as "buy_button", are taken as table
    // keys. "Buy" and "tower" are taken as English texts.
    const std::regex keyLike("[a-z0-9]+(_[a-z0-9]+)+");
    std::vector<std::string> files;
    // Paths are relative to data/ with forward slashes. The translated trees under lang/ and the
    // English table itself are left out, since they hold translations and not texts to translate.
    for (const std::string& file : listFiles(sourceData))
        if (file.size() > 4 && file.compare(file.size() - 4, 4, ".xml") == 0 &&
            file.rfind("lang/", 0) != 0 && file != "sys/strings.xml")
            files.push_back(file);
    for (const sShownTexts& where : kShownTexts) {
        const std::regex paths(where.files);
        std::set<std::string> texts;
        for (const std::string& file : files)
            if (std::regex_match(file, paths))
                collectShownTexts(*load(sourceData / file), where, texts);
        EXPECT_GE(texts.size(), where.atLeast) << where.files << " " << where.attributes;
        for (const std::string& text : texts) {
            // Every collected value, whether an English text or a key, must be a key of the
            // Russian table.
            EXPECT_EQ(russian.count(text), 1u) << where.files << ": \"" << text << "\"";
            // A key without an English entry would show as the key itself.
            if (std::regex_match(text, keyLike)) {
                EXPECT_EQ(english.count(text), 1u) << where.files << ": key " << text;
            }
        }
    }
}

#if defined(ZD_HAVE_TOOLS)
TEST(DataFiles, EveryFontDrawsEveryCharacterOfBothTables)
{
    // Keys are gathered along with translations, because a plain English key is shown as itself.
    // Everything is converted to UTF-16 units, which is how the fonts index their glyphs.
    std::u16string all;
    for (const auto& file :
         {sourceData / "sys" / "strings.xml", sourceData / "lang" / "ru" / "sys" / "strings.xml"})
        for (const auto& [key, text] : readTable(file))
            all += utf8ToWide(key) + utf8ToWide(text);
    for (const std::string name :
         {"small", "normal", "normal_outline", "big", "title", "label", "label_title"}) {
        const FontFile font = readFontFile(
            readBytes(std::filesystem::path(zdtest::builtDataDir()) / "fonts" / (name + ".fnt")));
        for (const char16_t c : all)
            if (c != u' ' && c != 0xA0 && c != u'\n') {
                EXPECT_EQ(font.byCode.count(static_cast<uint16_t>(c)), 1u)
                    << name << ": U+" << std::hex << int(c);
            }
    }
}

// A generated font's advances in pixels, as the game measures a line: each
// glyph's advance times the texture width plus the spacing between symbols,
// a space the layout's space width, all times the multiplier.
class cLineMeasure
{
  public:
    // The font path is relative to the built data directory. The texture is that path with its
    // last four characters replaced: "fonts/small.fnt" reads "fonts/small.png". Its size turns
    // glyph coordinates, stored as fractions, into pixels.
    explicit cLineMeasure(const std::string& font)
        : m_font(readFontFile(readBytes(std::filesystem::path(zdtest::builtDataDir()) / font)))
    {
        const Image texture = decodePng(readBytes(std::filesystem::path(zdtest::builtDataDir()) /
                                                  (font.substr(0, font.size() - 4) + ".png")));
        m_textureWidth = float(texture.width);
        m_textureHeight = float(texture.height);
    }

    float width(const std::string& text, const XmlNode& layout) const
    {
        const auto attribute = [&layout](const char* name, float fallback) {
            const auto found = layout.attributes.find(name);
            return found != layout.attributes.end() ? std::stof(found->second) : fallback;
        };
        // Layout attributes override these defaults. A layout with none uses a 10-pixel space, no
        // gap and no scaling.
        const float space = attribute("spacewidth", 10.0f);
        const float between = attribute("intersymbol", 0.0f);
        const float multiplier = attribute("multiplier", 1.0f);
        float width = 0.0f;
        // With intersymbol 1, multiplier 0.5 and a glyph advance of 0.05 on a 256-wide texture, a
        // glyph adds (12.8+1)*0.5 = 6.9 and a space adds (1+10)*0.5 = 5.5, so "A A" measures 19.3.
        // A character the font lacks adds nothing.
        for (const char16_t c : utf8ToWide(text)) {
            const auto glyph = m_font.byCode.find(static_cast<uint16_t>(c));
            if (c == u' ' || c == 0xA0)
                width += (between + space) * multiplier;
            else if (glyph != m_font.byCode.end())
                width += (glyph->second.advance * m_textureWidth + between) * multiplier;
        }
        return width;
    }

    // Lines the text takes when broken at spaces to fit this width, as a
    // multi-line text box breaks it.
    int lines(const std::string& text, const XmlNode& layout, float boxWidth) const
    {
        // Greedy wrapping: a word moves to a new line only when the current line already has a
        // word and the longer line is too wide. A single word wider than the box stays where it is
        // and is counted once. Any whitespace, newlines included, separates words, so explicit
        // line breaks add no lines. An empty text counts as one line.
        int count = 1;
        std::string line;
        std::istringstream words(text);
        for (std::string word; words >> word;) {
            const std::string longer = line.empty() ? word : line + " " + word;
            if (!line.empty() && width(longer, layout) > boxWidth) {
                ++count;
                line = word;
            } else {
                line = longer;
            }
        }
        return count;
    }

    // Every cell spans the whole line.
    float lineHeight() const
    {
        // The height of the cell of 'A' stands for every line, and at() throws for a font without
        // 'A'. With firstV 0.1, secondV 0.2 and a 512-high texture, a line is 51.2 pixels. abs()
        // accepts V coordinates in either order.
        const FontGlyph& glyph = m_font.byCode.at(u'A');
        return std::abs(glyph.secondV - glyph.firstV) * m_textureHeight;
    }

  private:
    // Holds the glyph table; the two texture sizes below convert its fractions into pixels.
    FontFile m_font;
    float m_textureWidth;
    float m_textureHeight;
};

// The text a caption shows in a language: its entry in the table, else the
// text itself, with two-digit numbers in place of the markers.
std::string captionInLanguage(const std::map<std::string, std::string>& table,
                              const std::string& text)
{
    // Markers such as "%d" or "%d1" become "10", so "%d coins" is measured as "10 coins". Brace
    // markers stay as written. Without an entry, the text itself is measured, just as the game
    // would show it.
    const auto entry = table.find(text);
    static const std::regex marker("%[a-z][0-9]?");
    return std::regex_replace(entry != table.end() ? entry->second : text, marker, "10");
}

// A button's caption centred on it: the button's width, and the caption.
void collectCaptions(const XmlNode& node, std::vector<std::pair<float, const XmlNode*>>& out)
{
    // A caption is taken only from an element that has both a button with an "out" face and a
    // caption child.
    const XmlNode* button = node.child("button");
    const XmlNode* caption = node.child("caption");
    const XmlNode* face = button != nullptr ? button->child("out") : nullptr;
    if (face != nullptr && caption != nullptr && caption->attributes.count("font") &&
        caption->attributes.count("string") && caption->attributes.count("position")) {
        // The button width is the first number of sprite_size. Otherwise it is the third number of
        // rect, after skipping the first two.
        const auto size = face->attributes.count("sprite_size") ? face->attributes.at("sprite_size")
                                                                : face->attributes.at("rect");
        std::istringstream sizes(size);
        float width = 0.0f;
        if (!face->attributes.count("sprite_size")) {
            float skipped = 0.0f;
            sizes >> skipped >> skipped;
        }
        sizes >> width;
        const float centre = std::stof(caption->attributes.at("position"));
        const auto align = caption->attributes.find("align");
        // Only captions with align "0" whose position lies strictly inside the button are
        // collected. The stored node pointers stay valid only while the parsed tree lives.
        if (align != caption->attributes.end() && align->second == "0" && centre > 0.0f &&
            centre < width)
            out.emplace_back(width, caption);
    }
    for (const auto& child : node.children)
        collectCaptions(*child, out);
}

// A translation never runs over the edges of the button it names where the
// English fits. Only a caption marked auto_scale shrinks, to its own box.
TEST(DataFiles, RussianButtonCaptionsFitWhereTheEnglishFits)
{
    const auto english = readTable(sourceData / "sys" / "strings.xml");
    const auto russian = readTable(sourceData / "lang" / "ru" / "sys" / "strings.xml");
    // Fonts are cached by path, so each one is built once; try_emplace constructs only when the
    // path is new.
    std::map<std::string, cLineMeasure> fonts;
    size_t measured = 0;
    for (const std::string& file : listFiles(sourceData)) {
        if (file.size() < 4 || file.compare(file.size() - 4, 4, ".xml") != 0 ||
            file.rfind("lang/", 0) == 0 || file == "sys/strings.xml")
            continue;
        std::vector<std::pair<float, const XmlNode*>> captions;
        const auto root = load(sourceData / file);
        collectCaptions(*root, captions);
        for (const auto& [buttonWidth, caption] : captions) {
            const std::string& font = caption->attributes.at("font");
            const cLineMeasure& measure = fonts.try_emplace(font, font).first->second;
            const std::string& text = caption->attributes.at("string");
            // A caption marked auto_scale="1" that has a size is drawn no wider than the first
            // number of that size, so its measured width is capped there.
            const auto shown = [caption = caption](float width) {
                const auto scaled = caption->attributes.find("auto_scale");
                const auto box = caption->attributes.find("size");
                if (scaled == caption->attributes.end() || scaled->second != "1" ||
                    box == caption->attributes.end())
                    return width;
                return std::min(width, std::stof(box->second));
            };
            const float englishWidth =
                shown(measure.width(captionInLanguage(english, text), *caption));
            const float russianWidth =
                shown(measure.width(captionInLanguage(russian, text), *caption));
            // Two pixels inside each rounded end.
            EXPECT_LE(russianWidth, std::max(buttonWidth - 4.0f, englishWidth))
                << file << ": \"" << captionInLanguage(russian, text) << "\" on a button "
                << buttonWidth << " wide";
            ++measured;
        }
    }
    // At least 50 measured captions, so a change that stops the search from finding buttons fails
    // here.
    EXPECT_GE(measured, 50u);
}

void collectTextBoxes(const XmlNode& node, std::vector<const XmlNode*>& out)
{
    // Only multi-line boxes that name a size, a font and a string are collected. A box missing any
    // of them is skipped, and its children are still searched.
    const auto flag = node.attributes.find("multiline");
    if (flag != node.attributes.end() && flag->second == "1" && node.attributes.count("size") &&
        node.attributes.count("font") && node.attributes.count("string"))
        out.push_back(&node);
    for (const auto& child : node.children)
        collectTextBoxes(*child, out);
}

// A translation broken into lines stays inside its box where the English
// does: the lines below the box would run over the picture around it.
TEST(DataFiles, RussianTextsStayInsideTheirBoxesWhereTheEnglishDoes)
{
    const auto english = readTable(sourceData / "sys" / "strings.xml");
    const auto russian = readTable(sourceData / "lang" / "ru" / "sys" / "strings.xml");
    std::map<std::string, cLineMeasure> fonts;
    size_t measured = 0;
    for (const std::string& file : listFiles(sourceData)) {
        if (file.size() < 4 || file.compare(file.size() - 4, 4, ".xml") != 0 ||
            file.rfind("lang/", 0) == 0 || file == "sys/strings.xml")
            continue;
        std::vector<const XmlNode*> boxes;
        const auto root = load(sourceData / file);
        collectTextBoxes(*root, boxes);
        for (const XmlNode* box : boxes) {
            const std::string& text = box->attributes.at("string");
            if (text.empty())
                continue;
            const std::string& font = box->attributes.at("font");
            const cLineMeasure& measure = fonts.try_emplace(font, font).first->second;
            float width = 0.0f;
            float height = 0.0f;
            // Size holds width then height.
            std::istringstream(box->attributes.at("size")) >> width >> height;
            const float englishHeight =
                float(measure.lines(captionInLanguage(english, text), *box, width)) *
                measure.lineHeight();
            const float russianHeight =
                float(measure.lines(captionInLanguage(russian, text), *box, width)) *
                measure.lineHeight();
            // With a 60-high box and 20-pixel lines, a three-line Russian text (60) passes even
            // where the English takes two lines. A four-line text (80) fails unless the English
            // also takes four.
            EXPECT_LE(russianHeight, std::max(height, englishHeight))
                << file << ": \"" << captionInLanguage(russian, text) << "\" in a box " << width
                << " x " << height;
            ++measured;
        }
    }
    EXPECT_GE(measured, 20u);
}

// A hint's bubble is as wide as its width rounded up to whole middle tiles,
// and as high as the text box of its style.
TEST(DataFiles, RussianHintsStayInsideTheirBubblesWhereTheEnglishDoes)
{
    const auto english = readTable(sourceData / "sys" / "strings.xml");
    const auto russian = readTable(sourceData / "lang" / "ru" / "sys" / "strings.xml");
    const auto root = load(sourceData / "common" / "tooltip.xml");
    // The bubble style used for every hint is background_up, and its text child gives the font,
    // layout and box height.
    const XmlNode* style = root->child("background")->child("background_up");
    ASSERT_NE(style, nullptr);
    const XmlNode* box = style->child("text");
    float tile = 0.0f;
    std::istringstream middle(style->child("middle")->attributes.at("rect"));
    // The third number of the middle piece's rect is the tile width; the first two are
    // overwritten.
    middle >> tile >> tile >> tile;
    float height = 0.0f;
    // The second number of size is the text box height; the first read is overwritten.
    std::istringstream(box->attributes.at("size")) >> height >> height;
    const cLineMeasure measure(box->attributes.at("font"));
    size_t measured = 0;
    for (const auto& tip : root->child("tips")->children) {
        // Empty places keep the numbers of the hints after them.
        if (!tip->attributes.count("text"))
            continue;
        // A width of 150 with 64-pixel tiles becomes ceil(2.34)*64 = 192.
        const float width = std::ceil(std::stof(tip->attributes.at("width")) / tile) * tile;
        const std::string& text = tip->attributes.at("text");
        const float englishHeight =
            float(measure.lines(captionInLanguage(english, text), *box, width)) *
            measure.lineHeight();
        const float russianHeight =
            float(measure.lines(captionInLanguage(russian, text), *box, width)) *
            measure.lineHeight();
        EXPECT_LE(russianHeight, std::max(height, englishHeight))
            << text << ": \"" << captionInLanguage(russian, text) << "\"";
        ++measured;
    }
    // At least ten hints must have been measured.
    EXPECT_GE(measured, 10u);
}
#endif

#if defined(ZD_HAVE_TOOLS)
TEST(DataFiles, LoadingBarLayoutUsesExistingPicturesAndFonts)
{
    const auto root = load(sourceData / "progressbar" / "progressbar.xml");
    const XmlNode* bar = root->child("progress");
    ASSERT_NE(bar, nullptr) << "the union's child named progress";
    // Only direct children of the bar are searched. With several images tagged progress, the last
    // one is kept.
    const XmlNode* picture = nullptr;
    for (const auto& c : bar->children)
        if (c->name == "image" && c->attributes.count("tag") &&
            c->attributes.at("tag") == "progress")
            picture = c.get();
    ASSERT_NE(picture, nullptr) << "the bar's own progress picture";

    std::set<std::string> listed;
    // The built texture list names every generated texture, and sprites must refer to one of these
    // names.
    const auto textureList = load(std::filesystem::path(zdtest::builtDataDir()) / "textures.xml");
    for (const auto& entry : textureList->children)
        listed.insert(entry->attributes.at("name"));
    // Depth-first walk with an explicit stack, starting from the root, so every node is visited
    // once.
    std::vector<const XmlNode*> pending{root.get()};
    size_t sprites = 0;
    while (!pending.empty()) {
        const XmlNode* node = pending.back();
        pending.pop_back();
        for (const auto& c : node->children)
            pending.push_back(c.get());
        // A node naming a font must also name a texture, since at() throws otherwise. Both files
        // must exist in the built data directory.
        if (node->attributes.count("font")) {
            EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(zdtest::builtDataDir()) /
                                                node->attributes.at("font")));
            EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(zdtest::builtDataDir()) /
                                                node->attributes.at("texture")));
        } else if (node->attributes.count("texture")) {
            EXPECT_EQ(listed.count(node->attributes.at("texture")), 1u)
                << node->attributes.at("texture");
            EXPECT_EQ(node->attributes.count("rect"), 1u) << "sprites give their size in rect";
            ++sprites;
        }
    }
    // The loading bar layout must have exactly two sprites.
    EXPECT_EQ(sprites, 2u);
}
#endif

} // namespace
