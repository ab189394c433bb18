// Key lists: the curves of (time, value) keys of every animated emitter and
// layer parameter, and the colour gradient of a layer. Lists are read from
// the effect file and never change afterwards; a list always holds at least
// one key (the reader refuses empty ones).
#pragma once

#include "particles/KitArchive.h"

#include <cmath>
#include <vector>

namespace BlazeParticles
{

struct sKey {
    float time;
    float value;
    // Kept as read; they take no part in evaluation.
    float extra[5];
};

class CBlazeKeyList;

// A key list between two neighbouring times of a set of cut points: one
// value held, or one segment interpolated as Evaluate does it, with the
// segment's length and rise worked out beforehand (the same subtractions,
// so the same bits).
struct sKeySpan {
    enum eShape : int { kHold, kLinear, kSmooth };
    int shape = kHold;
    float from = 0.0f;
    float length = 1.0f;
    float value = 0.0f;
    float rise = 0.0f;

    float At(float x) const
    {
        if (shape == kHold)
            return value;
        float f = (x - from) / length;
        if (shape == kSmooth)
            f = f * f * (3.0f - 2.0f * f);
        return value + rise * f;
    }
};

// A key list as evaluation reads it, taken by value so that a loop over many
// particles keeps it in registers: the key count, the first key, every time
// then every value, and whether the times rise and the curve is smooth.
struct sKeyTable {
    int count;
    float frontTime;
    float front;
    const float* times;
    bool ordered;
    bool smooth;
    const CBlazeKeyList* list;

    float Evaluate(float x) const;
};

class CBlazeKeyList
{
  public:
    CBlazeKeyList() : m_keys(1, sKey{0.0f, 0.0f, {}}) { Bake(); }
    explicit CBlazeKeyList(float value) : m_keys(1, sKey{0.0f, value, {}}) { Bake(); }

    void Read(Kit::CArchive& archive);
    float Evaluate(float x) const { return GetTable().Evaluate(x); }
    sKeyTable GetTable() const
    {
        return {m_count, m_frontTime, m_front, m_table.data(), m_ordered, m_smooth, this};
    }
    // Multiplies every value (older files store the shape width halved).
    void Scale(float factor);

    int GetCount() const { return int(m_keys.size()); }
    const std::vector<sKey>& GetKeys() const { return m_keys; }
    bool IsSmooth() const { return m_smooth; }
    // Evaluate gives the first key's value wherever it is asked, to the bit.
    bool IsConstant() const { return m_constant; }
    // Key times rise (equal ones allowed) and none is NaN.
    bool IsOrdered() const { return m_ordered; }
    // What Evaluate gives strictly between cuts[place - 1] and cuts[place]
    // (below cuts[0] for place 0, above the last cut for place cuts.size()),
    // for rising cuts that hold every key time of this ordered list.
    sKeySpan GetSpan(const std::vector<float>& cuts, size_t place) const;
    // The full search, for keys out of time order and NaN.
    float EvaluateSearch(float x) const;

  private:
    // The keys as evaluation reads them: every time, then every value.
    void Bake();

    std::vector<sKey> m_keys;
    std::vector<float> m_table;
    int m_count = 1;
    float m_frontTime = 0.0f;
    float m_front = 0.0f;
    bool m_ordered = true;
    bool m_smooth = false;
    bool m_constant = true;
};

inline float sKeyTable::Evaluate(float x) const
{
    if (count == 1 || x <= frontTime)
        return front;
    const float* values = times + count;
    const int last = count - 1;
    if (x >= times[last])
        return values[last];
    if (!ordered || std::isnan(x))
        return list->EvaluateSearch(x);
    // Times rise: the first key after x closes the segment holding it.
    int i = 1;
    while (!(x <= times[i]))
        ++i;
    float f = (x - times[i - 1]) / (times[i] - times[i - 1]);
    if (smooth)
        f = f * f * (3.0f - 2.0f * f);
    return values[i - 1] + (values[i] - values[i - 1]) * f;
}

struct sColorKey {
    float time, r, g, b, a;
};

struct sColor {
    float r, g, b, a;
};

// A gradient between two neighbouring cuts, as sKeySpan is for a key list.
struct sColorSpan {
    bool linear = false;
    float from = 0.0f;
    float length = 1.0f;
    sColor value = {};
    sColor rise = {};

    sColor At(float x) const
    {
        if (!linear)
            return value;
        const float f = (x - from) / length;
        return {value.r + rise.r * f, value.g + rise.g * f, value.b + rise.b * f,
                value.a + rise.a * f};
    }
};

class CBlazeColorKeyList
{
  public:
    CBlazeColorKeyList() : m_keys(1, sColorKey{0.0f, 1.0f, 1.0f, 1.0f, 1.0f}) {}

    void Read(Kit::CArchive& archive);
    sColor Evaluate(float x) const
    {
        const sColorKey* keys = m_keys.data();
        if (m_keys.size() == 1 || x <= keys[0].time)
            return {keys[0].r, keys[0].g, keys[0].b, keys[0].a};
        if (!m_plain || std::isnan(x))
            return EvaluateSearch(x);
        const sColorKey& last = m_keys.back();
        if (x >= last.time)
            return {last.r, last.g, last.b, last.a};
        // Times rise: the first key after x closes the segment holding it.
        size_t i = 1;
        while (!(x <= keys[i].time))
            ++i;
        const sColorKey& a = keys[i - 1];
        const sColorKey& b = keys[i];
        const float f = (x - a.time) / (b.time - a.time);
        return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f,
                a.a + (b.a - a.a) * f};
    }

    int GetCount() const { return int(m_keys.size()); }
    const std::vector<sColorKey>& GetKeys() const { return m_keys; }
    int GetRepeat() const { return m_repeat; }
    bool IsRandomPick() const { return m_randomPick; }
    // Evaluate gives the first key's colour wherever it is asked, to the bit.
    bool IsConstant() const { return m_constant; }
    // Played once with rising key times (equal ones allowed), none NaN.
    bool IsPlain() const { return m_plain; }
    // As CBlazeKeyList::GetSpan, for a plain gradient.
    sColorSpan GetSpan(const std::vector<float>& cuts, size_t place) const;

  private:
    sColor EvaluateSearch(float x) const;

    std::vector<sColorKey> m_keys;
    int m_repeat = 1;
    bool m_randomPick = false;
    // Played once with rising key times: Evaluate needs no full search.
    bool m_plain = true;
    bool m_constant = true;
};

} // namespace BlazeParticles
