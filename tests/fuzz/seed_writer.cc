// Writes the seed corpora of the fuzz targets into corpus/<target>/: a few
// valid inputs of each kind and a few broken ones. Run once through
// make_seeds.sh, which builds it with minizip; the bytes it wrote are
// committed, so neither the tests nor CI ever run it. It is a .cc file so
// that the test binary, which takes every .cpp below tests/, leaves it out.
#include <minizip/zip.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

// Output root taken from the command line; main sets it before any seed is written.
std::filesystem::path corpus;

// Creates the target folder on demand and overwrites a seed of the same name. The temporary stream
// flushes and closes at the end of the statement.
void seed(const std::string& target, const std::string& name, const std::string& bytes)
{
    const std::filesystem::path folder = corpus / target;
    std::filesystem::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readBack(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Binary document form, little-endian counts and UTF-16 units.
struct sBinary {
    std::string bytes = ">";
    // Least significant byte first: 5 becomes 05 00 00 00.
    sBinary& u32(uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
        return *this;
    }
    sBinary& name(const std::string& text)
    {
        u32(static_cast<uint32_t>(text.size()));
        bytes += text;
        return *this;
    }
    sBinary& units(const std::u16string& text)
    {
        u32(static_cast<uint32_t>(text.size()));
        for (const char16_t unit : text) {
            bytes.push_back(static_cast<char>(unit & 0xFF));
            bytes.push_back(static_cast<char>(unit >> 8));
        }
        return *this;
    }
};

// Writes the four-byte tag "SECF", then XORs each content byte with key[i % 4]; byte 5, for
// example, uses key[1].
std::string encipher(const std::string& content)
{
    static const uint8_t key[4] = {0x5A, 0xC3, 0x96, 0x2D};
    std::string out = "SECF";
    for (size_t i = 0; i < content.size(); ++i)
        out.push_back(static_cast<char>(static_cast<uint8_t>(content[i]) ^ key[i % 4]));
    return out;
}

struct sEntry {
    std::string name;
    std::string data;
    // False stores the entry uncompressed (method 0).
    bool deflate = true;
};

// minizip writes only to files, so the archive is built in a temporary file in the corpus folder,
// read back, and then removed. A null comment writes no archive comment.
std::string makeZip(const std::vector<sEntry>& entries, const char* comment = nullptr)
{
    const std::string path = (corpus / "seed.zip.tmp").string();
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    for (const sEntry& entry : entries) {
        // All fields zeroed: no date and no attributes.
        zip_fileinfo info{};
        // The last argument 0 turns off zip64, so local headers carry no extra field.
        zipOpenNewFileInZip64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                              entry.deflate ? Z_DEFLATED : 0, Z_BEST_COMPRESSION, 0);
        zipWriteInFileInZip(zip, entry.data.data(), static_cast<unsigned>(entry.data.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, comment);
    std::string bytes = readBack(path);
    std::filesystem::remove(path);
    return bytes;
}

// A valid document with copy and remove attributes, an empty and an unresolved copy target, entity
// and numeric character references, and multi-byte UTF-8 inside an attribute.
const char* const layout =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<layout title=\"Caf\xC3\xA9 \xF0\x9F\x98\x80\">\n"
    "  <base hp=\"10\" color=\"FF8040C0\" pos=\"1.5,-2\">"
    "<gun r=\"5\"/><gun r=\"6\">t&amp;x</gun><x/></base>\n"
    "  <unit copy=\"base\" hp=\"20\"><gun r=\"7\"/><x remove=\"1\"/><gun r=\"8\"/></unit>\n"
    "  <more copy=\"unit/gun\"><deep><deeper copy=\"\"/></deep></more>\n"
    "  <other copy=\"missing.xml|a/b\"/>\n"
    "  <text>line &lt;one&gt;\n two &#x1F600; &#65;</text>\n"
    "</layout>\n";

// Wraps property entries in a props root named "Player".
std::string valueFile(const std::string& entries)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<props name=\"Player\">\n" + entries +
           "</props>\n";
}

// One entry for each type string, several of them at the edge of their range: the smallest 32- and
// 64-bit signed values and the largest 32-bit unsigned value.
const char* const allTypes =
    "  <p n=\"f\" v=\"0.1\" t=\"Float\"/>\n"
    "  <p n=\"d\" v=\"1e-300\" t=\"Double\"/>\n"
    "  <p n=\"i\" v=\"-2147483648\" t=\"Int\"/>\n"
    "  <p n=\"u\" v=\"4294967295\" t=\"UInt\"/>\n"
    "  <p n=\"l\" v=\"-7\" t=\"Long\"/>\n"
    "  <p n=\"ul\" v=\"7\" t=\"ULong\"/>\n"
    "  <p n=\"ll\" v=\"-9223372036854775808\" t=\"LongLong\"/>\n"
    "  <p n=\"c\" v=\"FF102030\" t=\"DXColor\"/>\n"
    "  <p n=\"b\" v=\"1\" t=\"Bool\"/>\n"
    "  <p n=\"s16\" v=\"65535\" t=\"UInt16\"/>\n"
    "  <p n=\"v2\" v=\"1.25 -3\" t=\"Vector2\"/>\n"
    "  <p n=\"s\" v=\"tower &lt;3&gt; &amp; &quot;x&quot;&#10;\" t=\"String\"/>\n"
    "  <p n=\"w\" v=\"Caf\xC3\xA9 \xF0\x9F\x98\x80\" t=\"WString\"/>\n";

void xmlTextSeeds()
{
    seed("xml_text", "layout.xml", layout);
    seed("xml_text", "values.xml", valueFile(allTypes));
    seed("xml_text", "markup.xml",
         "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!DOCTYPE r [<!ENTITY e \"ee\">]>\n"
         "<!-- note --><r a='&e;' b=\"&#9;&#13;\"><![CDATA[<raw>]]><?pi data?>x&e;</r>\n");
    // 300 opening tags that are never closed give deep nesting with no end.
    std::string deep;
    for (int i = 0; i < 300; ++i)
        deep += "<d>";
    seed("xml_text", "too-deep.xml", deep);
    seed("xml_text", "unclosed.xml", "<r><a x=\"1\"><b></a></r>");
    seed("xml_text", "bad-attribute.xml", "<r a=1 b=\"2\" b=\"3\"/>");
    seed("xml_text", "bad-utf8.xml", "<r v=\"\xC3\x28\xFF\">\xE2\x82</r>");
    // The first 120 bytes cut the document partway through.
    seed("xml_text", "truncated.xml", std::string(layout).substr(0, 120));
}

void xmlBinarySeeds()
{
    sBinary small;
    // The root has one attribute k="v", no children and empty text.
    small.u32(1).name("k").units(u"v").u32(0).units(u"");
    seed("xml_binary", "small.bin", small.bytes);

    sBinary nested;
    nested.u32(2).name("title").units(u"Caf\u00E9 \U0001F600").name("hp").units(u"10");
    nested.u32(2);
    nested.name("gun").u32(1).name("r").units(u"5").u32(0).units(u"text & <more>");
    nested.name("x").u32(0).u32(0).units(u"");
    nested.units(u"\n  ");
    seed("xml_binary", "nested.bin", nested.bytes);

    sBinary oddNames;
    // An unpaired high surrogate followed by unit 1 as a value, under a name that starts with a
    // digit and holds a blank, plus a child whose name is empty.
    oddNames.u32(1).name("1 bad name").units(std::u16string(1, char16_t(0xD800)) + u"\u0001");
    oddNames.u32(1).name("").u32(0).u32(0).units(u"");
    oddNames.units(u"");
    seed("xml_binary", "odd-names.bin", oddNames.bytes);

    sBinary overCount;
    // Claims a million attributes but holds data for only one.
    overCount.u32(1000000).name("k").units(u"v");
    seed("xml_binary", "count-exceeds-data.bin", overCount.bytes);

    sBinary longValue;
    // The value claims 0x7FFFFFFF units, and no bytes follow.
    longValue.u32(1).name("k").u32(0x7FFFFFFF);
    seed("xml_binary", "length-exceeds-data.bin", longValue.bytes);

    seed("xml_binary", "truncated.bin", nested.bytes.substr(0, nested.bytes.size() / 2));
    // Drops the leading ">" form byte.
    seed("xml_binary", "no-form-byte.bin", nested.bytes.substr(1));
}

void cryptSeeds()
{
    // Edge cases of the tag: nothing at all, the tag alone, three of its four bytes, and further
    // down a wrong fourth byte.
    seed("crypt_file", "empty.bin", "");
    seed("crypt_file", "tag-only.bin", "SECF");
    seed("crypt_file", "partial-tag.bin", "SEC");
    seed("crypt_file", "enciphered-values.bin", encipher(valueFile(allTypes)));
    std::string binary;
    // Because 7 shares no factor with 256, every 256 consecutive values of i*7 wrap through all
    // byte values.
    for (int i = 0; i < 1000; ++i)
        binary.push_back(static_cast<char>(i * 7));
    seed("crypt_file", "enciphered-binary.bin", encipher(binary));
    // Not enciphered at all, with no tag.
    seed("crypt_file", "plain.xml", layout);
    seed("crypt_file", "almost-tag.bin", "SECGplain");
}

void zipSeeds()
{
    const std::string text(layout);
    // Includes a stored entry, a folder entry ending in '/' and an empty file.
    seed("zip_pack", "three-entries.pack",
         makeZip({{"ui/Layout.xml", text},
                  {"ui/stored.txt", "stored as it is", false},
                  {"sound/", ""},
                  {"sound/empty.ogg", ""}}));
    // No entries: only the archive's end record.
    seed("zip_pack", "empty.pack", makeZip({}));
    seed("zip_pack", "long-name.pack",
         makeZip({{std::string(300, 'n') + ".xml", "long"}}, "archive comment"));
    const std::string good = makeZip({{"a.xml", text}, {"b.xml", text + text}});
    // Cutting the last 30 bytes removes the archive's end, where the end-of-central-directory
    // record lies.
    seed("zip_pack", "truncated.pack", good.substr(0, good.size() - 30));
    std::string damaged = good;
    // With a 30-byte local header and the 5-byte name "a.xml", the first entry's data starts at
    // offset 35.
    damaged[60] = static_cast<char>(damaged[60] ^ 0x55); // inside the first entry's data
    seed("zip_pack", "damaged-data.pack", damaged);
    // Opens with a local header signature but holds nothing after it.
    seed("zip_pack", "not-a-zip.pack", "PK\x03\x04 and then nothing of use");
}

void profileSeeds()
{
    const std::string values = valueFile(allTypes);
    seed("profile_value", "all-types.xml", values);
    seed("profile_value", "enciphered.xml", encipher(values));
    sBinary binary;
    // The same property form in binary: root attribute name="Player", then two children named p,
    // each with n, t and v attributes, no children and empty text.
    binary.u32(1).name("name").units(u"Player").u32(2);
    binary.name("p").u32(3).name("n").units(u"stars");
    binary.name("t").units(u"Int").name("v").units(u"12");
    binary.u32(0).units(u"");
    binary.name("p").u32(3).name("n").units(u"w");
    binary.name("t").units(u"WString").name("v").units(u"\u00E9");
    binary.u32(0).units(u"");
    binary.units(u"");
    seed("profile_value", "binary-form.xml", binary.bytes);
    // Values that overflow, a lone sign, a float past its range, a hex prefix, a colour that is
    // not hex, an unknown type, and an entry without n.
    seed("profile_value", "odd-numbers.xml",
         valueFile("  <p n=\"a\" v=\"99999999999999999999\" t=\"Int\"/>\n"
                   "  <p n=\"b\" v=\"-\" t=\"UInt16\"/>\n"
                   "  <p n=\"c\" v=\"1e999\" t=\"Float\"/>\n"
                   "  <p n=\"d\" v=\"0x10\" t=\"ULong\"/>\n"
                   "  <p n=\"e\" v=\"GG\" t=\"DXColor\"/>\n"
                   "  <p n=\"f\" v=\"1\" t=\"NoSuchType\"/>\n"
                   "  <p v=\"no key\" t=\"String\"/>\n"));
    seed("profile_value", "broken.xml", values.substr(0, values.size() / 2));
    seed("profile_value", "blank.xml", "  \n\t ");
    seed("profile_value", "tag-only.xml", "SECF");
}

// Idle, attack and death animations, shared by every unit in these seeds.
const char* const unitAnimations =
    "<base><idle><d rect='0 0 8 8' frames='2'/></idle><attack><d rect='0 0 8 8' mode='1'/>"
    "</attack><death><d rect='0 0 8 8' frames='3' fps='30' mode='1'/></death></base>";

void unitsSeeds()
{
    // Units of kinds 0, 1 and 2. The wagon carries three goblins, and scenery has only a speed.
    const std::string units =
        std::string("<units>") +
        "<goblin internal_id='0' kind='0' speed='30' health='40' money='5' scores='1 2 3 4 5'"
        " length_attack='10' attack_time='1' track_name='step' track_delta='5'>" +
        unitAnimations +
        "<cannon bullet_name='arrow' pre_shoot='0.5' attack_radius='80' attack_speed='0.5'/>"
        "</goblin>"
        "<wagon internal_id='3' kind='1' speed='20' health='90' shoot_period='2'"
        " scores='9 9 9 9 9' freeze_color='ff8080ff'>" +
        unitAnimations +
        "<troop_carrier count='3' contain_id='goblin' delta_time='0.2'/></wagon>"
        "<bat internal_id='7' kind='2' speed='50' health='10' scores='1 1 1 1 1'"
        " path_deviation='4'>" +
        unitAnimations + "</bat><scenery speed='0'/></units>";
    seed("units_file", "units.xml", units);
    // A carrier whose contained unit is itself.
    seed("units_file", "carrier-of-itself.xml",
         std::string("<units><ship internal_id='1' kind='1' speed='40' scores='1 1 1 1 1'>") +
             unitAnimations + "<troop_carrier count='2' contain_id='ship'/></ship></units>");
    seed("units_file", "speed-zero.xml",
         std::string("<units><slug internal_id='2' kind='0' speed='0' scores='1 1 1 1 1'>") +
             unitAnimations + "</slug></units>");
    // A negative internal id.
    seed("units_file", "id-out-of-range.xml",
         "<units><ghost internal_id='-3' kind='0' speed='1' scores='1 1 1 1 1'/></units>");
    seed("units_file", "truncated.xml", units.substr(0, units.size() / 2));
}

} // namespace

// Takes exactly one argument, the corpus folder, and exits with 2 otherwise. corpus must be set
// before the seed writers run, because makeZip builds its temporary file there.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: seed_writer CORPUS_FOLDER\n");
        return 2;
    }
    corpus = argv[1];
    xmlTextSeeds();
    xmlBinarySeeds();
    cryptSeeds();
    zipSeeds();
    profileSeeds();
    unitsSeeds();
    return 0;
}
