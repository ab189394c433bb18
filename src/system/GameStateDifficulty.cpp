// Difficulty: the fixed easy and hard records, the per-world auto-balance
// records that follow the player's victories and defeats, and the health
// factor of each wave of the current mission.
//
// Enemies' health and speed are multiplied by these factors, so a factor of 0
// would make them harmless and motionless: a record or factor that data or
// the profile leave at 0 (or unreadable) counts as the neutral 1.0, with a
// logged warning naming what was missing.
#include "system/GameState.h"

#include "Conversions.h"
#include "Platform.h"
#include "TextConversions.h"
#include "interfaces/IFileManager.h"
#include "interfaces/IResourceManager.h"
#include "system/ValueLists.h"
#include "xml/XML.h"

#include <cmath>
#include <sstream>

namespace
{

// When this file is absent, every difficulty factor is 1.0.
const char* const complexityPath = "game/complexity.xml";

// A record without data: every factor 1, bounds that keep it there.
sComplexityRecord neutralRecord()
{
    // The step sizes stay 0, and the bounds are 1, so adjustComplexity keeps every factor of this
    // record at 1.
    sComplexityRecord record;
    record.factorHealth = record.factorHitPower = 1.0f;
    record.factorSpeedAttack = record.factorSpeedMove = 1.0f;
    record.maxValue = record.minValue = 1.0f;
    record.waveMinHealthFactor = 1.0f;
    return record;
}

bool usable(float factor)
{
    // Rejects NaN, infinities, zero and negatives.
    return std::isfinite(factor) && factor > 0.0f;
}

// Zero or unreadable factors of a record read from data become 1.0; a bound
// that would push a factor to 0 is lifted to keep it positive.
void makeUsable(sComplexityRecord& record, const std::string& what)
{
    bool repaired = false;
    // Only the four multipliers are repaired; the step sizes may stay 0.
    for (float* factor : {&record.factorHealth, &record.factorHitPower, &record.factorSpeedAttack,
                          &record.factorSpeedMove}) {
        if (!usable(*factor)) {
            *factor = 1.0f;
            repaired = true;
        }
    }
    if (!usable(record.minValue)) {
        // Example: factorHealth 2.0 and factorSpeedMove 0.5 with no min_value give a floor of 0.5.
        record.minValue = std::min(record.factorHealth, record.factorSpeedMove);
        repaired = true;
    }
    // A ceiling below the floor would push every victory's factor under the floor, so it is
    // replaced by the larger of the two factors.
    if (!usable(record.maxValue) || record.maxValue < record.minValue) {
        record.maxValue = std::max(record.factorHealth, record.factorSpeedMove);
        repaired = true;
    }
    if (!usable(record.waveMinHealthFactor)) {
        record.waveMinHealthFactor = 1.0f;
        repaired = true;
    }
    // One warning per record, however many fields were repaired.
    if (repaired)
        Engine::debugPrintString("(WW) Difficulty record '" + what +
                                 "' lacks factors; 1.0 is used for them");
}

} // namespace

void cGameState::readComplexityRecord(const Engine::cXML& element, sComplexityRecord& record)
{
    // The attribute names are paired with the fields they fill, in the struct's order.
    const std::pair<const char*, float*> fields[] = {
        {"factor_health", &record.factorHealth},
        {"factor_hit_power", &record.factorHitPower},
        {"factor_speed_attack", &record.factorSpeedAttack},
        {"factor_speed_move", &record.factorSpeedMove},
        {"inc_health", &record.incHealth},
        {"dec_health", &record.decHealth},
        {"inc_speed", &record.incSpeed},
        {"dec_speed", &record.decSpeed},
        {"max_value", &record.maxValue},
        {"min_value", &record.minValue},
        {"wave_min_health_factor", &record.waveMinHealthFactor},
        {"dec_wave", &record.decWave},
    };
    for (const auto& [name, field] : fields)
        fromWString(*field, element.getAttribute(name));
}

void cGameState::loadComplexity()
{
    Engine::iFileManager* files = Engine::iFileManager::instance();
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    // Without the managers or the file, the fixed records become neutral and the auto-balance map
    // stays empty: getAutoBalance then hands each world a neutral record.
    if (files == nullptr || resources == nullptr || !files->exists(complexityPath)) {
        Engine::debugPrintString(std::string("(WW) ") + complexityPath +
                                 " missing: every difficulty factor is 1.0");
        m_fixedRecords = {neutralRecord(), neutralRecord()};
        return;
    }
    Engine::cXML* document = resources->getXML(complexityPath);
    loadComplexityFrom(*document);
    // The document is released once it has been read.
    Engine::releaseXml(document);
}

