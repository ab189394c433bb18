// Encoding and decoding of the saved battle (see BattleSaveFormat.h).
#include "game/BattleSaveFormat.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

// Appends fields to a byte vector in exactly the order decodeBattleSave reads them back.
class cWriter
{
  public:
    void u8(uint8_t value) { m_bytes.push_back(value); }
    void i32(int32_t value) { u32(static_cast<uint32_t>(value)); }
    // Bytes go out lowest first, so 0x01020304 is written as 04 03 02 01. This matches
    // cReader::u32 whatever the host's byte order.
    void u32(uint32_t value)
    {
        for (int shift = 0; shift < 32; shift += 8)
            m_bytes.push_back(static_cast<uint8_t>(value >> shift));
    }
    // The float's bit pattern is copied into an integer and stored like any u32. memcpy keeps the
    // bits unchanged.
    void f32(float value)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        u32(bits);
    }
    void countDown(const sSavedCountDown& countDown)
    {
        f32(countDown.period);
        f32(countDown.remaining);
        f32(countDown.third);
    }
    // The text cut to leave room for the terminating zero; the rest of the
    // field is zeros.
    void nameField(const std::string& text)
    {
        // A name of kNameField characters or more keeps only kNameField - 1 of them. The field
        // therefore always ends in at least one zero, which cReader::nameField requires.
        const size_t length = std::min(text.size(), battleSaveLimits::kNameField - 1);
        m_bytes.insert(m_bytes.end(), text.begin(), text.begin() + static_cast<long>(length));
        m_bytes.insert(m_bytes.end(), battleSaveLimits::kNameField - length, 0);
    }
    // The healing, immortality and commander parts are written only when their flag is set, so
    // entries differ in length. readTower must test the same flags in the same order.
    void tower(const sSavedTower& tower)
    {
        i32(tower.type);
        nameField(tower.node);
        i32(tower.place);
        u32(tower.subLevel);
        u8(tower.freeUpgrade ? 1 : 0);
        u8(tower.hasHealing ? 1 : 0);
        if (tower.hasHealing)
            countDown(tower.healing);
        u8(tower.hasImmortality ? 1 : 0);
        if (tower.hasImmortality)
            countDown(tower.immortality);
        f32(tower.x);
        f32(tower.y);
        f32(tower.health);
        f32(tower.experience);
        u8(tower.hasCommander ? 1 : 0);
        if (tower.hasCommander) {
            i32(tower.commanderId);
            nameField(tower.commanderName);
        }
    }
    std::vector<uint8_t>& bytes() { return m_bytes; }

  private:
    std::vector<uint8_t> m_bytes;
};

// Reads fields in order; the first fault sticks, names the field and makes
// every later read fail too, so a decoder can read on and test once.
class cReader
{
  public:
    // The reader only points at the bytes, so they must outlive it.
    cReader(const uint8_t* bytes, size_t size) : m_bytes(bytes), m_size(size) {}

    bool ok() const { return m_error.empty(); }
    const std::string& error() const { return m_error; }
    size_t remaining() const { return m_size - m_at; }

    // Only the first failure is recorded, together with the offset where it happened. Later calls
    // leave that message as it is.
    void fail(const std::string& what)
    {
        if (m_error.empty())
            m_error = what + " (at byte " + std::to_string(m_at) + ")";
    }

