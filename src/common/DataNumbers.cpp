// The strict number check of the data files (see DataNumbers.h).
#include "common/DataNumbers.h"

#include "TextConversions.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace datanum
{

bool isNumberText(std::u16string_view wide, bool whole)
{
    // The text is checked as UTF-8 with blanks trimmed at both ends, so an all-blank text is no
    // number.
    const std::string text = wideToUtf8(wide);
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return false;
    const size_t last = text.find_last_not_of(" \t\r\n");
    const char* begin = text.data() + first;
    const char* const end = text.data() + last + 1;
    // One leading plus is skipped because from_chars does not accept it, so " +12 " reads as 12.
    if (*begin == '+')
        ++begin;
    if (whole) {
        long long value = -1;
        const auto [stop, error] = std::from_chars(begin, end, value);
        // stop == end rejects trailing text such as "12abc", and -3 is refused by the sign check.
        return error == std::errc() && stop == end && value >= 0 &&
               value <= std::numeric_limits<int>::max();
    }
    float value = NAN;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // isfinite turns away the "inf" and "nan" texts that from_chars reads.
    return error == std::errc() && stop == end && std::isfinite(value) && value >= 0.0f;
}

} // namespace datanum
