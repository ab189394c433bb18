// Sampling the routes: a uniform cubic B-spline through the base points, with
// one extrapolated point at each end so the curve starts and ends exactly on
// the first and last base points.
#include "game/path/SplinePath.h"

#include "Platform.h"

#include <cmath>

cSplinePath::cSplinePath(unsigned expectedBasePoints)
{
    m_basePoints.reserve(expectedBasePoints);
}

void cSplinePath::addBasePoint(const Engine::cVector2& point)
{
    m_basePoints.push_back(point);
}

bool cSplinePath::build()
{
    m_samples.clear();
    m_directions.clear();
    const size_t n = m_basePoints.size();
    if (n >= 3) {
        const Engine::cVector2 first = m_basePoints[0] * 2.0f - m_basePoints[1];
        const Engine::cVector2 last = m_basePoints[n - 1] * 2.0f - m_basePoints[n - 2];
        m_basePoints.insert(m_basePoints.begin(), first);
        m_basePoints.push_back(last);
    }
    const size_t m = m_basePoints.size();
    m_samples.reserve(150 * m);
    if (m < 4) {
        Engine::debugPrint("** Path should contain 4 or more base points!");
        return false;
    }
    for (size_t i = 0; i + 3 < m; ++i) {
        const Engine::cVector2& a = m_basePoints[i];
        const Engine::cVector2& b = m_basePoints[i + 1];
        const Engine::cVector2& d = m_basePoints[i + 2];
        const Engine::cVector2& e = m_basePoints[i + 3];
        for (float t = 0.0f; t <= 1.0f; t += 0.0005f) {
            const float u = 1.0f - t;
            const float t2 = t * t;
            const float t3 = t2 * t;
            const float wa = u * u * u;
            const float wb = 3.0f * t3 - 6.0f * t2 + 4.0f;
            const float wd = -3.0f * t3 + 3.0f * t2 + 3.0f * t + 1.0f;
            const Engine::cVector2 point{(a.x * wa + b.x * wb + d.x * wd + e.x * t3) / 6.0f,
                                         (a.y * wa + b.y * wb + d.y * wd + e.y * t3) / 6.0f};
            if (m_samples.empty() || std::fabs(point.x - m_samples.back().x) >= 0.5f ||
                std::fabs(point.y - m_samples.back().y) >= 0.5f)
                m_samples.push_back(point);
        }
    }
    // Every enemy asks for its step's direction each frame: the angles are
    // worked out once here.
    m_directions.assign(m_samples.size(), 0.0f);
    for (size_t j = 1; j < m_samples.size(); ++j)
        m_directions[j] = (m_samples[j] - m_samples[j - 1]).angle();
    if (m_samples.size() >= 2)
        m_directions[0] = m_directions[1];
    return true;
}

bool cSplinePath::getSample(unsigned index, Engine::cVector2& out) const
{
    if (index >= m_samples.size())
        return false;
    out = m_samples[index];
    return true;
}

bool cSplinePath::getPoint(float position, Engine::cVector2& out) const
{
    // A negative or non-finite place lies on no sample.
    if (!(position >= 0.0f) || !(position < static_cast<float>(m_samples.size())))
        return false;
    const auto k = static_cast<size_t>(position);
    if (k >= m_samples.size())
        return false;
    // The place is not negative: its whole part, which a float holds exactly,
    // is its floor.
    const float f = position - static_cast<float>(k);
    const Engine::cVector2& s = m_samples[k];
    const Engine::cVector2& t = k + 1 < m_samples.size() ? m_samples[k + 1] : s;
    out = s + (t - s) * f;
    return true;
}

float cSplinePath::getDirection(unsigned index) const
{
    if (m_directions.size() < 2)
        return 0.0f;
    const auto last = static_cast<unsigned>(m_directions.size() - 1);
    return m_directions[index > last ? last : index];
}
