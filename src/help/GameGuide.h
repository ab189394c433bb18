// The game guide: a bobbing arrow that points at a screen point or follows an
// object, and an assistant figure that slides in from the side opposite the
// point with a speech bubble naming the hint. The battle, the tower menus, the
// tutorials, the mission selector and the shop show hints by name; the guide
// keeps the name while the hint is on so that callers can ask which one it is.
// Laid out by game/game_guide/game_guid.xml; one guide lives from its first use
// to shutdown.
#pragma once

#include "math/Vector2.h"
#include "ui/guiUnion.h"

#include <map>
#include <memory>
#include <string>

class guiImage;
class guiMultiText;
class iArrowPosition;

namespace Engine
{
class cXML;
}

struct sArrowLocation {
    std::string m_arrowName;
    Engine::cVector2 m_offset;
};

// The four arrow widgets of the layout, one shown at a time.
class cGuidArrow : public guiUnion
{
  public:
    explicit cGuidArrow(int id);

    void load(const Engine::cXML* node) override;
    int update(float dt) override;
    bool readsOwnElement(const std::string& elementName) const override;

    void showAtPosition(const Engine::cVector2& point, const std::string& hint);
    void showAtObject(iArrowPosition* target, const std::string& hint);
    void hide();

    // The arrow a hint uses at a screen point: the file's entry for the hint,
    // else the screen quadrant (both coordinates against half the width).
    sArrowLocation chooseArrow(const Engine::cVector2& point, const std::string& hint) const;
    guiObject* getShownArrow() const { return m_shownArrow; }
    // The object the arrow follows; null while it points at a fixed point.
    iArrowPosition* getTarget() const { return m_target; }

  private:
    void readLocations(const Engine::cXML* group, const std::string& arrowName);

    guiObject* m_shownArrow = nullptr;
    Engine::cVector2 m_base;
    Engine::cVector2 m_offset;
    float m_amplitude = 10.0f;
    float m_moveSpeed = 5.0f;
    float m_time = 0.0f;
    float m_bobSign = 1.0f;
    std::map<std::string, sArrowLocation> m_locations;
    iArrowPosition* m_target = nullptr;
};

// The figure that slides in from a screen side and shows the hint's text.
class cGuideAssistant
{
  public:
    cGuideAssistant();
    cGuideAssistant(const cGuideAssistant&) = delete;
    cGuideAssistant& operator=(const cGuideAssistant&) = delete;
    ~cGuideAssistant();

    void load(const Engine::cXML* node);
    // The bubble shows the text named `text`, or the hint's own without one.
    void showLeft(const std::string& hint, const std::string& text = std::string());
    void showRight(const std::string& hint, const std::string& text = std::string());
    // Hides the bubble; the figure slides out.
    void hideBubble();
    // Everything vanishes at once.
    void closeAll();
    void update(float dt);
    void draw();
    bool isShown() const { return m_personage != nullptr || m_leaving != nullptr; }
    // 0 none, 1 the left figure, 2 the right one.
    int getSide() const { return m_side; }
    guiObject* getPersonage() const { return m_personage; }
    guiObject* getBubble() const { return m_tooltip; }

  private:
    void show(const std::string& text, int side);
    void hideTexts();

    float m_elapsed = 0.0f;
    float m_slideSpeed = 0.0f;
    float m_moveTime = 1.0f;
    guiObject* m_personage = nullptr;
    Engine::cVector2 m_slideStart;
    guiObject* m_tooltip = nullptr;
    guiObject* m_texts = nullptr;
    // The hint whose text the bubble holds.
    std::string m_bubbleHint;
    guiObject* m_leaving = nullptr;
    Engine::cVector2 m_leaveStart;
    std::unique_ptr<guiUnion> m_union;
    Engine::cVector2 m_leftHome;
    Engine::cVector2 m_rightHome;
    int m_side = 0;
};

class cGameGuide
{
  public:
    static constexpr const char* kLayoutPath = "game/game_guide/game_guid.xml";

    // Reads the layout through the resource manager when there is one.
    cGameGuide();
    // The same from a parsed layout.
    explicit cGameGuide(const Engine::cXML* layout);
    cGameGuide(const cGameGuide&) = delete;
    cGameGuide& operator=(const cGameGuide&) = delete;
    ~cGameGuide();

    // Nothing when the hint is already shown; the assistant comes in from the
    // side opposite the point.
    void showAtPosition(const std::string& hint, const Engine::cVector2& point, bool overDialogs);
    // `text` names another text of the layout for the bubble (the hint keeps
    // its name); without one the hint's own text shows.
    void showAtObject(const std::string& hint, iArrowPosition* target, bool overDialogs,
                      const std::string& text = std::string());
    // The arrow alone, shown again even for the same hint.
    void pointArrowAt(const Engine::cVector2& point, const std::string& hint, bool overDialogs);
    void pointArrowAtObject(iArrowPosition* target, const std::string& hint, bool overDialogs);
    void hideArrow();
    // The arrow goes, the figure slides out.
    void hide();
    // Everything goes at once.
    void close();
    bool isShown() const { return m_assistant->isShown(); }
    const std::string& getHint() const { return m_hint; }

    void update(float dt);
    // Nothing while a dialog is visible unless the hint asked to be drawn over
    // dialogs.
    void draw();

    cGuidArrow& getArrow() { return *m_arrow; }
    cGuideAssistant& getAssistant() { return *m_assistant; }

  private:
    void load(const Engine::cXML* layout);
    void bringAssistant(const Engine::cVector2& point, const std::string& hint,
                        const std::string& text = std::string());

    int m_idCounter = 0;
    std::unique_ptr<cGuidArrow> m_arrow;
    std::unique_ptr<cGuideAssistant> m_assistant;
    std::string m_hint;
    bool m_drawOverDialogs = false;
};
