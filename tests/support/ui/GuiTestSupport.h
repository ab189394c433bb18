// Shared pieces of the widget tests: a scripted pointer in place of the input
// service, a screen of a chosen size, probe widgets that record what the
// manager does to them, and stand-ins for the widget classes that the layout
// loader creates by element name.
#pragma once

#include "Conversions.h"
#include "common/gfxRenderer.h"
#include "ui/guiInput.h"
#include "ui/guiObject.h"
#include "ui/guiWidgetFactory.h"
#include "xml/XML.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zdtest::gui
{

// The pointer as the input cache reports it; one per test, installed while it lives.
class cScriptedPointer
{
  public:
    cScriptedPointer()
    {
        state() = {};
        setPointerSource(&read);
        setPressCountSource(&presses);
        clearConsumedInput();
    }
    ~cScriptedPointer()
    {
        setPointerSource(nullptr);
        clearConsumedInput();
    }
    cScriptedPointer(const cScriptedPointer&) = delete;
    cScriptedPointer& operator=(const cScriptedPointer&) = delete;

    void press(float x, float y)
    {
        if (!state().down)
            ++state().presses;
        state().down = true;
        state().position = {x, y};
    }
    // Released and pressed again there before the next look: still down.
    void pressAgain(float x, float y)
    {
        state().down = false;
        press(x, y);
    }
    void moveTo(float x, float y) { state().position = {x, y}; }
    // The position is not reported while the button is up.
    void release() { state().down = false; }
    // A new frame: the consumed channels are cleared as the frame step does.
    void nextFrame() { clearConsumedInput(); }

  private:
    struct sState {
        bool down = false;
        Engine::cVector2 position;
        unsigned presses = 0;
    };
    static sState& state()
    {
        static sState s;
        return s;
    }
    static unsigned presses() { return state().presses; }
    static bool read(Engine::cVector2* position)
    {
        if (state().down && position != nullptr)
            *position = state().position;
        return state().down;
    }
};

// Sets the screen size for one test and puts the old one back.
class cScopedScreen
{
  public:
    cScopedScreen(int32_t width, int32_t height)
        : m_oldWidth(g_screenWidth), m_oldHeight(g_screenHeight)
    {
        set(width, height);
    }
    ~cScopedScreen() { set(m_oldWidth, m_oldHeight); }
    cScopedScreen(const cScopedScreen&) = delete;
    cScopedScreen& operator=(const cScopedScreen&) = delete;
    void set(int32_t width, int32_t height)
    {
        g_screenWidth = width;
        g_screenHeight = height;
    }

  private:
    int32_t m_oldWidth;
    int32_t m_oldHeight;
};

inline std::unique_ptr<Engine::cXML> parseXml(const std::string& text)
{
    return std::make_unique<Engine::cXML>(text.c_str(), text.size());
}

// The first child element of that name.
inline const Engine::cXML* childOf(const Engine::cXML& node, const std::string& name)
{
    const Engine::cXML* child = nullptr;
    node.getChild(name, child);
    return child;
}

// What the probes saw, in call order: "<event> <id>".
using tCallLog = std::vector<std::string>;

// A rectangular widget: a box of "size" (default 10 x 10) at its anchored
// screen position. A release after a press on it is a click, which runs its
// "release" listeners in the order they were added.
class cProbeWidget : public guiObject
{
  public:
    cProbeWidget(int id, const Engine::cXML* node, tCallLog* log = nullptr)
        : guiObject(id, node, nullptr), m_log(log)
    {
        ++s_alive;
        if (node != nullptr) {
            fromWString(m_position, node->getAttribute("position"));
            fromWString(m_anchor, node->getAttribute("anchor"));
            fromWString(m_extent, node->getAttribute("size"));
        }
    }
    cProbeWidget(int id, Engine::cVector2 position, Engine::cPoint extent, tCallLog* log)
        : cProbeWidget(id, nullptr, log)
    {
        m_position = position;
        m_extent = extent;
    }
    ~cProbeWidget() override
    {
        --s_alive;
        if (m_deleted != nullptr)
            *m_deleted = true;
    }

    void draw() override { note("draw"); }
    int update(float dt) override
    {
        ++m_updates;
        note("update");
        if (m_onUpdate)
            m_onUpdate();
        return guiObject::update(dt);
    }
    void onShow() override { note("show"); }
    void onHide() override { note("hide"); }
    bool hitTest(const Engine::cVector2& point) override
    {
        const Engine::cVector2 at = getScreenPosition();
        return Engine::cRect(at.x, at.y, at.x + float(m_extent.x), at.y + float(m_extent.y))
            .contains(point);
    }
    bool handlePress(bool pressed) override
    {
        note(pressed ? "press" : "release");
        if (pressed) {
            m_pressed = true;
            return false;
        }
        if (!m_pressed || !m_hover)
            return false;
        m_pressed = false;
        // Copied: a listener may delete this widget's manager, never this
        // widget while its call runs.
        auto listeners = m_listeners;
        for (const auto& [callback, data] : listeners) {
            (void)data;
            callback(this);
        }
        return true;
    }
    void setHover(bool over) override { m_hover = over; }
    void onDrag(const Engine::cVector2& point) override
    {
        m_lastDrag = point;
        ++m_drags;
    }
    Engine::cVector2 getPosition() override { return m_position; }
    void setPosition(const Engine::cVector2& position) override { m_position = position; }
    int getAnchor() override { return m_anchor; }
    void setAnchor(int anchor) override { m_anchor = anchor; }
    void addActionListener(const std::string& type, tGuiCallback callback, void* data) override
    {
        if (type == "release")
            m_listeners.emplace_back(callback, data);
    }

    tCallLog* m_log;
    Engine::cVector2 m_position;
    Engine::cPoint m_extent{10, 10};
    int m_anchor = 0;
    bool m_pressed = false;
    int m_updates = 0;
    int m_drags = 0;
    Engine::cVector2 m_lastDrag;
    bool* m_deleted = nullptr;
    std::function<void()> m_onUpdate;
    std::vector<std::pair<tGuiCallback, void*>> m_listeners;

    static inline int s_alive = 0;

  private:
    void note(const char* event)
    {
        if (m_log != nullptr)
            m_log->push_back(std::string(event) + " " + std::to_string(m_id));
    }
};

// The element names whose classes live beside the containers; the tests
// register probes for them.
inline const std::vector<std::string>& widgetElementNames()
{
    static const std::vector<std::string> names = {
        "image",     "tiled_image",     "button",        "button_ex",       "text",
        "list",      "particle_effect", "progress",      "radial_progress", "web_image",
        "animation", "checkbox",        "text_animated", "multi_text",      "scissors"};
    return names;
}

// Registers a probe for every widget element name for one test. "progress"
// stands for the widgets that need a child element: without its child
// "progress" the stand-in's load fails and it creates nothing.
class cScopedStandIns
{
  public:
    cScopedStandIns()
    {
        log() = &m_log;
        for (const std::string& name : widgetElementNames())
            guiWidgetFactory::registerWidget(name, &createProbe);
        guiWidgetFactory::registerWidget("progress", &createNeedsChild);
    }
    ~cScopedStandIns()
    {
        for (const std::string& name : widgetElementNames())
            guiWidgetFactory::unregisterWidget(name);
        log() = nullptr;
    }

    // What the stand-ins of this scope did.
    tCallLog m_log;
    cScopedStandIns(const cScopedStandIns&) = delete;
    cScopedStandIns& operator=(const cScopedStandIns&) = delete;

  private:
    static tCallLog*& log()
    {
        static tCallLog* current = nullptr;
        return current;
    }
    static guiObject* createProbe(int id, const Engine::cXML* node)
    {
        return new cProbeWidget(id, node, log());
    }
    static guiObject* createNeedsChild(int id, const Engine::cXML* node)
    {
        const Engine::cXML* child = nullptr;
        if (!node->getChild("progress", child))
            return nullptr;
        return new cProbeWidget(id, node, log());
    }
};

} // namespace zdtest::gui
