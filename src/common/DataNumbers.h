// How the game's tables take the numbers a data file gives, the one way for
// every table: a number is taken only when it is finite and inside the range
// of the type that holds it (and inside the table's own range where it has
// one); otherwise the table keeps its default. A float counted as a whole
// number (a price in stars or coins) is turned into an int through toInt,
// never by a bare cast.
#pragma once

#include "Conversions.h"

#include <climits>
#include <cmath>
#include <limits>
#include <string_view>
#include <type_traits>
#include <utility>

namespace datanum
{

// The largest price a table may give, in coins or stars: sums of a whole
// upgrade chain stay far inside an int.
constexpr int kMaxPrice = 10000000;

// True when value is finite and an exact or rounded T can hold it: never NaN,
// never an infinity, never past T's range.
template <typename T, typename From> constexpr bool fits(From value)
{
    if constexpr (std::is_floating_point_v<From>) {
        if (!std::isfinite(value))
            return false;
        if constexpr (std::is_floating_point_v<T>)
            return static_cast<long double>(value) >=
                       static_cast<long double>(std::numeric_limits<T>::lowest()) &&
                   static_cast<long double>(value) <=
                       static_cast<long double>(std::numeric_limits<T>::max());
        else
            // An integer's maximum rounds up in a float: stay below it.
            return static_cast<long double>(value) >=
                       static_cast<long double>(std::numeric_limits<T>::min()) &&
                   static_cast<long double>(value) <
                       static_cast<long double>(std::numeric_limits<T>::max()) + 1.0L;
    } else {
        if constexpr (std::is_floating_point_v<T>)
            return true;
        else
            return std::in_range<T>(value);
    }
}

// Reads text as a T (see fromWString: no NaN, no infinity, nothing past the
// type) and takes it when it lies within [low, high]. False, with value
// untouched, when the text is empty, no number, or the number is out of range.
template <typename T> bool read(std::u16string_view text, T& value, T low, T high)
{
    // The reader leaves its output alone when it refuses the text: a text
    // that reads as neither start value was refused.
    T zero = T(0);
    T one = T(1);
    fromWString(zero, text);
    fromWString(one, text);
    if (zero != one || !(zero >= low && zero <= high))
        return false;
    value = zero;
    return true;
}

// Whether the whole text, spaces around it aside, is one number of 0 or more
// (a whole one an int holds, when asked): "3h" is no time and "12abc" no
// count. For files that leave out an entry whose number is not one, or that
// read it leniently but tell whoever wrote the file.
bool isNumberText(std::u16string_view text, bool whole);

// A number from a table as the int it is counted in: NaN is 0, a value past
// the int's range its nearest end, a fraction is cut off.
inline int toInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    return static_cast<int>(value);
}

} // namespace datanum
