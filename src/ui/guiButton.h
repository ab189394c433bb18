// The push button of every screen. Its looks come in state groups chosen by
// an integer state (toggles, tabs, multi-look buttons); each group has an out,
// a pressed and a disabled sprite. A button may carry captions, a particle
// effect, a pulsing glow and a click sound, and calls the listeners that code
// registers for the action types "press", "release" (the click) and "unhover".
//
// Layout (element "button"): "deep"; the child "button" is the first state
// group (children "out", "pressed", "disabled", attribute "group_id") and may
// hold "pressed_offset", "state" and further "group" children; "caption" is a
// text whose children are further texts; "sounds" / "click" names the click
// sound; "particle" / "name", "delta" places an effect.
#pragma once

#include "RegistrationList.h"
#include "ui/guiObject.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class cEmitter;
class cGlow;
class gfxSprite;
class guiText;

struct sStateGroup {
    int m_id = 0;
    std::shared_ptr<gfxSprite> m_out;
    std::shared_ptr<gfxSprite> m_pressed;
    std::shared_ptr<gfxSprite> m_disabled;
};

class guiButton : public guiObject
{
  public:
    static constexpr const char* kDefaultClickSound = "ui_button_click";

    // Loads from node's child childName, or from node itself without a child
    // name; with no element the button stays empty in state 0.
    guiButton(int id, const Engine::cXML* node, const char* childName);
    ~guiButton() override;

    void draw() override;
    // Advances the glow.
    int update(float dt) override;
    void reset() override;
    bool hitTest(const Engine::cVector2& point) override;
    // A release after a press on the button is a click: the click sound, then
    // the release listeners, and true.
    bool handlePress(bool pressed) override;
    void setHover(bool over) override;
    Engine::cVector2 getPosition() override;
    void setPosition(const Engine::cVector2& position) override;
    int getAnchor() override;
    void setAnchor(int anchor) override;
    // One entry per callback and type; other types than "release", "press" and
    // "unhover" are ignored.
    void addActionListener(const std::string& type, tGuiCallback callback, void* data) override;
    void removeActionListener(const std::string& type, tGuiCallback callback) override;
    void* getData(const std::string& type, tGuiCallback callback) override;
    void setEnable(bool enabled) override;
    void reloadResources() override;

    // Nothing for an index beyond the captions.
    virtual void setCaption(const std::u16string& text, unsigned index);
    // An id without a group changes only the state number.
    virtual void setState(int id);
    virtual void setAngle(float angle);
    virtual float getAngle();
    // Chooses the sprite drawn and hit-tested from enable, hover and press.
    virtual void updateSprite();
    virtual void load(const Engine::cXML* element);
    // Reads one state group; an id that is already present keeps the first group.
    virtual void addGroup(const Engine::cXML* groupElement);

    // Shows only caption index; an index beyond the captions is logged and ignored.
    void showCaption(int index);
    void setGlowColor(float r, float g, float b);
    void setGlow(bool on);

    int getState() const { return m_state; }
    bool isPressed() const { return m_pressed; }
    gfxSprite* getCurrentSprite() const { return m_current; }
    gfxSprite* getOutSprite() const { return m_outSprite; }
    gfxSprite* getPressedSprite() const { return m_pressedSprite; }
    gfxSprite* getDisabledSprite() const { return m_disabledSprite; }
    size_t getCaptionCount() const { return m_captions.size(); }
    guiText* getCaption(size_t index) const;
    const std::string& getClickSound() const { return m_clickSound; }
    cGlow* getGlow() const { return m_glow.get(); }
    cEmitter* getEmitter() const { return m_emitter.get(); }
    const std::map<int, sStateGroup>& getGroups() const { return m_groups; }

    // Element name "button".
    static void registerElements();

  protected:
    // A callback with the data given at its registration; a callback is
    // registered once per action type, and the list calls them in the order
    // they were added.
    struct sListener {
        tGuiCallback callback = nullptr;
        void* data = nullptr;
    };
    struct sSameCallback {
        bool operator()(const sListener& a, const sListener& b) const
        {
            return a.callback == b.callback;
        }
    };
    using tListeners = Engine::cRegistrationList<sListener, sSameCallback>;

    // The listener set of an action type, or null.
    tListeners* listenersOf(const std::string& type);
    // Calls each listener of the set that is still registered when its turn
    // comes; false when a listener deleted the button.
    bool callListeners(tListeners& listeners);
    // The anchored screen point of the current sprite: its position plus the
    // offset, resolved for its anchor.
    Engine::cVector2 anchoredCurrentPosition() const;
    // The emitter (unless the disabled look shows) and the visible captions,
    // around the anchored point.
    void drawEmitter(const Engine::cVector2& anchored);
    void drawCaptions(const Engine::cVector2& anchored);

    bool m_pressed = false;
    gfxSprite* m_current = nullptr;
    gfxSprite* m_outSprite = nullptr;
    gfxSprite* m_pressedSprite = nullptr;
    gfxSprite* m_disabledSprite = nullptr;
    std::unique_ptr<cEmitter> m_emitter;
    Engine::cVector2 m_particleDelta;
    std::vector<std::unique_ptr<guiText>> m_captions;
    int m_state = -1;
    Engine::cVector2 m_pressedOffset;
    std::unique_ptr<cGlow> m_glow;
    std::string m_clickSound = kDefaultClickSound;
    tListeners m_releaseListeners;
    tListeners m_pressListeners;
    tListeners m_unhoverListeners;
    std::map<int, sStateGroup> m_groups;
    float m_angle = 0.0f;
    // Cleared by the destructor: code that calls out to listeners keeps a copy
    // to learn whether the button survived.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
