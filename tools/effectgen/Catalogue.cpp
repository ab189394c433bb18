// The effects catalogue (see Catalogue.h).
#include "Catalogue.h"

#include "Files.h"

#include <locale>
#include <sstream>

namespace effectgen
{

namespace
{

// Uses the classic locale so decimals always use "." whatever the user's locale. Default stream
// precision gives six significant digits, so 0.1234567 is written as "0.123457".
std::string number(float value)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

} // namespace

std::string effectFileName(const sEffect& effect)
{
    return "particles/" + effect.name + ".blaze";
}

std::string catalogueEntry(const sEffect& effect)
{
    // Name and path are XML-escaped so a quote in an effect name cannot end the attribute early.
    std::string entry = "<effect name=\"" + Engine::escapeXml(effect.name) + "\" filename=\"" +
                        Engine::escapeXml(effectFileName(effect)) + "\" loop=\"" +
                        std::to_string(effect.loop) + "\"";
    // The period is truncated toward zero: 2.9 writes "2" and 0.5 writes "0". Zero or a negative
    // value leaves the attribute out.
    if (effect.period > 0.0f)
        entry += " period=\"" + std::to_string(int(effect.period)) + "\"";
    if (effect.ignorePause)
        entry += " ignore_game_pause=\"1\"";
    if (effect.withoutAcceleration)
        entry += " without_acceleration=\"1\"";
    // position and offset are optional. Each is written only when set, as two space-separated
    // numbers such as "1.5 -2".
    if (effect.position)
        entry += " position=\"" + number((*effect.position)[0]) + " " +
                 number((*effect.position)[1]) + "\"";
    if (effect.offset)
        entry +=
            " offset=\"" + number((*effect.offset)[0]) + " " + number((*effect.offset)[1]) + "\"";
    return entry + "/>";
}

std::string catalogueDocument(const std::vector<std::string>& entries)
{
    // Entries are indented four spaces under the particles element. Callers pass entries already
    // built by catalogueEntry.
    std::string document =
        "<root>\n  <particles max_particles=\"" + std::to_string(kCatalogueMaxParticles) + "\">\n";
    for (const std::string& entry : entries)
        document += "    " + entry + "\n";
    return document + "  </particles>\n</root>\n";
}

} // namespace effectgen
