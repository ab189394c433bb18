// Counted texts: the form each count takes in English and Russian, the groups
// a text names, and the rule a strings table names.
#include "interfaces/PluralForms.h"
#include "logic/Constants.h"
#include "logic/StringManager.h"
#include "support/logic/SettingsTestSupport.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace
{

// A count and its expected English and Russian sentences.
struct sCountedCase {
    long long count;
    const char16_t* english;
    const char16_t* russian;
};

// Russian takes the first form for 1, 21 and 101; the second for 2–4 and 22–24; the third for 0,
// 5–20, 25, 111 and 112. 11 to 14 take the third form despite their last digit. English is
// singular only for 1 and -1, and -1 takes the first form in Russian too.
const sCountedCase kCountedCases[] = {
    {0, u"Win 0 missions.", u"Выиграйте 0 миссий."},
    {1, u"Win 1 mission.", u"Выиграйте 1 миссию."},
    {2, u"Win 2 missions.", u"Выиграйте 2 миссии."},
    {4, u"Win 4 missions.", u"Выиграйте 4 миссии."},
    {5, u"Win 5 missions.", u"Выиграйте 5 миссий."},
    {11, u"Win 11 missions.", u"Выиграйте 11 миссий."},
    {12, u"Win 12 missions.", u"Выиграйте 12 миссий."},
    {14, u"Win 14 missions.", u"Выиграйте 14 миссий."},
    {20, u"Win 20 missions.", u"Выиграйте 20 миссий."},
    {21, u"Win 21 missions.", u"Выиграйте 21 миссию."},
    {22, u"Win 22 missions.", u"Выиграйте 22 миссии."},
    {24, u"Win 24 missions.", u"Выиграйте 24 миссии."},
    {25, u"Win 25 missions.", u"Выиграйте 25 миссий."},
    {101, u"Win 101 missions.", u"Выиграйте 101 миссию."},
    {111, u"Win 111 missions.", u"Выиграйте 111 миссий."},
    {112, u"Win 112 missions.", u"Выиграйте 112 миссий."},
    {-1, u"Win -1 mission.", u"Выиграйте -1 миссию."},
};

TEST(PluralForms, CountsTakeTheirFormInEachLanguage)
{
    for (const sCountedCase& row : kCountedCases) {
        // formatCounted puts the count in place of %d and keeps the one form of the braced group
        // that the rule chooses.
        EXPECT_EQ(formatCounted(u"Win %d {mission|missions}.", row.count, ePluralRule::english),
                  row.english)
            << row.count;
        EXPECT_EQ(
            formatCounted(u"Выиграйте %d {миссию|миссии|миссий}.", row.count, ePluralRule::russian),
            row.russian)
            << row.count;
    }
}

TEST(PluralForms, GroupsWithoutBarsStayAndShortGroupsGiveTheirLast)
{
    // A braced group without a bar stays verbatim. A group shorter than the rule's form count
    // gives its last form, so Russian 7 gives "b". An unclosed group is left as written.
    EXPECT_EQ(choosePluralForms(u"{0}: {day|days}, {x|y}", 3, ePluralRule::english),
              u"{0}: days, y");
    EXPECT_EQ(choosePluralForms(u"{a|b} left", 7, ePluralRule::russian), u"b left");
    EXPECT_EQ(choosePluralForms(u"open {a|b", 1, ePluralRule::english), u"open {a|b");
    EXPECT_EQ(pluralFormCount(ePluralRule::english), 2u);
    EXPECT_EQ(pluralFormCount(ePluralRule::russian), 3u);
    EXPECT_EQ(pluralRuleNamed(u"ru"), ePluralRule::russian);
    // Only the exact name "ru" selects Russian; an empty name, other text or "RU " fall back to
    // English.
    for (const char16_t* name : {u"en", u"", u"plural_rule", u"RU "})
        EXPECT_EQ(pluralRuleNamed(name), ePluralRule::english);
}

TEST(PluralForms, TheLoadedTableNamesTheRule)
{
    // English when no string manager exists.
    EXPECT_EQ(currentPluralRule(), ePluralRule::english) << "no string manager";
    for (const auto& [table, rule] :
         {std::pair{std::string(), ePluralRule::english},
          std::pair{std::string("<s><text>plural_rule</text><translation>ru</translation></s>"),
                    ePluralRule::russian},
          std::pair{std::string("<s><text>plural_rule</text><translation>en</translation></s>"),
                    ePluralRule::english}}) {
        // Each row builds a fresh world, constants and string manager. The plural_rule entry of
        // the loaded table sets the rule, and an empty table keeps English.
        settingsTest::cWorld world;
        world.writeData("sys/strings.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Strings>" +
                                               table + "</Strings>");
        world.writeData("sys/constants.xml", "<constants><game DumpStrings=\"0\"/></constants>");
        world.start();
        cConstants constants("sys/constants.xml");
        cStringManager strings;
        EXPECT_EQ(currentPluralRule(), rule) << table;
    }
}

} // namespace