void cGameState::loadComplexityFrom(const Engine::cXML& root)
{
    Engine::cXML* own = nullptr;
    Engine::cXML* element = nullptr;
    const bool hasOwn = root.getChild("own_complexity", own);
    const char* const levels[] = {"easy", "hard"};
    // Index 0 is easy and 1 is hard, matching getFixedRecord. makeUsable runs even when a level is
    // missing, so a record left at its zero defaults becomes neutral with a warning.
    for (size_t i = 0; i < m_fixedRecords.size(); ++i) {
        if (hasOwn && own->getChild(levels[i], element))
            readComplexityRecord(*element, m_fixedRecords[i]);
        makeUsable(m_fixedRecords[i], levels[i]);
    }
    Engine::cXML* balance = nullptr;
    if (root.getChild("auto_balance_complexity", balance)) {
        std::string world;
        // Each child's element name is taken as the world name. The loop ends at the first index
        // getChildAt rejects.
        for (unsigned i = 0; balance->getChildAt(i, element, &world); ++i) {
            sComplexityRecord& record = m_autoBalance[world];
            readComplexityRecord(*element, record);
            makeUsable(record, world);
        }
    }
    // A copy of the records as the data gives them; restoreDataAutoBalance returns to it.
    m_dataAutoBalance = m_autoBalance;
}

void cGameState::restoreDataAutoBalance()
{
    // Drops every victory and defeat adjustment made since the data was read.
    m_autoBalance = m_dataAutoBalance;
}

sComplexityRecord& cGameState::getAutoBalance(const std::string& world)
{
    auto found = m_autoBalance.find(world);
    if (found == m_autoBalance.end()) {
        Engine::debugPrintString("(WW) No difficulty record for world '" + world +
                                 "'; 1.0 is used");
        // The neutral record is stored, so later calls for this world return it without another
        // warning. The reference stays valid, because std::map does not move its elements.
        found = m_autoBalance.emplace(world, neutralRecord()).first;
    }
    return found->second;
}

void cGameState::adjustComplexity(bool victory)
{
    // Every world's record moves on each outcome, not only the current world's.
    for (auto& [world, r] : m_autoBalance) {
        if (victory) {
            // Example: health factor 1.0, incHealth 0.1, maxValue 1.05 gives 1.05 after a victory.
            r.factorHealth = std::min(r.factorHealth + r.incHealth, r.maxValue);
            r.factorSpeedMove = std::min(r.factorSpeedMove + r.incSpeed, r.maxValue);
        } else {
            r.factorHealth = std::max(r.factorHealth - r.decHealth, r.minValue);
            r.factorSpeedMove = std::max(r.factorSpeedMove - r.decSpeed, r.minValue);
        }
    }
}

void cGameState::loadWaveFactors(unsigned count)
{
    m_waveFactors.clear();
    // The profile keeps the factors as one string under "<mission>_waves", space-separated.
    const std::u16string text = utf8ToWide(getString((m_missionName + "_waves").c_str(), ""));
    if (!text.empty())
        parseFloatVector(m_waveFactors, text);
    // Pads with 1.0 or cuts to count. Example: count 3 and "0.8 0.9" give 0.8, 0.9, 1.0.
    m_waveFactors.resize(count, 1.0f);
    for (float& factor : m_waveFactors) {
        // A negative factor is a wave marked by kind 2, so only its magnitude is checked; the sign
        // survives.
        if (!usable(std::fabs(factor))) {
            Engine::debugPrintString("(WW) Unreadable wave factor of mission '" + m_missionName +
                                     "'; 1.0 is used");
            factor = 1.0f;
        }
    }
}

float cGameState::getWaveFactor(unsigned index) const
{
    if (index >= m_waveFactors.size())
        return 1.0f;
    // The magnitude, so a marked wave still plays with its factor.
    return std::fabs(m_waveFactors[index]);
}

void cGameState::adjustWaveFactor(int kind)
{
    if (m_waveIndex < 0 || static_cast<size_t>(m_waveIndex) >= m_waveFactors.size()) {
        Engine::debugPrint("(WW) Wave %d has no health factor (%zu waves)", m_waveIndex,
                           m_waveFactors.size());
        return;
    }
    float& factor = m_waveFactors[static_cast<size_t>(m_waveIndex)];
    // A wave marked by kind 2 is not lowered again.
    if (factor < 0.0f)
        return;
    if (kind == 1) {
        const sComplexityRecord& record = getAutoBalance(m_worldName);
        // Example: factor 1.0, decWave 0.1, waveMinHealthFactor 0.95 gives 0.9, which is raised to
        // 0.95.
        factor -= record.decWave;
        if (record.waveMinHealthFactor > factor)
            factor = record.waveMinHealthFactor;
        if (!usable(factor))
            factor = 1.0f;
    } else if (kind == 2) {
        // Negating marks the wave; any other kind changes nothing.
        factor = -factor;
    }
}

void cGameState::saveWaveFactors()
{
    std::ostringstream text;
    // The classic locale writes a period as the decimal separator, whatever the global locale is.
    text.imbue(std::locale::classic());
    for (const float factor : m_waveFactors)
        text << factor << ' ';
    // This only changes the profile's string map; the disk gets it at the next SaveGame.
    setString((m_missionName + "_waves").c_str(), text.str());
}
