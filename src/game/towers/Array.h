// A fixed count of values read from one attribute: three per sub-level,
// nine per unit id, twenty-seven for three rows of nine. Element access wraps
// the index around the count, so any index is safe to pass; callers that must
// not wrap (a sub-level beyond the values of a node) check before they ask.
#pragma once

#include "common/DataNumbers.h"

#include <cstddef>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <vector>

template <typename T, size_t N> class cArray
{
    static_assert(N > 0, "an array holds at least one value");

  public:
    cArray() : m_values(N, T{}) {}
    virtual ~cArray() = default;
    cArray(const cArray&) = default;
    cArray& operator=(const cArray&) = default;

    static constexpr size_t size() { return N; }

    // The index wraps around the count; a negative index counts from the end.
    T& operator[](long long index) { return m_values[wrap(index)]; }
    const T& operator[](long long index) const { return m_values[wrap(index)]; }

    void fill(const T& value) { m_values.assign(N, value); }

    // Reads values into elements 0, 1, ... in turn. Each value is a number of
    // the element type followed by exactly one separator character of any
    // kind. From the first value that cannot be read on, the rest keep what
    // they held. Returns false when a value cannot belong to the type: a
    // negative number for an unsigned element or a number out of its range;
    // the elements read before it are kept.
    bool parse(const std::u16string& text)
    {
        std::string narrow;
        narrow.reserve(text.size());
        for (const char16_t c : text)
            narrow.push_back(c < 0x80 ? static_cast<char>(c) : '?');
        const char* at = narrow.c_str();
        for (size_t i = 0; i < N; ++i) {
            char* end = nullptr;
            if constexpr (std::is_floating_point_v<T>) {
                const double value = std::strtod(at, &end);
                if (end == at)
                    return true;
                if (!datanum::fits<T>(value))
                    return false;
                m_values[i] = static_cast<T>(value);
            } else {
                const long long value = std::strtoll(at, &end, 10);
                if (end == at)
                    return true;
                static_assert(sizeof(T) < sizeof(long long), "values are read as long long");
                if (!datanum::fits<T>(value))
                    return false;
                m_values[i] = static_cast<T>(value);
            }
            at = end;
            if (*at == '\0')
                return true;
            ++at;
        }
        return true;
    }

    const std::vector<T>& values() const { return m_values; }

  private:
    static size_t wrap(long long index)
    {
        const long long n = static_cast<long long>(N);
        return static_cast<size_t>(((index % n) + n) % n);
    }

    std::vector<T> m_values;
};
