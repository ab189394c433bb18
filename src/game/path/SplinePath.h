// The routes enemies walk. A level gives each route as a few base points;
// cSplinePath turns them into a uniform cubic B-spline that starts exactly at
// the first point and ends exactly at the last, sampled about half a field unit
// apart. Everything that moves along a route works on these samples: a place on
// a route is a fractional sample index.
#pragma once

#include "math/Vector2.h"

#include <vector>

class cSplinePath
{
  public:
    // Reserves room for the expected number of base points.
    explicit cSplinePath(unsigned expectedBasePoints = 0);
    virtual ~cSplinePath() = default;

    void addBasePoint(const Engine::cVector2& point);
    // Extrapolates the ends and samples the curve; false (no samples) with
    // fewer than three base points. Called once, after the last base point.
    bool build();

    unsigned getSampleCount() const { return static_cast<unsigned>(m_samples.size()); }
    // False, with out untouched, when the index is not below the sample count.
    bool getSample(unsigned index, Engine::cVector2& out) const;
    // The point at a fractional sample index, interpolated towards the next
    // sample (the last sample itself at the end); false, with out untouched,
    // when the integer part is not below the sample count or negative.
    bool getPoint(float position, Engine::cVector2& out) const;
    // The angle (radians) of the step from sample j - 1 to sample j, with
    // j = index held to 1 .. count - 1. A route of fewer than two samples has
    // no step: 0.
    float getDirection(unsigned index) const;

    const std::vector<Engine::cVector2>& getBasePoints() const { return m_basePoints; }
    const std::vector<Engine::cVector2>& getSamples() const { return m_samples; }

  private:
    std::vector<Engine::cVector2> m_basePoints;
    std::vector<Engine::cVector2> m_samples;
    // getDirection of each sample index (index 0 that of index 1).
    std::vector<float> m_directions;
};

// One route of a level: a spline with the id waves name it by and the two
// settings of its entry-point markers.
class cPath : public cSplinePath
{
  public:
    explicit cPath(unsigned expectedBasePoints = 0) : cSplinePath(expectedBasePoints) {}

    int getId() const { return m_id; }
    void setId(int id) { m_id = id; }
    void setEndMarkerShift(float x, float y) { m_endMarkerShift = {x, y}; }
    Engine::cVector2 getEndMarkerShift() const { return m_endMarkerShift; }
    void setRevertMarkers(bool reverted) { m_revertMarkers = reverted; }
    bool isRevertMarkers() const { return m_revertMarkers; }

  private:
    int m_id = -1;
    Engine::cVector2 m_endMarkerShift;
    bool m_revertMarkers = false;
};
