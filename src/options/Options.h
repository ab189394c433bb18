// The options dialog. Until it has a layout, showing it shows nothing.
#pragma once

class cOptions
{
  public:
    cOptions() = default;
    cOptions(const cOptions&) = delete;
    cOptions& operator=(const cOptions&) = delete;
    virtual ~cOptions() = default;

    // Chooses the buttons that fit the game mode.
    virtual void refreshButtons(int /*mode*/) {}
    virtual void show() {}
};
