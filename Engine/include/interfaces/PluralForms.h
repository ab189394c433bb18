// Counted texts in each language. A text names the forms of a counted word in
// braces, separated by bars, in the order of its language's plural rule:
// English "{one|other}", Russian "{one|few|many}" ("Win %d {mission|missions}").
// The language's strings file names its rule in the entry "plural_rule"
// ("en", "ru"); a table without that entry counts as English.
#pragma once

#include <cstddef>
#include <string>

namespace Engine
{

enum class ePluralRule { english, russian };

// "ru" is Russian; any other name, the empty one included, English.
ePluralRule pluralRuleNamed(const std::u16string& name);
size_t pluralFormCount(ePluralRule rule);
// The index of the form a count takes: English 1 → 0, other → 1; Russian
// 1, 21, 101 → 0, 2–4, 22–24 → 1, 0, 5–20, 25–30, 111–114 → 2.
size_t pluralFormIndex(ePluralRule rule, long long count);
// Replaces every brace group holding a bar with the form of the count; a group
// with too few forms gives its last. Groups without a bar ("{0}") stay.
std::u16string choosePluralForms(const std::u16string& text, long long count, ePluralRule rule);
// A translated counted text shown for a count: its first "%d" becomes the
// count and its forms the count's.
std::u16string formatCounted(const std::u16string& text, long long count, ePluralRule rule);
// The rule the loaded strings table names (through the string manager).
ePluralRule currentPluralRule();

} // namespace Engine
