// The texts a golden picture's screen must show, as the shipped data gives
// them in English (data/sys/strings.xml) or Russian
// (data/lang/ru/sys/strings.xml): a key without a translation is shown as it
// is, as the game does.
#pragma once

#include "support/BuildPaths.h"
#include "support/ui/GoldenPictureContent.h"

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace zdtest::gui
{

inline const std::map<std::string, std::string>& shippedStrings(bool russian)
{
    static std::map<std::string, std::string> tables[2];
    std::map<std::string, std::string>& table = tables[russian ? 1 : 0];
    if (!table.empty())
        return table;
    std::ifstream in(std::string(zdtest::sourceDir()) +
                         (russian ? "/data/lang/ru/sys/strings.xml" : "/data/sys/strings.xml"),
                     std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // One <s><text>KEY</text><translation>TEXT</translation></s> a line.
    const auto unescape = [](std::string value) {
        for (const auto& [entity, plain] : {std::pair<std::string, std::string>{"&lt;", "<"},
                                            {"&gt;", ">"},
                                            {"&quot;", "\""},
                                            {"&apos;", "'"},
                                            {"&amp;", "&"}})
            for (size_t at = value.find(entity); at != std::string::npos;
                 at = value.find(entity, at + plain.size()))
                value.replace(at, entity.size(), plain);
        return value;
    };
    for (size_t at = text.find("<text>"); at != std::string::npos; at = text.find("<text>", at)) {
        const size_t keyEnd = text.find("</text>", at);
        const size_t open = text.find("<translation>", keyEnd);
        const size_t close = text.find("</translation>", open);
        if (keyEnd == std::string::npos || open == std::string::npos || close == std::string::npos)
            break;
        table[unescape(text.substr(at + 6, keyEnd - at - 6))] =
            unescape(text.substr(open + 13, close - open - 13));
        at = close;
    }
    return table;
}

// The text the game shows for a key (or a plain English layout text).
inline std::string shownText(const std::string& key, bool russian)
{
    const std::map<std::string, std::string>& table = shippedStrings(russian);
    const auto found = table.find(key);
    return found != table.end() ? found->second : key;
}

// The keys whose texts the screen does not show; empty when it shows all.
inline std::vector<std::string> textsNotShown(const sDrawnScreen& screen,
                                              const std::vector<std::string>& keys, bool russian)
{
    std::vector<std::string> missing;
    for (const std::string& key : keys)
        if (!screen.hasText(shownText(key, russian)))
            missing.push_back(key + " (\"" + shownText(key, russian) + "\")");
    return missing;
}

} // namespace zdtest::gui
