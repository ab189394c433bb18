// A unit's animation by facing direction: one frame animation per direction,
// chosen by the angle it is drawn with. Direction 0 faces up and the owned
// directions (one per child element) follow clockwise; with mirroring the
// remaining directions show the owned ones flipped horizontally, so an artist
// draws only half of the circle. When the direction changes, the new
// animation takes over the frame and time of the old one, so the motion runs
// on seamlessly.
//
// An element without child elements gives no directions: such an object draws
// and animates nothing.
//
// The owned animations lie side by side in one block and the shown one is
// kept at hand, so that a frame of a crowd's units reads few cache lines.
#pragma once

#include "common/gfxAnimation2.h"

#include <vector>

class gfxIsometryAnimation : public gfxObject
{
  public:
    // With a child name the named child element is used, else the node itself.
    explicit gfxIsometryAnimation(const Engine::cXML* node, const char* childName = nullptr);
    ~gfxIsometryAnimation() override;
    // A copy shows what the original shows and owns animations of its own:
    // copying one read from an element gives what reading it again would.
    gfxIsometryAnimation(const gfxIsometryAnimation& other);
    gfxIsometryAnimation& operator=(const gfxIsometryAnimation&) = delete;

    const Engine::cVector2* getPosition() override;
    void setPosition(const Engine::cVector2& position) override;
    const uint32_t* getColor() override;
    void setColor(uint32_t argb) override;
    void setAlpha(float alpha) override;
    void update(float dt) override;
    // angle: the facing angle in radians, 0 to the right, clockwise on the screen.
    void draw(float x, float y, float angle, float scaleX, float scaleY) override;
    void reload() override;

    virtual void drawAt(float x, float y);
    virtual void drawSelf();
    virtual void setPlaying(bool playing);
    virtual int getWidth();
    virtual int getHeight();
    virtual bool isPlaying();
    virtual uint32_t getMode();
    virtual int getFrameCount();
    virtual int getFrame();
    virtual float getTime();
    virtual void setFrame(int frame);
    virtual void setDuration(float seconds);
    // Every direction, with its hot spot kept in proportion.
    virtual void setSize(float width, float height);

    int getDirection() const { return m_current; }
    int getDirectionCount() const { return m_directionCount; }
    // Straight up and straight down are pictured once each, centred on their angle.
    bool isWithFaced() const { return m_withFaced; }
    // The animation shown for a direction; null outside 0 .. count - 1.
    gfxAnimation2* getAnimation(int direction) const;
    float getRotation() const { return m_rotation; }

  private:
    void chooseDirection(float angle);
    gfxAnimation2* current() const { return m_shown; }
    // The owned animation a direction shows: the first m_ownedCount directions
    // are the owned ones, the mirrored ones run back from the last (or, with
    // faced directions, the last but one).
    int32_t ownedIndex(int32_t direction) const;
    // Runs f on each direction's animation in direction order (a mirrored one
    // again), as setters did when each direction held a pointer.
    template <typename F> void forEachDirection(F&& f);

    // Filled once in the constructor and never moved afterwards.
    std::vector<gfxAnimation2> m_owned;
    gfxAnimation2* m_shown = nullptr;
    int32_t m_current = 0;
    // Not a number until the first draw, so that the first angle always chooses.
    float m_lastAngle;
    int32_t m_directionCount = 0;
    int32_t m_ownedCount = 0;
    float m_sector = 0.0f;
    float m_rotation = 0.0f;
    bool m_withFaced = true;
    bool m_useAngleDiff = false;
    // What the getters answer without directions.
    Engine::cVector2 m_noPosition;
    uint32_t m_noColor = 0xFFFFFFFF;
};
