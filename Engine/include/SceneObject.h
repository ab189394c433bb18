// Scene objects and the engine's per-frame registries: two update registries,
// the fading set, the draw registry and the discard set with its end-of-frame
// deletion. The game draws and updates through its own callbacks, so these
// registries normally stay empty; the frame step walks them all the same.
#pragma once

#include <functional>
#include <set>
#include <vector>

namespace Engine
{

struct sMeshInstance;
struct sQuad;
class cTexture;

class cSceneObject
{
  public:
    enum eFadeMode { kFadeNone = 0, kFadeIn = 1, kFadeOut = 2, kFadeOutDiscard = 3 };

    cSceneObject() = default;
    virtual ~cSceneObject();
    cSceneObject(const cSceneObject&) = delete;
    cSceneObject& operator=(const cSceneObject&) = delete;

    virtual void lateUpdate() {}
    virtual void earlyUpdate() {}
    virtual void addChild(cSceneObject* child) { m_children.insert(child); }
    virtual void removeChild(cSceneObject* child) { m_children.erase(child); }
    virtual void onActivate() {}
    virtual void onDeactivate() {}
    virtual void onFadeChanged() {}
    virtual void onShow() {}
    virtual void onHide() {}
    // Order of the draw walk, ascending; ties are broken by address.
    virtual float getDrawDepth() const { return 0.0f; }

    // What the render step's default drawing shows of an object of the draw
    // registry (only when the game sets no render callback of its own): its
    // mesh instance, else its list of quads, else its quad followed by its
    // second quad, with its texture and batch flags. Each accessor brings the
    // object up to date first. A plain scene object shows nothing.
    virtual const sMeshInstance* getDrawnMesh() { return nullptr; }
    virtual const std::vector<sQuad>* getDrawnQuads() { return nullptr; }
    virtual const sQuad* getDrawnQuad() { return nullptr; }
    virtual const sQuad* getSecondQuad() { return nullptr; }
    virtual cTexture* getDrawnTexture() { return nullptr; }
    virtual int getDrawFlags() const { return 0; }

    void setParent(cSceneObject* parent);
    void forEachChild(void (cSceneObject::*member)());
    void fadeStep();
    void deactivate();

    bool isActive() const { return m_active && m_parentActive; }
    bool isShown() const { return isActive() && m_visible && m_parentVisible; }
    cSceneObject* getParent() const { return m_parent; }

    float m_fadeLevel = 1.0f;
    float m_fadeSpeed = 1.0f;
    int m_fadeMode = kFadeNone;
    bool m_active = true;
    bool m_parentActive = true;
    bool m_visible = true;
    bool m_parentVisible = true;

  private:
    void propagateActive();
    void propagateInactive();
    void propagateVisible();
    void propagateHidden();

    std::set<cSceneObject*> m_children;
    cSceneObject* m_parent = nullptr;
};

// Hands an object over for deletion at the end of the frame; twice is once.
void discard(cSceneObject* object);
void flushDiscarded();
// Early then late update pass; both skipped while anything is fading.
void runUpdatePasses();
void runFadePass();
void drawRegistered(const std::function<void(cSceneObject*)>& draw);
// The render step's default draw callback: one object through the graphics
// device's own batches.
void drawWithDevice(cSceneObject* object);

// Registration, for the owners that use the registries.
void addToEarlyUpdate(cSceneObject* object);
void removeFromEarlyUpdate(cSceneObject* object);
void addToLateUpdate(cSceneObject* object);
void removeFromLateUpdate(cSceneObject* object);
void addToFading(cSceneObject* object);
void addToDraw(cSceneObject* object);
// Empties every registry without deleting anything (tests, shutdown).
void clearRegistries();

} // namespace Engine