    // After a failure nothing is copied and `out` keeps its old contents, so each typed read
    // returns its zero default.
    bool take(void* out, size_t count, const char* field)
    {
        if (!ok())
            return false;
        if (count > remaining()) {
            fail(std::string("the file ends inside ") + field);
            return false;
        }
        std::memcpy(out, m_bytes + m_at, count);
        m_at += count;
        return true;
    }
    // Assembles the value from little-endian bytes. A failed read yields 0, so callers must check
    // ok() rather than the value.
    uint32_t u32(const char* field)
    {
        uint8_t raw[4] = {};
        if (!take(raw, sizeof raw, field))
            return 0;
        return static_cast<uint32_t>(raw[0]) | static_cast<uint32_t>(raw[1]) << 8 |
               static_cast<uint32_t>(raw[2]) << 16 | static_cast<uint32_t>(raw[3]) << 24;
    }
    int32_t i32(const char* field) { return static_cast<int32_t>(u32(field)); }
    // The range is tested only when the read itself succeeded, so a file that is too short reports
    // where it ends, not a bogus range error.
    int32_t i32In(const char* field, int32_t low, int32_t high)
    {
        const int32_t value = i32(field);
        if (ok() && (value < low || value > high))
            fail(std::string(field) + " " + std::to_string(value) + " is outside " +
                 std::to_string(low) + " to " + std::to_string(high));
        return value;
    }
    // A missing byte reads as false. A byte of 2 or more fails the read.
    bool flag(const char* field)
    {
        uint8_t value = 0;
        take(&value, 1, field);
        if (ok() && value > 1)
            fail(std::string(field) + " is " + std::to_string(value) + ", not 0 or 1");
        return value == 1;
    }
    // NaN and infinities are refused, so every float the decoder accepts is finite.
    float f32(const char* field)
    {
        const uint32_t bits = u32(field);
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        if (ok() && !std::isfinite(value))
            fail(std::string(field) + " is not a finite number");
        return value;
    }
    sSavedCountDown countDown(const char* field)
    {
        sSavedCountDown result;
        result.period = f32(field);
        result.remaining = f32(field);
        result.third = f32(field);
        return result;
    }
    // A zero-terminated text inside a fixed field; a field without its zero
    // is refused rather than read past.
    std::string nameField(const char* field)
    {
        char raw[battleSaveLimits::kNameField];
        if (!take(raw, sizeof raw, field))
            return {};
        // The text ends at the first zero; any bytes after it in the field are ignored.
        const void* end = std::memchr(raw, 0, sizeof raw);
        if (end == nullptr) {
            fail(std::string(field) + " has no terminating zero");
            return {};
        }
        return std::string(raw, static_cast<size_t>(static_cast<const char*>(end) - raw));
    }

  private:
    const uint8_t* m_bytes;
    size_t m_size;
    size_t m_at = 0;
    std::string m_error;
};

// Only ASCII letters, digits and underscores are allowed, so no separator or dot can reach the
// level file name built from the mission.
bool isMissionCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The smallest tower entry: type, node, place, sub-level, three flags,
// position, health, experience, commander flag.
constexpr size_t kSmallestTower = 4 + battleSaveLimits::kNameField + 4 + 4 + 3 + 16 + 1;

sSavedTower readTower(cReader& in)
{
    using namespace battleSaveLimits;
    sSavedTower tower;
    tower.type = in.i32In("tower type", 0, kTowerTypes - 1);
    tower.node = in.nameField("tower node name");
    if (in.ok() && tower.node.empty())
        in.fail("tower node name is empty");
    // A place of -1 passes here. Any further check on the place is left to the caller.
    tower.place = in.i32In("tower place", -1, kPlace);
    tower.subLevel = in.u32("tower sub-level");
    // subLevel is unsigned, so only the upper bound needs checking.
    if (in.ok() && tower.subLevel >= kSubLevel)
        in.fail("tower sub-level " + std::to_string(tower.subLevel) + " is too high");
    tower.freeUpgrade = in.flag("tower free-upgrade flag");
    tower.hasHealing = in.flag("tower healing flag");
    if (tower.hasHealing)
        tower.healing = in.countDown("tower healing countdown");
    tower.hasImmortality = in.flag("tower immortality flag");
    if (tower.hasImmortality)
        tower.immortality = in.countDown("tower immortality countdown");
    tower.x = in.f32("tower position");
    tower.y = in.f32("tower position");
    tower.health = in.f32("tower health");
    tower.experience = in.f32("tower experience");
    tower.hasCommander = in.flag("tower commander flag");
    if (tower.hasCommander) {
        tower.commanderId = in.i32("commander id");
        tower.commanderName = in.nameField("commander name");
    }
    return tower;
}

