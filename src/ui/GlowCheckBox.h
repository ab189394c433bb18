// The battle's play, pause and speed-up toggles: a check box with a pulsing
// glow of its own that a tutorial switches on to point at it, and the point
// a tutorial hint aims at.
#pragma once

#include "ui/guiCheckBox.h"

#include <memory>

class cGlow;

class cGlowCheckBox : public guiCheckBox
{
  public:
    // The box from the parent's child of that name; its glow starts off.
    cGlowCheckBox(int id, const Engine::cXML* parent, const char* childName);
    ~cGlowCheckBox() override;

    void draw() override;
    // The box's update, then the glow's pulse.
    int update(float dt) override;

    virtual void setGlow(bool on);
    // The current picture's anchored position plus the widget's offset; out
    // is left as it is while the box shows no picture.
    virtual void getHintPosition(Engine::cVector2& out);

    cGlow* getCheckGlow() const { return m_checkGlow.get(); }

  private:
    std::unique_ptr<cGlow> m_checkGlow;
};
