// What a kept picture shows, as the program says it drew it: on a frame that a
// screenshot keeps, a traced run reports every text ("drawn\ttext X Y TEXT"),
// every named picture ("drawn\tpicture X Y NAME"), the frame of every strip
// of pictures ("drawn\tframe X Y NAME N"), every radial fill ("drawn\tpie
// X Y PERCENT", at its centre) and the zoom of an appearing dialog ("drawn\t
// zoom X Y PERCENT", around that point) it draws. A golden
// picture's test checks these against the data (the right enemies, prices,
// balances and icons) so that a wrong screen fails by name, not only as
// differing pixels a tolerance may let through.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace zdtest::gui
{

struct sDrawnItem {
    int x = 0;
    int y = 0;
    std::string what;
};

// The rectangle a drawn text's glyphs cover, in screen pixels.
struct sDrawnInk {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    std::string what;

    bool overlaps(const sDrawnInk& other) const
    {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
    bool inside(int boxLeft, int boxTop, int boxRight, int boxBottom) const
    {
        return left >= boxLeft && top >= boxTop && right <= boxRight && bottom <= boxBottom;
    }
    std::string describe() const
    {
        return "\"" + what + "\" at " + std::to_string(left) + "," + std::to_string(top) + ".." +
               std::to_string(right) + "," + std::to_string(bottom);
    }
};

struct sDrawnScreen {
    // In drawing order.
    std::vector<sDrawnItem> texts;
    std::vector<sDrawnItem> pictures;
    // "NAME N": the strip's picture and its frame.
    std::vector<sDrawnItem> frames;
    // The share filled, in per cent.
    std::vector<sDrawnItem> pies;
    // The zoom, in per cent, of the pictures drawn after it.
    std::vector<sDrawnItem> zooms;
    // Where each drawn text's glyphs lie, in drawing order.
    std::vector<sDrawnInk> inks;

    bool empty() const { return texts.empty() && pictures.empty(); }
    bool hasText(const std::string& text) const
    {
        return std::any_of(texts.begin(), texts.end(),
                           [&](const sDrawnItem& item) { return item.what == text; });
    }
    // Drawn pictures whose name holds the part ("icons/star" finds
    // "ui/icons/star.png").
    size_t countPictures(const std::string& part) const
    {
        return size_t(std::count_if(pictures.begin(), pictures.end(), [&](const sDrawnItem& item) {
            return item.what.find(part) != std::string::npos;
        }));
    }
    // The texts drawn inside the box, in drawing order.
    std::vector<std::string> textsIn(int left, int top, int right, int bottom) const
    {
        std::vector<std::string> found;
        for (const sDrawnItem& item : texts)
            if (item.x >= left && item.x < right && item.y >= top && item.y < bottom)
                found.push_back(item.what);
        return found;
    }
    // The glyphs' rectangles of every drawing of the text, in drawing order.
    std::vector<sDrawnInk> inksOf(const std::string& text) const
    {
        std::vector<sDrawnInk> found;
        std::copy_if(inks.begin(), inks.end(), std::back_inserter(found),
                     [&](const sDrawnInk& ink) { return ink.what == text; });
        return found;
    }
    // Drawn pictures whose name holds the part, in drawing order.
    std::vector<sDrawnItem> picturesOf(const std::string& part) const
    {
        std::vector<sDrawnItem> found;
        std::copy_if(
            pictures.begin(), pictures.end(), std::back_inserter(found),
            [&](const sDrawnItem& item) { return item.what.find(part) != std::string::npos; });
        return found;
    }
    // Every text, one a line: for failure messages.
    std::string allTexts() const
    {
        std::string all;
        for (const sDrawnItem& item : texts)
            all += std::to_string(item.x) + "," + std::to_string(item.y) + " " + item.what + "\n";
        return all;
    }
};

// What was drawn on the frame whose screenshot was saved to a file with this
// name (its last path part); empty when no such screenshot is in the trace.
inline sDrawnScreen drawnOnScreenshot(const std::string& trace, const std::string& shot)
{
    const std::string name = shot.substr(shot.find_last_of('/') + 1);
    // Lines are "frame\tkind\ttext".
    std::vector<std::string> lines;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::string frame;
    for (const std::string& line : lines) {
        const size_t tab = line.find('\t');
        if (tab == std::string::npos || line.compare(tab + 1, 17, "screenshot\tsaved ") != 0)
            continue;
        const std::string file = line.substr(tab + 18);
        if (file.size() >= name.size() &&
            file.compare(file.size() - name.size(), name.size(), name) == 0 &&
            (file.size() == name.size() || file[file.size() - name.size() - 1] == '/')) {
            frame = line.substr(0, tab);
            break;
        }
    }
    sDrawnScreen screen;
    if (frame.empty())
        return screen;
    const std::string prefix = frame + "\tdrawn\t";
    for (const std::string& line : lines) {
        if (line.compare(0, prefix.size(), prefix) != 0)
            continue;
        std::istringstream item(line.substr(prefix.size()));
        std::string kind;
        if (line.compare(prefix.size(), 4, "ink ") == 0) {
            sDrawnInk ink;
            item >> kind >> ink.left >> ink.top >> ink.right >> ink.bottom;
            item.get();
            std::getline(item, ink.what);
            screen.inks.push_back(ink);
            continue;
        }
        sDrawnItem drawn;
        item >> kind >> drawn.x >> drawn.y;
        item.get();
        std::getline(item, drawn.what);
        (kind == "text"    ? screen.texts
         : kind == "frame" ? screen.frames
         : kind == "pie"   ? screen.pies
         : kind == "zoom"  ? screen.zooms
                           : screen.pictures)
            .push_back(drawn);
    }
    return screen;
}

} // namespace zdtest::gui
