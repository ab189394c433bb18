// Counted texts; see PluralForms.h.
#include "interfaces/PluralForms.h"

#include "interfaces/IStringManager.h"

namespace Engine
{

// Only the exact name "ru" selects the three-form rule; any other name, an empty one included,
// gives the English rule.
ePluralRule pluralRuleNamed(const std::u16string& name)
{
    return name == u"ru" ? ePluralRule::russian : ePluralRule::english;
}

size_t pluralFormCount(ePluralRule rule)
{
    return rule == ePluralRule::russian ? 3 : 2;
}

// A negative count is judged by its magnitude, taken in unsigned arithmetic so the lowest long
// long does not overflow. Russian examples: 21 has last digit 1 and last two 21, giving form 0; 3
// gives form 1; 12 and 113 fall in 11 to 14 and give form 2.
size_t pluralFormIndex(ePluralRule rule, long long count)
{
    const unsigned long long n = count < 0 ? 0ULL - static_cast<unsigned long long>(count)
                                           : static_cast<unsigned long long>(count);
    if (rule == ePluralRule::english)
        return n == 1 ? 0 : 1;
    const unsigned long long lastTwo = n % 100;
    const unsigned long long last = n % 10;
    if (last == 1 && lastTwo != 11)
        return 0;
    if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
        return 1;
    return 2;
}

// Each brace group holding a bar becomes its wanted form, e.g. "{file|files}" with count 3 in
// English gives "files". With too few forms, the last one is used. A group without a bar is kept
// with its braces, and text after an unclosed brace is copied unchanged.
std::u16string choosePluralForms(const std::u16string& text, long long count, ePluralRule rule)
{
    const size_t wanted = pluralFormIndex(rule, count);
    std::u16string result;
    result.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        const size_t open = text.find(u'{', at);
        const size_t close = open == std::u16string::npos ? open : text.find(u'}', open);
        if (close == std::u16string::npos) {
            result.append(text, at, std::u16string::npos);
            break;
        }
        result.append(text, at, open - at);
        const std::u16string group = text.substr(open + 1, close - open - 1);
        if (group.find(u'|') == std::u16string::npos) {
            result.append(text, open, close - open + 1);
        } else {
            size_t start = 0;
            for (size_t form = 0; form < wanted; ++form) {
                const size_t bar = group.find(u'|', start);
                if (bar == std::u16string::npos)
                    break;
                start = bar + 1;
            }
            const size_t end = group.find(u'|', start);
            result.append(group, start, end == std::u16string::npos ? end : end - start);
        }
        at = close + 1;
    }
    return result;
}

// Only the first "%d" is replaced, with the count's signed decimal digits widened from ASCII.
std::u16string formatCounted(const std::u16string& text, long long count, ePluralRule rule)
{
    std::u16string result = choosePluralForms(text, count, rule);
    const size_t at = result.find(u"%d");
    if (at != std::u16string::npos) {
        const std::string digits = std::to_string(count);
        result.replace(at, 2, std::u16string(digits.begin(), digits.end()));
    }
    return result;
}

// Without a string manager the English rule applies.
ePluralRule currentPluralRule()
{
    iStringManager* strings = iStringManager::instance();
    return strings != nullptr ? pluralRuleNamed(strings->translate(u"plural_rule"))
                              : ePluralRule::english;
}

} // namespace Engine
