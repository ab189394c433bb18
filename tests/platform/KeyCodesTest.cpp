/*
 * Pins down the key-code tables: a code below 256 may have a display name and an identifier,
 * identifiers and display names resolve back to codes without regard to case, codes map to and
 * from SDL scancodes, and key symbols map to virtual keys. The tests sweep all 256 codes, so a
 * change to the tables shows up as a count or a round-trip failure.
 */
#include <gtest/gtest.h>

#include "platform/KeyCodes.h"

#include <set>
#include <string>

using namespace Engine::platform;

TEST(KeyCodes, NamesFollowTheKeyTable)
{
    struct sCase {
        int dik;
        const char* name;
    };
    // Display names need not be unique: 0x53 and 0xB3 both read 'NumPad .'.
    const sCase cases[] = {
        {0x01, "Esc"},       {0x0B, "0"},           {0x0E, "Back"},       {0x1C, "Enter"},
        {0x1D, "L Ctr"},     {0x2B, "\\"},          {0x37, "*"},          {0x38, "L Menu"},
        {0x3A, "Caps Lock"}, {0x46, "Scrol"},       {0x4A, "NumPad -"},   {0x53, "NumPad ."},
        {0x56, "OEM_102"},   {0x64, "F13"},         {0x90, "Pre Vtrack"}, {0x9C, "NumPad Enter"},
        {0xB3, "NumPad ."},  {0xB7, "SYSRQ"},       {0xC9, "PgUp"},       {0xD1, "PgDn"},
        {0xDD, "Menu"},      {0xED, "MediaSelect"},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(dikName(c.dik), c.name) << "code " << c.dik;
}

TEST(KeyCodes, ExactlyTheNamedCodesHaveNames)
{
    int named = 0;
    for (int dik = 0; dik < 256; ++dik)
        if (!dikName(dik).empty())
            ++named;
    // 144 of the 256 codes carry a name; -1 and 256 lie outside the table and get an empty name,
    // like the unnamed codes.
    EXPECT_EQ(named, 144);
    for (int unnamed : {0x00, 0x54, 0x55, 0x59, 0x98, 0xFF, -1, 256})
        EXPECT_EQ(dikName(unnamed), "") << unnamed;
}

TEST(KeyCodes, IdentifiersResolveToCodes)
{
    struct sCase {
        const char* name;
        int dik;
    };
    // Lookup ignores case, accepts an optional DIK_ prefix, knows aliases such as LALT and NEXT,
    // and also takes display names like 'Esc'; an empty name, a bare prefix, a longer word or an
    // unlisted key gives -1.
    const sCase cases[] = {
        {"ESCAPE", 0x01}, {"escape", 0x01},      {"DIK_RETURN", 0x1C},
        {"dik_a", 0x1E},  {"A", 0x1E},           {"F1", 0x3B},
        {"F12", 0x58},    {"LEFT", 0xCB},        {"NUMPAD7", 0x47},
        {"LMENU", 0x38},  {"LALT", 0x38},        {"BACKSPACE", 0x0E},
        {"PGDN", 0xD1},   {"NEXT", 0xD1},        {"1", 0x02},
        {"0", 0x0B},      {"NUMPADENTER", 0x9C}, {"SYSRQ", 0xB7},
        {"", -1},         {"DIK_", -1},          {"ESCAPEX", -1},
        {"F16", -1},      {"Esc", 0x01},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(dikFromName(c.name), c.dik) << c.name;
}

TEST(KeyCodes, EveryIdentifierNamesItsOwnCode)
{
    std::set<std::string> seen;
    for (int dik = 0; dik < 256; ++dik) {
        const std::string_view identifier = dikIdentifier(dik);
        if (identifier.empty())
            continue;
        // insert reports false for a string already in the set, so two codes sharing an identifier
        // fail here.
        EXPECT_TRUE(seen.insert(std::string(identifier)).second) << identifier;
        EXPECT_EQ(dikFromName(identifier), dik) << identifier;
    }
}

TEST(KeyCodes, ScancodesRoundTrip)
{
    int typeable = 0;
    for (int dik = 0; dik < 256; ++dik) {
        const int scancode = scancodeFromDik(dik);
        // Codes with no scancode come back as 0 and are skipped; 0 itself maps back to code 0.
        if (scancode == 0)
            continue;
        ++typeable;
        EXPECT_EQ(dikFromScancode(scancode), dik) << dikIdentifier(dik);
    }
    // All but the few Japanese and Brazilian keys no SDL scancode produces.
    EXPECT_GE(typeable, 135);
    EXPECT_EQ(dikFromScancode(0), 0);
}

TEST(KeyCodes, VirtualKeysOfLettersAndDigitsFollowTheSymbolThenThePlace)
{
    EXPECT_EQ(virtualKeyFromKey('a', 0), uint32_t('A'));
    EXPECT_EQ(virtualKeyFromKey('z', 0), uint32_t('Z'));
    EXPECT_EQ(virtualKeyFromKey('7', 0), uint32_t('7'));
    // A key symbol outside the table (a letter of another layout) falls back to
    // the US key at the same place.
    EXPECT_EQ(virtualKeyFromKey(0xE9, scancodeFromDik(dikFromName("Q"))), uint32_t('Q'));
    EXPECT_EQ(virtualKeyFromKey(0xF6, scancodeFromDik(dikFromName("SEMICOLON"))), 0xBAu);
    // With no place to fall back on, a symbol outside the table yields 0.
    EXPECT_EQ(virtualKeyFromKey(0xF6, 0), 0u);
}
