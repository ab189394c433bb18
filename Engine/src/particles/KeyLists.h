// Key lists: the curves of (time, value) keys of every animated emitter and
// layer parameter, and the colour gradient of a layer. Lists are read from
// the effect file and never change afterwards; a list always holds at least
// one key (the reader refuses empty ones).
#pragma once

#include "particles/KitArchive.h"

#include <vector>

namespace BlazeParticles
{

struct sKey {
    float time;
    float value;
    // Kept as read; they take no part in evaluation.
    float extra[5];
};

class CBlazeKeyList
{
  public:
    CBlazeKeyList() : m_keys(1, sKey{0.0f, 0.0f, {}}) {}
    explicit CBlazeKeyList(float value) : m_keys(1, sKey{0.0f, value, {}}) {}

    void Read(Kit::CArchive& archive);
    float Evaluate(float x) const
    {
        if (m_keys.size() == 1 || x <= m_keys.front().time)
            return m_keys.front().value;
        return EvaluateSearch(x);
    }
    // Multiplies every value (older files store the shape width halved).
    void Scale(float factor);

    int GetCount() const { return int(m_keys.size()); }
    const std::vector<sKey>& GetKeys() const { return m_keys; }
    bool IsSmooth() const { return m_smooth; }

  private:
    float EvaluateSearch(float x) const;

    std::vector<sKey> m_keys;
    bool m_smooth = false;
};

struct sColorKey {
    float time, r, g, b, a;
};

struct sColor {
    float r, g, b, a;
};

class CBlazeColorKeyList
{
  public:
    CBlazeColorKeyList() : m_keys(1, sColorKey{0.0f, 1.0f, 1.0f, 1.0f, 1.0f}) {}

    void Read(Kit::CArchive& archive);
    sColor Evaluate(float x) const;

    int GetCount() const { return int(m_keys.size()); }
    const std::vector<sColorKey>& GetKeys() const { return m_keys; }
    int GetRepeat() const { return m_repeat; }
    bool IsRandomPick() const { return m_randomPick; }

  private:
    std::vector<sColorKey> m_keys;
    int m_repeat = 1;
    bool m_randomPick = false;
};

} // namespace BlazeParticles
