// The options dialog (layout options/options.xml): the music and sound
// sliders (0 to 100), which take effect while they move and are written into
// the profile when the dialog hides, and the buttons that fit where it was
// opened: continue, world map and restart in a battle; credits and profiles
// in the menus. One object serves the whole run.
//
// Besides the common widgets the layout knows three elements of its own:
// "slider" (range 0 to 100), "mail_btn" (a mail button) and "facebook_login"
// (the Facebook button, made only while the social component exists);
// "twitter_login" makes nothing.
#pragma once

#include "ui/TemplateDialog.h"

class guiSlider;

class cOptions : public cTemplateDialog
{
  public:
    static constexpr const char* kLayoutPath = "options/options.xml";

    cOptions();
    ~cOptions() override;

    // Chooses the buttons that fit the game mode.
    virtual void refreshButtons(int mode);
    void show() override;
    void hide() override;
    // Non-zero when a child was clicked in this frame.
    int update(float dt) override;
    void reload() override;
    void setVisible(bool visible) override;
    guiObject* createObject(const Engine::cXML* node, const std::string& elementName) override;
    // Sets the sliders from the volumes in use (after a profile load).
    void refreshSliders();

    guiSlider* getMusicSlider() const;
    guiSlider* getSoundSlider() const;
    bool isInBattle() const { return m_inBattle; }

  private:
    void applyVolumes();
    void onClick(const std::string& name);
    void show(const char* name, bool visible, bool enabled);

    bool m_inBattle = false;
    float m_music = 0.0f;
    float m_sound = 0.0f;
};
