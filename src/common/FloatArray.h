// A small array of a fixed number of floats read from one layout attribute,
// such as a pop-up's four border margins ("10 10 40 40" or "10,10,40,40").
#pragma once

#include "Conversions.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

template <typename T, std::size_t N> class cArray
{
  public:
    cArray() = default;
    cArray(const cArray&) = default;
    cArray& operator=(const cArray&) = default;
    virtual ~cArray() = default;

    // Reads N numbers in order, skipping exactly one character after each, so
    // that blanks and commas both separate them. Values the text does not
    // hold (too short, or not a number where one is due) become 0.
    void fromString(const std::u16string& text)
    {
        m_values.fill(T{});
        std::size_t at = 0;
        for (std::size_t i = 0; i < N; ++i) {
            const std::size_t end = numberEnd(text, at);
            if (end == at)
                return;
            m_values[i] = parse(std::u16string_view(text).substr(at, end - at));
            at = end + 1;
            if (at > text.size())
                return;
        }
    }

    T& operator[](std::size_t index) { return m_values[index]; }
    const T& operator[](std::size_t index) const { return m_values[index]; }
    // The value at index modulo N, for callers that walk past the end.
    const T& wrapped(std::size_t index) const { return m_values[index % N]; }
    static constexpr std::size_t size() { return N; }

  private:
    // The end of the number that starts at from (from itself when none does).
    static std::size_t numberEnd(const std::u16string& text, std::size_t from)
    {
        std::size_t at = from;
        while (at < text.size() && isNumberChar(text[at], at == from))
            ++at;
        return at;
    }
    static bool isNumberChar(char16_t c, bool first)
    {
        return (c >= u'0' && c <= u'9') || c == u'.' || c == u'e' || c == u'E' ||
               ((c == u'-' || c == u'+') && first);
    }
    // Read with "." as the decimal point whatever the locale.
    static T parse(std::u16string_view digits)
    {
        T value{};
        fromWString(value, digits);
        return value;
    }

    std::array<T, N> m_values{};
};
