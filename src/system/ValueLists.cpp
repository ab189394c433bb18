// Readers of number and word lists; numbers are read in the "C" locale
// whatever the process locale says.
#include "system/ValueLists.h"

#include "TextConversions.h"

#include <locale>
#include <sstream>

namespace
{

// The text cut to the part between its first and last character that is not
// a space; empty when there is none.
std::string trimmedUtf8(const std::u16string& text)
{
    // Only the plain space counts as padding here; tabs and line breaks at either end are kept.
    const size_t first = text.find_first_not_of(u' ');
    if (first == std::u16string::npos)
        return {};
    const size_t last = text.find_last_not_of(u' ');
    // Here last >= first, so the length is at least 1: "  1 2 " gives first 2, last 4 and the text
    // "1 2".
    return wideToUtf8(std::u16string_view(text).substr(first, last - first + 1));
}

template <typename T> void parseVector(std::vector<T>& out, const std::u16string& text)
{
    const std::string part = trimmedUtf8(text);
    if (part.empty())
        return;
    std::istringstream stream(part);
    // With the classic locale "1.5" reads with a dot as the decimal mark, whatever the global
    // locale is.
    stream.imbue(std::locale::classic());
    // The loop stops only at end of text or on a failed read. This is why trailing spaces are cut:
    // with "1 2 " the stream would still be good after 2 and would push one more element that then
    // fails.
    while (stream.good()) {
        // The element is pushed before the read, so a failed word leaves a 0 behind and its
        // failbit ends the loop: "1 x 3" appends 1 and 0. The out vector is appended to and never
        // cleared.
        out.push_back(T{});
        if (!(stream >> out.back()))
            out.back() = T{};
    }
}

} // namespace

void parseFloatVector(std::vector<float>& out, const std::u16string& text)
{
    parseVector(out, text);
}

void parseULongVector(std::vector<unsigned long>& out, const std::u16string& text)
{
    parseVector(out, text);
}

void splitWideWords(std::vector<std::u16string>& out, const std::u16string& text)
{
    const auto isSpace = [](char16_t c) {
        // The six ASCII whitespace characters; any other character, other Unicode spaces included,
        // belongs to a word.
        return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
    };
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isSpace(text[i]))
            ++i;
        const size_t start = i;
        while (i < text.size() && !isSpace(text[i]))
            ++i;
        // Text that ends in whitespace runs one last pass that finds no word; this check keeps
        // that empty piece out.
        if (i > start)
            out.push_back(text.substr(start, i - start));
    }
}

std::vector<std::string> splitToUtf8Strings(const std::u16string& text)
{
    std::vector<std::u16string> words;
    splitWideWords(words, text);
    std::vector<std::string> result;
    result.reserve(words.size());
    for (const std::u16string& word : words)
        result.push_back(wideToUtf8(word));
    return result;
}

std::vector<std::string> splitDropEmpty(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    // The <= takes the piece after the last separator. Trace for "a,,b," with ',': "a", an empty
    // piece skipped, "b", then start 5 equals the size and yields an empty piece, and start 6
    // stops the loop. Empty text gives no pieces.
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}
