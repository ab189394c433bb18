// Easing curves for tweens: twelve shapes, each as an ease in, an ease out and
// an ease in and out. Every variant takes (t, b, c, d): elapsed time, start
// value, change (end - start) and duration, and returns the value at time t.
// The arithmetic is single precision in the order the formulas are written, so
// animations land on the same values on every machine.
//
// A duration that is not a usable positive time (zero, negative, below the
// smallest normal float, infinite or NaN) has no inside: every variant then
// returns the end value b + c at once instead of dividing by it.
#pragma once

namespace tween
{

class Easing
{
  public:
    virtual ~Easing() = default;
    virtual float easeIn(float t, float b, float c, float d) const = 0;
    virtual float easeOut(float t, float b, float c, float d) const = 0;
    virtual float easeInOut(float t, float b, float c, float d) const = 0;
};

class Linear final : public Easing
{
  public:
    float easeIn(float t, float b, float c, float d) const override;
    float easeOut(float t, float b, float c, float d) const override;
    float easeInOut(float t, float b, float c, float d) const override;
};

class Sine final : public Easing
{
  public:
    float easeIn(float t, float b, float c, float d) const override;
    float easeOut(float t, float b, float c, float d) const override;
    float easeInOut(float t, float b, float c, float d) const override;
};

class Quint final : public Easing
{
  public:
    float easeIn(float t, float b, float c, float d) const override;
    float easeOut(float t, float b, float c, float d) const override;
    float easeInOut(float t, float b, float c, float d) const override;
};

class Quart final : public Easing
{
  public:
    float easeIn(float t, float b, float c, float d) const override;
    float easeOut(float t, float b, float c, float d) const override;
    float easeInOut(float t, float b, float c, float d) const override;
};

class Quad final : public Easing
{
  public:
    float easeIn(float t, float b, float c, float d) const override;
    float easeOut(float t, float b, float c, float d) const override;
    float easeInOut(float t, float b, float c, float d) const override;
};

class Expo final : public Easing
{
  public:
    float easeIn(float t, float b, float c, float d) const override;
    float easeOut(float t, float b, float c, float d) const override;
    float easeInOut(float t, float b, float c, float d) const override;
};

class Elastic final : public Easing
{
  public:
    float easeIn(float t, float b, float c, float d) const override;
    float easeOut(float t, float b, float c, float d) const override;
    float easeInOut(float t, float b, float c, float d) const override;
};

class Cubic final : public Easing
{
  public:
    float easeIn(float t, float b, float c, float d) const override;
    float easeOut(float t, float b, float c, float d) const override;
    float easeInOut(float t, float b, float c, float d) const override;
};

class Circ final : public Easing
{
  public:
    float easeIn(float t, float b, float c, float d) const override;
    float easeOut(float t, float b, float c, float d) const override;
    float easeInOut(float t, float b, float c, float d) const override;
};

// The bounces: one shape of four falling arcs, scaled by a spring constant.
class SpringBounce : public Easing
{
  public:
    float easeIn(float t, float b, float c, float d) const override;
    float easeOut(float t, float b, float c, float d) const override;
    float easeInOut(float t, float b, float c, float d) const override;

  protected:
    explicit SpringBounce(float spring) : m_spring(spring) {}

  private:
    float m_spring;
};

class Bounce final : public SpringBounce
{
  public:
    Bounce();
};

class Back final : public Easing
{
  public:
    float easeIn(float t, float b, float c, float d) const override;
    float easeOut(float t, float b, float c, float d) const override;
    float easeInOut(float t, float b, float c, float d) const override;
};

// A bounce with a weaker spring: lower than Bounce, with jumps at the borders
// of its segments, and its ease out ends at b + 0.99586779 c rather than b + c.
class MyTest final : public SpringBounce
{
  public:
    MyTest();
};

// Transition numbers of tweens, the index into the shared table.
enum Transition : int {
    kLinear = 0,
    kSine = 1,
    kQuint = 2,
    kQuart = 3,
    kQuad = 4,
    kExpo = 5,
    kElastic = 6,
    kCubic = 7,
    kCirc = 8,
    kBounce = 9,
    kBack = 10,
    kMyTest = 11,
};
inline constexpr int kTransitionCount = 12;

// Equation kinds of tweens.
enum Equation : int {
    kEaseIn = 0,
    kEaseOut = 1,
    kEaseInOut = 2,
};

// The shared curve of a transition number; null outside 0..11.
const Easing* getEasing(int transition);

// Whether the curves can divide by this duration (see the top of this file).
bool isUsableDuration(float d);

} // namespace tween
