// A stand-alone dialog (the exit confirmation): a screen layout shown over
// everything, run by its owner until the player answers. A click on the child
// "yes" or "ok" confirms (result 1); "no", "cancel" or "close", or the back
// key, declines (result 0).
#pragma once

#include <memory>
#include <string>

class guiUnion;

class cDialog
{
  public:
    explicit cDialog(const std::string& layoutPath);
    cDialog(const cDialog&) = delete;
    cDialog& operator=(const cDialog&) = delete;
    virtual ~cDialog();

    virtual void show(bool shown);
    // True once the player has answered.
    virtual bool update(float dt);
    virtual void draw();
    // 1 when the player confirmed.
    int getResult() const { return m_result; }
    bool isShown() const { return m_shown; }
    // Whether the layout has a child that confirms.
    bool canConfirm() const;

  private:
    std::unique_ptr<guiUnion> m_layout;
    bool m_shown = false;
    bool m_finished = false;
    int m_result = 0;
};