void readTowerList(cReader& in, std::vector<sSavedTower>& list, const char* what)
{
    const int32_t count = in.i32In(what, 0, battleSaveLimits::kTowers);
    if (!in.ok())
        return;
    // A count the bytes left cannot hold is refused before anything is
    // reserved for it.
    if (static_cast<size_t>(count) * kSmallestTower > in.remaining()) {
        in.fail(std::string(what) + " " + std::to_string(count) + " needs more bytes than remain");
        return;
    }
    // The reserve happens only after the byte check, so a large count in a short file allocates
    // nothing. For example, 10 towers need at least 10 * kSmallestTower bytes.
    list.reserve(static_cast<size_t>(count));
    // The loop stops at the first failure, so a damaged entry ends the list.
    for (int32_t i = 0; i < count && in.ok(); ++i)
        list.push_back(readTower(in));
}

} // namespace

std::vector<uint8_t> encodeBattleSave(const sBattleSaveData& save)
{
    cWriter out;
    // A mission name longer than kMissionLength is cut. decodeBattleSave accepts lengths from 1 to
    // kMissionLength only.
    const size_t length = std::min(save.mission.size(), battleSaveLimits::kMissionLength);
    out.i32(static_cast<int32_t>(length));
    for (size_t i = 0; i < length; ++i)
        out.u8(static_cast<uint8_t>(save.mission[i]));
    out.i32(save.worldIndex);
    out.u8(save.tournament ? 1 : 0);
    out.i32(save.endState);
    out.i32(save.wave);
    out.f32(save.score);
    out.f32(save.castle.health);
    out.countDown(save.castle.invulnerability);
    out.i32(save.castle.stockadePoints);
    // Towers come first, then ruins, each preceded by its count.
    for (const std::vector<sSavedTower>* list : {&save.towers, &save.ruins}) {
        out.i32(static_cast<int32_t>(list->size()));
        for (const sSavedTower& tower : *list)
            out.tower(tower);
    }
    // The spells have no count in the file: writer and reader both walk the fixed spells array, so
    // its size fixes the layout.
    for (const sSavedSpell& spell : save.spells) {
        out.countDown(spell.cooldown);
        out.i32(spell.resetCount);
    }
    out.i32(save.money);
    return std::move(out.bytes());
}

bool decodeBattleSave(const uint8_t* bytes, size_t size, sBattleSaveData& out, std::string& error)
{
    using namespace battleSaveLimits;
    // Fields read before a failure stay filled in, so `out` is meaningful only when the function
    // returns true.
    out = sBattleSaveData{};
    // The size limit is checked before any field is read.
    if (size > kFileBytes) {
        error = "the file is " + std::to_string(size) + " bytes, more than a battle save holds";
        return false;
    }
    cReader in(bytes, size);
    const int32_t length = in.i32In("mission name length", 1, kMissionLength);
    if (in.ok()) {
        out.mission.resize(static_cast<size_t>(length));
        in.take(out.mission.data(), out.mission.size(), "mission name");
    }
    // Only a plain name: the mission names the level file that is read next.
    if (in.ok() && !std::all_of(out.mission.begin(), out.mission.end(), isMissionCharacter))
        in.fail("the mission name is not a plain name");
    out.worldIndex = in.i32In("world index", 0, kWorlds - 1);
    out.tournament = in.flag("tournament flag");
    out.endState = in.i32In("end state", 0, 1);
    out.wave = in.i32In("wave index", 0, kWave);
    out.score = in.f32("score");
    out.castle.health = in.f32("castle health");
    out.castle.invulnerability = in.countDown("castle invulnerability countdown");
    out.castle.stockadePoints = in.i32("stockade points");
    readTowerList(in, out.towers, "tower count");
    readTowerList(in, out.ruins, "ruin count");
    for (sSavedSpell& spell : out.spells) {
        spell.cooldown = in.countDown("spell cooldown");
        spell.resetCount = in.i32In("spell reset count", 0, kWave);
    }
    // A negative money value is refused.
    out.money = in.i32In("battle money", 0, INT32_MAX);
    // The file must end exactly after the money; any extra bytes refuse it.
    if (in.ok() && in.remaining() != 0)
        in.fail(std::to_string(in.remaining()) + " bytes follow the battle money");
    // The error is empty on success.
    error = in.error();
    return in.ok();
}
