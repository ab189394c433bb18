#include "particles/KeyLists.h"

#include <cmath>
#include <cstring>

namespace BlazeParticles
{

namespace
{

// Keys whose times and values lie within this bound interpolate without
// overflow: between two keys the fraction is finite and within [0, 1], and
// a + (b - a) f stays below three times the bound.
constexpr float kBoundedKey = 1.0e37f;

bool boundedKey(float value)
{
    return std::fabs(value) <= kBoundedKey;
}

// Interpolating between equal values v gives v + 0 f, which is v itself for
// a finite fraction except when v is -0 (-0 + 0 is +0).
bool keepsItsBits(float value)
{
    return !(value == 0.0f && std::signbit(value));
}

} // namespace

void CBlazeKeyList::Read(Kit::CArchive& archive)
{
    const uint32_t count = archive.ReadCount(sizeof(float) * 7, "keys");
    if (count == 0)
        throw Kit::CException("Key list without keys");
    m_keys.resize(count);
    for (sKey& key : m_keys) {
        key.time = archive.ReadFloat();
        key.value = archive.ReadFloat();
        for (float& extra : key.extra)
            extra = archive.ReadFloat();
    }
    m_smooth = archive.ReadDword() != 0;
    Bake();
}

void CBlazeKeyList::Bake()
{
    m_count = int(m_keys.size());
    m_table.resize(m_keys.size() * 2);
    m_ordered = true;
    for (size_t i = 0; i < m_keys.size(); ++i) {
        m_table[i] = m_keys[i].time;
        m_table[m_keys.size() + i] = m_keys[i].value;
        // Rising times (equal ones allowed) and no NaN: the quick search in
        // Evaluate finds the segment the full search would.
        if (i > 0 && !(m_keys[i - 1].time <= m_keys[i].time))
            m_ordered = false;
    }
    m_frontTime = m_keys.front().time;
    m_front = m_keys.front().value;
    // Equal values between bounded times (NaN fails the bound, as does
    // anything infinite).
    bool equal = keepsItsBits(m_front) && boundedKey(m_front);
    for (const sKey& key : m_keys) {
        equal =
            equal && boundedKey(key.time) && std::memcmp(&key.value, &m_front, sizeof m_front) == 0;
    }
    m_constant = m_keys.size() == 1 || equal;
}

float CBlazeKeyList::EvaluateSearch(float x) const
{
    const size_t n = m_keys.size();
    if (x >= m_keys[n - 1].time)
        return m_keys[n - 1].value;
    for (size_t i = 0; i + 1 < n; ++i) {
        const sKey& a = m_keys[i];
        const sKey& b = m_keys[i + 1];
        if (a.time < x && x <= b.time) {
            float f = (x - a.time) / (b.time - a.time);
            if (m_smooth)
                f = f * f * (3.0f - 2.0f * f);
            return a.value + (b.value - a.value) * f;
        }
    }
    // Keys out of time order: the last one whose time is not after x.
    float value = m_keys[0].value;
    for (const sKey& key : m_keys) {
        if (key.time <= x)
            value = key.value;
    }
    return value;
}

sKeySpan CBlazeKeyList::GetSpan(const std::vector<float>& cuts, size_t place) const
{
    const size_t n = m_keys.size();
    sKeySpan span;
    // Evaluate holds the first value up to the first key time and the last
    // from the last key time on.
    if (n == 1 || (place < cuts.size() && cuts[place] <= m_keys[0].time)) {
        span.value = m_keys[0].value;
        return span;
    }
    if (place > 0 && cuts[place - 1] >= m_keys[n - 1].time) {
        span.value = m_keys[n - 1].value;
        return span;
    }
    // The first key time not below the place's upper cut closes the segment
    // Evaluate finds for every x of the place.
    size_t i = 1;
    while (m_keys[i].time < cuts[place])
        ++i;
    span.shape = m_smooth ? sKeySpan::kSmooth : sKeySpan::kLinear;
    span.from = m_keys[i - 1].time;
    span.length = m_keys[i].time - m_keys[i - 1].time;
    span.value = m_keys[i - 1].value;
    span.rise = m_keys[i].value - m_keys[i - 1].value;
    return span;
}

void CBlazeKeyList::Scale(float factor)
{
    for (sKey& key : m_keys)
        key.value *= factor;
    Bake();
}

void CBlazeColorKeyList::Read(Kit::CArchive& archive)
{
    const uint32_t count = archive.ReadCount(sizeof(float) * 5, "colour keys");
    if (count == 0)
        throw Kit::CException("Colour gradient without keys");
    m_keys.resize(count);
    for (sColorKey& key : m_keys) {
        key.time = archive.ReadFloat();
        key.r = archive.ReadFloat();
        key.g = archive.ReadFloat();
        key.b = archive.ReadFloat();
        key.a = archive.ReadFloat();
    }
    m_repeat = archive.ReadInt();
    m_randomPick = archive.ReadDword() != 0;
    m_plain = !(m_repeat > 1 && m_keys.back().time - m_keys.front().time > 0.0f);
    for (size_t i = 1; i < m_keys.size(); ++i) {
        if (!(m_keys[i - 1].time <= m_keys[i].time))
            m_plain = false;
    }
    const sColorKey& first = m_keys.front();
    const float channels[4] = {first.r, first.g, first.b, first.a};
    bool equal = true;
    for (float channel : channels)
        equal = equal && boundedKey(channel) && keepsItsBits(channel);
    for (const sColorKey& key : m_keys) {
        const float other[4] = {key.r, key.g, key.b, key.a};
        equal = equal && boundedKey(key.time) && std::memcmp(other, channels, sizeof channels) == 0;
    }
    m_constant = m_keys.size() == 1 || equal;
}

sColorSpan CBlazeColorKeyList::GetSpan(const std::vector<float>& cuts, size_t place) const
{
    const size_t n = m_keys.size();
    const sColorKey& first = m_keys.front();
    const sColorKey& last = m_keys.back();
    sColorSpan span;
    if (n == 1 || (place < cuts.size() && cuts[place] <= first.time)) {
        span.value = {first.r, first.g, first.b, first.a};
        return span;
    }
    if (place > 0 && cuts[place - 1] >= last.time) {
        span.value = {last.r, last.g, last.b, last.a};
        return span;
    }
    size_t i = 1;
    while (m_keys[i].time < cuts[place])
        ++i;
    const sColorKey& a = m_keys[i - 1];
    const sColorKey& b = m_keys[i];
    span.linear = true;
    span.from = a.time;
    span.length = b.time - a.time;
    span.value = {a.r, a.g, a.b, a.a};
    span.rise = {b.r - a.r, b.g - a.g, b.b - a.b, b.a - a.a};
    return span;
}

sColor CBlazeColorKeyList::EvaluateSearch(float x) const
{
    const size_t n = m_keys.size();
    const sColorKey& first = m_keys.front();
    const sColorKey& last = m_keys.back();
    if (n == 1 || x <= first.time)
        return {first.r, first.g, first.b, first.a};
    const float span = last.time - first.time;
    if (m_repeat > 1 && span > 0.0f) {
        x = first.time + std::fmod(float(m_repeat) * x, span);
    } else if (x >= last.time) {
        return {last.r, last.g, last.b, last.a};
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        const sColorKey& a = m_keys[i];
        const sColorKey& b = m_keys[i + 1];
        if (a.time < x && x <= b.time) {
            const float f = (x - a.time) / (b.time - a.time);
            return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f,
                    a.a + (b.a - a.a) * f};
        }
    }
    if (x <= first.time)
        return {first.r, first.g, first.b, first.a};
    return {last.r, last.g, last.b, last.a};
}

} // namespace BlazeParticles
