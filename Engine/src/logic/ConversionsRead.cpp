// The text readers behind fromWString and fromString. One hand-written scanner
// serves both character widths: it is locale-free by construction (the decimal
// point is always "."), allocates nothing for ordinary numbers and is much faster
// than a string stream per value, which matters when large XML files are read.
#include "Conversions.h"
#include "TextConversions.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

namespace
{

template <typename Ch> bool isSpace(Ch c)
{
    return c == Ch(' ') || (c >= Ch('\t') && c <= Ch('\r'));
}

template <typename Ch> bool isDigit(Ch c)
{
    return c >= Ch('0') && c <= Ch('9');
}

template <typename Ch> int hexValue(Ch c)
{
    if (c >= Ch('0') && c <= Ch('9'))
        return static_cast<int>(c - Ch('0'));
    if (c >= Ch('a') && c <= Ch('f'))
        return static_cast<int>(c - Ch('a')) + 10;
    if (c >= Ch('A') && c <= Ch('F'))
        return static_cast<int>(c - Ch('A')) + 10;
    return -1;
}

constexpr uint64_t kNoLimit = std::numeric_limits<uint64_t>::max();

// A cursor over one text. Each read returns false when no value of the asked
// kind starts here (after whitespace) or when the value does not fit; on success
// the cursor stands right after the value.
template <typename Ch> class cScanner
{
  public:
    explicit cScanner(std::basic_string_view<Ch> text)
        : m_pos(text.data()), m_end(text.data() + text.size())
    {
    }

    void skipSpace()
    {
        while (m_pos != m_end && isSpace(*m_pos))
            ++m_pos;
    }

    // The one separator between components: any character, whitespace included.
    bool takeAny()
    {
        if (m_pos == m_end)
            return false;
        ++m_pos;
        return true;
    }

    bool readSigned(int64_t min, int64_t max, int64_t& out)
    {
        bool negative = false;
        uint64_t magnitude = 0;
        if (!readSignAndDigits(negative, magnitude))
            return false;
        if (negative) {
            if (magnitude > uint64_t(0) - static_cast<uint64_t>(min))
                return false;
            out = static_cast<int64_t>(uint64_t(0) - magnitude);
        } else {
            if (magnitude > static_cast<uint64_t>(max))
                return false;
            out = static_cast<int64_t>(magnitude);
        }
        return true;
    }

    // A minus sign is read, but only "-0" fits an unsigned type.
    bool readUnsigned(uint64_t max, uint64_t& out)
    {
        bool negative = false;
        uint64_t magnitude = 0;
        if (!readSignAndDigits(negative, magnitude))
            return false;
        if (magnitude > max || (negative && magnitude != 0))
            return false;
        out = magnitude;
        return true;
    }

    bool readHexDigits(uint64_t max, uint64_t& out)
    {
        uint64_t value = 0;
        bool overflow = false;
        const Ch* start = m_pos;
        while (m_pos != m_end) {
            const int digit = hexValue(*m_pos);
            if (digit < 0)
                break;
            if (value > (max >> 4))
                overflow = true;
            else
                value = value << 4 | static_cast<uint64_t>(digit);
            ++m_pos;
        }
        if (m_pos == start || overflow || value > max)
            return false;
        out = value;
        return true;
    }

    // Lower-case "0x" only: the upper-case form is read as the decimal 0.
    bool readDecimalOrHex(uint64_t max, uint64_t& out)
    {
        if (m_end - m_pos >= 2 && m_pos[0] == Ch('0') && m_pos[1] == Ch('x')) {
            m_pos += 2;
            skipSpace();
            return readHexDigits(max, out);
        }
        return readUnsigned(max, out);
    }

    // An optional 0x or 0X, then hexadecimal digits.
    bool readColorHex(uint64_t& out)
    {
        skipSpace();
        if (m_end - m_pos >= 2 && m_pos[0] == Ch('0') &&
            (m_pos[1] == Ch('x') || m_pos[1] == Ch('X')))
            m_pos += 2;
        return readHexDigits(0xFFFFFFFFu, out);
    }

    template <typename F> bool readFloat(F& out)
    {
        skipSpace();
        bool negative = false;
        if (m_pos != m_end && (*m_pos == Ch('-') || *m_pos == Ch('+'))) {
            negative = *m_pos == Ch('-');
            ++m_pos;
        }
        const Ch* numberStart = m_pos;
        // Where the first non-zero digit stands relative to the decimal point, to
        // tell an overflow from an underflow when the value does not fit.
        int leadingPower = 0;
        bool nonZeroSeen = false;
        int digits = 0;
        while (m_pos != m_end && isDigit(*m_pos)) {
            if (nonZeroSeen)
                ++leadingPower;
            else if (*m_pos != Ch('0'))
                nonZeroSeen = true;
            ++digits;
            ++m_pos;
        }
        const Ch* wholeEnd = m_pos;
        if (m_pos != m_end && *m_pos == Ch('.')) {
            ++m_pos;
            int fractionPlace = 0;
            while (m_pos != m_end && isDigit(*m_pos)) {
                ++fractionPlace;
                if (!nonZeroSeen && *m_pos != Ch('0')) {
                    nonZeroSeen = true;
                    leadingPower = -fractionPlace;
                }
                ++digits;
                ++m_pos;
            }
        }
        if (digits == 0)
            return false;
        int64_t exponent = 0;
        readExponent(exponent);

        const size_t length = static_cast<size_t>(m_pos - numberStart);
        // Layout numbers are mostly small whole numbers, which every float
        // type holds exactly: those need no general conversion.
        constexpr size_t kExactWholeDigits = 7;
        if (m_pos == wholeEnd && length <= kExactWholeDigits) {
            int32_t whole = 0;
            for (const Ch* digit = numberStart; digit != m_pos; ++digit)
                whole = whole * 10 + int32_t(*digit - Ch('0'));
            const F value = F(whole);
            out = negative ? -value : value;
            return true;
        }
        char small[96];
        std::string large;
        char* text = small;
        if (length > sizeof small) {
            large.resize(length);
            text = large.data();
        }
        for (size_t i = 0; i < length; ++i)
            text[i] = static_cast<char>(numberStart[i]);

        F value{};
        const auto result = std::from_chars(text, text + length, value, std::chars_format::general);
        if (result.ec == std::errc::result_out_of_range) {
            if (leadingPower + exponent >= 0)
                return false;
            value = F(0);
        } else if (result.ec != std::errc() || result.ptr != text + length) {
            return false;
        }
        out = negative ? -value : value;
        return true;
    }

    // The first word, up to the next whitespace or the end.
    bool readWord(std::basic_string_view<Ch>& out)
    {
        skipSpace();
        const Ch* start = m_pos;
        while (m_pos != m_end && !isSpace(*m_pos))
            ++m_pos;
        if (m_pos == start)
            return false;
        out = std::basic_string_view<Ch>(start, static_cast<size_t>(m_pos - start));
        return true;
    }

  private:
    bool readSignAndDigits(bool& negative, uint64_t& magnitude)
    {
        skipSpace();
        negative = false;
        if (m_pos != m_end && (*m_pos == Ch('-') || *m_pos == Ch('+'))) {
            negative = *m_pos == Ch('-');
            ++m_pos;
        }
        const Ch* start = m_pos;
        uint64_t value = 0;
        bool overflow = false;
        // All digits are taken even past an overflow: an over-long number is
        // refused whole, never cut to a prefix that happens to fit.
        while (m_pos != m_end && isDigit(*m_pos)) {
            const auto digit = static_cast<uint64_t>(*m_pos - Ch('0'));
            if (value > (kNoLimit - digit) / 10)
                overflow = true;
            else
                value = value * 10 + digit;
            ++m_pos;
        }
        if (m_pos == start || overflow)
            return false;
        magnitude = value;
        return true;
    }

    // An exponent is taken only when it is complete ("1e" and "1e+" read as 1).
    void readExponent(int64_t& exponent)
    {
        if (m_pos == m_end || (*m_pos != Ch('e') && *m_pos != Ch('E')))
            return;
        const Ch* p = m_pos + 1;
        bool negative = false;
        if (p != m_end && (*p == Ch('-') || *p == Ch('+'))) {
            negative = *p == Ch('-');
            ++p;
        }
        if (p == m_end || !isDigit(*p))
            return;
        int64_t value = 0;
        while (p != m_end && isDigit(*p)) {
            if (value < 1000000000)
                value = value * 10 + (*p - Ch('0'));
            ++p;
        }
        exponent = negative ? -value : value;
        m_pos = p;
    }

    const Ch* m_pos;
    const Ch* m_end;
};

template <typename T, typename Ch>
T& readSignedInto(T& out, std::basic_string_view<Ch> text, int64_t min, int64_t max)
{
    int64_t value = 0;
    if (cScanner<Ch>(text).readSigned(min, max, value))
        out = static_cast<T>(value);
    return out;
}

template <typename T, typename Ch>
T& readUnsignedInto(T& out, std::basic_string_view<Ch> text, uint64_t max)
{
    uint64_t value = 0;
    if (cScanner<Ch>(text).readUnsigned(max, value))
        out = static_cast<T>(value);
    return out;
}

template <typename Ch>
unsigned long& readUnsignedLong(unsigned long& out, std::basic_string_view<Ch> text)
{
    uint64_t value = 0;
    if (cScanner<Ch>(text).readDecimalOrHex(0xFFFFFFFFu, value))
        out = static_cast<unsigned long>(value);
    return out;
}

template <typename F, typename Ch> F& readFloatInto(F& out, std::basic_string_view<Ch> text)
{
    cScanner<Ch>(text).readFloat(out);
    return out;
}

template <typename Ch> bool& readBool(bool& out, std::basic_string_view<Ch> text)
{
    int64_t value = out ? 1 : 0;
    cScanner<Ch>(text).readSigned(INT32_MIN, INT32_MAX, value);
    out = value != 0;
    return out;
}

// Reads each component in turn, stopping at the first one that cannot be read;
// the components read so far keep their new values.
template <typename Ch, typename Component, size_t N>
void readComponents(std::basic_string_view<Ch> text, Component* const (&components)[N])
{
    cScanner<Ch> scanner(text);
    for (size_t i = 0; i < N; ++i) {
        if (i > 0 && !scanner.takeAny())
            return;
        if constexpr (std::is_floating_point_v<Component>) {
            if (!scanner.readFloat(*components[i]))
                return;
        } else {
            int64_t value = 0;
            if (!scanner.readSigned(INT32_MIN, INT32_MAX, value))
                return;
            *components[i] = static_cast<Component>(value);
        }
    }
}

template <typename Ch>
Engine::cColor& readColor(Engine::cColor& out, std::basic_string_view<Ch> text)
{
    uint64_t value = 0;
    if (!cScanner<Ch>(text).readColorHex(value))
        return out;
    // The length of the whole text decides, a prefix and spaces included.
    if (text.size() <= 6)
        out.setRgb(static_cast<uint32_t>(value));
    else
        out = Engine::cColor(static_cast<uint32_t>(value));
    return out;
}

// One reader per output type, for both character widths.
template <typename T, typename Ch> T& readValue(T& out, std::basic_string_view<Ch> text)
{
    if constexpr (std::is_same_v<T, unsigned short>)
        return readUnsignedInto(out, text, 0xFFFFu);
    else if constexpr (std::is_same_v<T, unsigned int>)
        return readUnsignedInto(out, text, 0xFFFFFFFFu);
    else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, long>)
        return readSignedInto(out, text, INT32_MIN, INT32_MAX);
    else if constexpr (std::is_same_v<T, long long>)
        return readSignedInto(out, text, INT64_MIN, INT64_MAX);
    else if constexpr (std::is_same_v<T, unsigned long>)
        return readUnsignedLong(out, text);
    else if constexpr (std::is_floating_point_v<T>)
        return readFloatInto(out, text);
    else if constexpr (std::is_same_v<T, bool>)
        return readBool(out, text);
    else if constexpr (std::is_same_v<T, Engine::cPoint> || std::is_same_v<T, Engine::cVector2>) {
        readComponents(text, {&out.x, &out.y});
        return out;
    } else if constexpr (std::is_same_v<T, Engine::cVector3>) {
        readComponents(text, {&out.x, &out.y, &out.z});
        return out;
    } else if constexpr (std::is_same_v<T, Engine::cRect>) {
        readComponents(text, {&out.minX, &out.minY, &out.maxX, &out.maxY});
        return out;
    } else {
        static_assert(std::is_same_v<T, Engine::cColor>);
        return readColor(out, text);
    }
}

} // namespace

