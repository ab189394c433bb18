/*
 * Keeps the nine unit records and the per-id shoot counters in function-local static tables, built
 * on first call. getUnitRecord hands out references into the record table. Invalid ids get one
 * shared record of start values instead. The reset functions bring both tables back to their start
 * values.
 */
#include "game/units/UnitRecord.h"

#include <algorithm>

namespace
{

std::array<sUnitRecord, kUnitIdCount>& records()
{
    static std::array<sUnitRecord, kUnitIdCount> table;
    return table;
}

std::array<unsigned, kUnitIdCount>& shootCounters()
{
    static std::array<unsigned, kUnitIdCount> counters{};
    return counters;
}

} // namespace

float sUnitRecord::getScore(int boss) const
{
    // Negative and too-large boss values both give 0. With five scores, boss 5 gives 0.
    if (boss < 0 || size_t(boss) >= scores.size())
        return 0.0f;
    return scores[size_t(boss)];
}

sUnitRecord& getUnitRecord(int unitId)
{
    if (!isValidUnitId(unitId)) {
        // Handed out for ids no catalogue gives; reset on every call so a
        // writer through it cannot leave values behind.
        static sUnitRecord none;
        // The shared record is reset on each call, so a reference taken earlier also sees start
        // values again.
        none = sUnitRecord();
        return none;
    }
    return records()[size_t(unitId)];
}

float getLargestSelfRadius()
{
    // The maximum starts at the start radius, so the result is never below it.
    float largest = kStartSelfRadius;
    for (const sUnitRecord& record : records())
        largest = std::max(largest, record.selfRadius);
    return largest;
}

void resetUnitRecords()
{
    records().fill(sUnitRecord());
}

unsigned takeShootCounter(int unitId)
{
    if (!isValidUnitId(unitId))
        return 0;
    // Post-increment: the first enemy of an id gets 0, the next 1, and so on. An invalid id always
    // gets 0 and counts nothing.
    return shootCounters()[size_t(unitId)]++;
}

void resetShootCounters()
{
    shootCounters().fill(0);
}