// Both text widths read every value type through the one scanner above.
#define ZD_READ_BOTH_WIDTHS(T)                                                                     \
    template <> T& fromWString<T>(T & out, std::u16string_view text)                               \
    {                                                                                              \
        return readValue(out, text);                                                               \
    }                                                                                              \
    template <> T& fromString<T>(T & out, std::string_view text)                                   \
    {                                                                                              \
        return readValue(out, text);                                                               \
    }

ZD_READ_BOTH_WIDTHS(unsigned short)
ZD_READ_BOTH_WIDTHS(int)
ZD_READ_BOTH_WIDTHS(unsigned int)
ZD_READ_BOTH_WIDTHS(long)
ZD_READ_BOTH_WIDTHS(unsigned long)
ZD_READ_BOTH_WIDTHS(long long)
ZD_READ_BOTH_WIDTHS(float)
ZD_READ_BOTH_WIDTHS(double)
ZD_READ_BOTH_WIDTHS(bool)
ZD_READ_BOTH_WIDTHS(Engine::cPoint)
ZD_READ_BOTH_WIDTHS(Engine::cVector2)
ZD_READ_BOTH_WIDTHS(Engine::cVector3)
ZD_READ_BOTH_WIDTHS(Engine::cRect)
ZD_READ_BOTH_WIDTHS(Engine::cColor)

#undef ZD_READ_BOTH_WIDTHS

template <> std::string& fromWString<std::string>(std::string& out, std::u16string_view text)
{
    // Only the first word is converted; the text ends at a NUL, as in wideToUtf8.
    std::u16string_view word;
    if (cScanner<char16_t>(text.substr(0, text.find(u'\0'))).readWord(word))
        out = wideToUtf8Whole(word);
    return out;
}

template <> std::string& fromString<std::string>(std::string& out, std::string_view text)
{
    std::string_view word;
    if (cScanner<char>(text).readWord(word))
        out.assign(word);
    return out;
}
