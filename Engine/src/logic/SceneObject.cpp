/*
 * Keeps file-level registries of scene objects for the early and late update passes, fading,
 * depth-ordered drawing and deferred deletion, and carries active and visible state down the
 * parent–child tree. The update registries hold back adds and removes made during a walk and apply
 * them when the walk ends. runUpdatePasses skips both update passes while any object is fading,
 * and runFadePass steps each fading object and drops those whose fade has ended. Discarded objects
 * are deleted only by flushDiscarded, which detaches each one first, and the destructor removes an
 * object from every registry and unlinks it from its parent and children.
 */
#include "SceneObject.h"

#include "graphics/DrawItems.h"
#include "interfaces/IGraphics.h"
#include "interfaces/ITime.h"

#include <list>
#include <vector>

namespace Engine
{

namespace
{

// An update set that may be changed while it is walked. During a walk, add and remove go to the
// pending sets, and each one erases the other's pending entry, so the last call for an object wins
// and no object is pending in both.
struct sUpdateRegistry {
    std::set<cSceneObject*> objects;
    std::set<cSceneObject*> pendingAdd;
    std::set<cSceneObject*> pendingRemove;
    bool walking = false;

    void add(cSceneObject* object)
    {
        if (walking) {
            pendingRemove.erase(object);
            pendingAdd.insert(object);
        } else {
            objects.insert(object);
        }
    }
    void remove(cSceneObject* object)
    {
        if (walking) {
            pendingAdd.erase(object);
            pendingRemove.insert(object);
        } else {
            objects.erase(object);
        }
    }
    // An object removed during the walk is skipped even if it has not been visited yet. An object
    // added during the walk is first called on the next walk.
    void walk(void (cSceneObject::*member)())
    {
        walking = true;
        for (cSceneObject* object : objects) {
            if (pendingRemove.count(object) == 0)
                (object->*member)();
        }
        for (cSceneObject* object : pendingAdd)
            objects.insert(object);
        for (cSceneObject* object : pendingRemove)
            objects.erase(object);
        pendingAdd.clear();
        pendingRemove.clear();
        walking = false;
    }
    void clear()
    {
        objects.clear();
        pendingAdd.clear();
        pendingRemove.clear();
    }
};

// Orders drawing by ascending draw depth. Ties are broken by address, so two objects at the same
// depth both stay in the set instead of one counting as a duplicate.
struct sDrawOrder {
    bool operator()(const cSceneObject* a, const cSceneObject* b) const
    {
        const float da = a->getDrawDepth();
        const float db = b->getDrawDepth();
        if (da != db)
            return da < db;
        return std::less<const cSceneObject*>()(a, b);
    }
};

sUpdateRegistry earlyUpdateRegistry;
sUpdateRegistry lateUpdateRegistry;
std::set<cSceneObject*> fadingSet;
std::set<cSceneObject*, sDrawOrder> drawRegistry;
std::set<cSceneObject*> discardSet;
bool flushing = false;

// Drawing entries are matched by pointer in a linear search, so finding the entry does not depend
// on the object's draw depth.
void forgetEverywhere(cSceneObject* object)
{
    earlyUpdateRegistry.objects.erase(object);
    earlyUpdateRegistry.pendingAdd.erase(object);
    lateUpdateRegistry.objects.erase(object);
    lateUpdateRegistry.pendingAdd.erase(object);
    fadingSet.erase(object);
    for (auto it = drawRegistry.begin(); it != drawRegistry.end(); ++it) {
        if (*it == object) {
            drawRegistry.erase(it);
            break;
        }
    }
    // While flushDiscarded runs, the discard set is left alone; it is cleared whole once every
    // object has been deleted.
    if (!flushing)
        discardSet.erase(object);
}

} // namespace

// A deleted object must not stay reachable from a registry: the next walk
// would call into freed memory.
cSceneObject::~cSceneObject()
{
    forgetEverywhere(this);
    if (m_parent != nullptr)
        m_parent->m_children.erase(this);
    // Children are not deleted. They only lose their parent pointer, and their inherited active
    // and visible flags stay as they were.
    for (cSceneObject* child : m_children)
        child->m_parent = nullptr;
}

// Moves the object under a new parent and brings its inherited flags into line with it. The
// inherited value is the parent's own flag and its inherited flag combined. If that value turns
// false, the children are switched off before this object's own callback runs; if it turns true,
// the matching propagate method runs.
void cSceneObject::setParent(cSceneObject* parent)
{
    if (parent == m_parent)
        return;
    if (m_parent != nullptr)
        m_parent->removeChild(this);
    m_parent = parent;
    if (parent != nullptr) {
        parent->addChild(this);
        const bool inheritedActive = parent->m_active && parent->m_parentActive;
        if (inheritedActive != m_parentActive) {
            if (m_parentActive) {
                m_parentActive = false;
                forEachChild(&cSceneObject::propagateInactive);
                onDeactivate();
            } else {
                propagateActive();
            }
        }
        const bool inheritedVisible = parent->m_visible && parent->m_parentVisible;
        if (inheritedVisible != m_parentVisible) {
            if (m_parentVisible) {
                m_parentVisible = false;
                forEachChild(&cSceneObject::propagateHidden);
                onHide();
            } else {
                propagateVisible();
            }
        }
    } else {
        // A root has no parent to inherit from, so it counts as parent-active, while
        // m_parentVisible keeps its value. For example, an active, visible child of an inactive
        // parent gets onShow and then onActivate when it is detached.
        m_parentActive = true;
        if (m_active) {
            if (m_visible && m_parentVisible)
                onShow();
            forEachChild(&cSceneObject::propagateActive);
            onActivate();
        }
    }
}

void cSceneObject::forEachChild(void (cSceneObject::*member)())
{
    // A copy: a child may leave its parent while being visited.
    const std::vector<cSceneObject*> children(m_children.begin(), m_children.end());
    for (cSceneObject* child : children)
        (child->*member)();
}

// onShow runs first, then the children, and onActivate runs last. An object that is itself
// inactive records the parent's state and stops there, so its whole subtree stays inactive.
void cSceneObject::propagateActive()
{
    m_parentActive = true;
    if (!m_active)
        return;
    if (m_visible && m_parentVisible)
        onShow();
    forEachChild(&cSceneObject::propagateActive);
    onActivate();
}

// Runs for every descendant whatever its own flag: the children first, then this object's
// onDeactivate.
void cSceneObject::propagateInactive()
{
    m_parentActive = false;
    forEachChild(&cSceneObject::propagateInactive);
    onDeactivate();
}

// Visibility only passes through objects that are visible and fully active. Children are shown
// before this object's onShow, which is the reverse of the order in propagateActive.
void cSceneObject::propagateVisible()
{
    m_parentVisible = true;
    if (m_visible && m_active && m_parentActive) {
        forEachChild(&cSceneObject::propagateVisible);
        onShow();
    }
}

void cSceneObject::propagateHidden()
{
    m_parentVisible = false;
    forEachChild(&cSceneObject::propagateHidden);
    onHide();
}

// Only root objects fade: a child returns without a step and without onFadeChanged. The step is
// delta time times fade speed, or zero when there is no timer. With speed 2 and 0.1 s, each step
// is 0.2, so fading in from 0 ends after 5 steps. The level is not clamped on fade-in, so fading
// in from 0.9 leaves it at about 1.1.
void cSceneObject::fadeStep()
{
    if (m_parent != nullptr)
        return;
    const iTime* timer = iTime::instance();
    const float step = (timer != nullptr ? timer->getDeltaTime() : 0.0f) * m_fadeSpeed;
    switch (m_fadeMode) {
    case kFadeIn:
        m_fadeLevel += step;
        if (m_fadeLevel >= 1.0f)
            m_fadeMode = kFadeNone;
        break;
    case kFadeOut:
        m_fadeLevel -= step;
        if (m_fadeLevel <= 0.0f) {
            deactivate();
            m_fadeMode = kFadeNone;
        }
        break;
    // discard only queues the object. It stays alive for the onFadeChanged below and is deleted at
    // the next flushDiscarded.
    case kFadeOutDiscard:
        m_fadeLevel -= step;
        if (m_fadeLevel <= 0.0f) {
            m_fadeMode = kFadeNone;
            deactivate();
            discard(this);
        }
        break;
    default:
        break;
    }
    onFadeChanged();
}

// The fade level is forced to zero, and onFadeChanged runs only if the level was not zero already.
// This object's onDeactivate runs before its children are switched off.
void cSceneObject::deactivate()
{
    m_active = false;
    const bool changed = m_fadeLevel != 0.0f;
    m_fadeLevel = 0.0f;
    if (changed)
        onFadeChanged();
    onDeactivate();
    forEachChild(&cSceneObject::propagateInactive);
}

// Queues an object for deletion. The queue is a set, so discarding an object twice deletes it
// once, and null is ignored.
void discard(cSceneObject* object)
{
    if (object != nullptr)
        discardSet.insert(object);
}

// Every object is detached from its parent before any object is deleted, and deletion follows the
// set's pointer order. The flushing flag makes a nested call return at once, and it keeps the
// destructors from editing discardSet.
void flushDiscarded()
{
    if (discardSet.empty() || flushing)
        return;
    flushing = true;
    std::list<cSceneObject*> deletion;
    for (cSceneObject* object : discardSet) {
        object->setParent(nullptr);
        deletion.push_back(object);
    }
    for (cSceneObject* object : deletion)
        delete object;
    discardSet.clear();
    flushing = false;
}

// While any object fades, the whole update of the frame is skipped. The early pass always finishes
// before the late pass begins.
void runUpdatePasses()
{
    if (!fadingSet.empty())
        return;
    earlyUpdateRegistry.walk(&cSceneObject::earlyUpdate);
    lateUpdateRegistry.walk(&cSceneObject::lateUpdate);
}

// Walks a copy, so objects added to fading during a step are first stepped on the next pass.
// Objects whose mode is kFadeNone after their step are removed once the loop ends, including ones
// added with no fade mode.
void runFadePass()
{
    std::vector<cSceneObject*> finished;
    const std::vector<cSceneObject*> fading(fadingSet.begin(), fadingSet.end());
    for (cSceneObject* object : fading) {
        object->fadeStep();
        if (object->m_fadeMode == cSceneObject::kFadeNone)
            finished.push_back(object);
    }
    for (cSceneObject* object : finished)
        fadingSet.erase(object);
}

// Draws active objects in depth order. Inactive ones are erased after the loop instead of during
// it, and they must be added again to be drawn later.
void drawRegistered(const std::function<void(cSceneObject*)>& draw)
{
    std::vector<cSceneObject*> inactive;
    for (cSceneObject* object : drawRegistry) {
        if (object->isActive())
            draw(object);
        else
            inactive.push_back(object);
    }
    for (cSceneObject* object : inactive)
        drawRegistry.erase(object);
}

// Draws one form only: the mesh, or else the list of quads, or else the single quad with an
// optional second quad. All quads share one texture and the flags. Nothing is drawn when there is
// no graphics service.
void drawWithDevice(cSceneObject* object)
{
    iGraphics* graphics = iGraphics::instance();
    if (graphics == nullptr)
        return;
    const int flags = object->getDrawFlags();
    if (const sMeshInstance* mesh = object->getDrawnMesh()) {
        graphics->drawMesh(mesh, flags);
        return;
    }
    if (const std::vector<sQuad>* quads = object->getDrawnQuads()) {
        cTexture* texture = object->getDrawnTexture();
        for (const sQuad& quad : *quads)
            graphics->drawQuad(quad, texture, flags);
        return;
    }
    if (const sQuad* quad = object->getDrawnQuad()) {
        cTexture* texture = object->getDrawnTexture();
        graphics->drawQuad(*quad, texture, flags);
        if (const sQuad* second = object->getSecondQuad())
            graphics->drawQuad(*second, texture, flags);
    }
}

void addToEarlyUpdate(cSceneObject* object)
{
    earlyUpdateRegistry.add(object);
}
void removeFromEarlyUpdate(cSceneObject* object)
{
    earlyUpdateRegistry.remove(object);
}
void addToLateUpdate(cSceneObject* object)
{
    lateUpdateRegistry.add(object);
}
void removeFromLateUpdate(cSceneObject* object)
{
    lateUpdateRegistry.remove(object);
}
void addToFading(cSceneObject* object)
{
    fadingSet.insert(object);
}
void addToDraw(cSceneObject* object)
{
    drawRegistry.insert(object);
}

// Forgets every entry without deleting anything, so objects waiting in the discard set are not
// freed here.
void clearRegistries()
{
    earlyUpdateRegistry.clear();
    lateUpdateRegistry.clear();
    fadingSet.clear();
    drawRegistry.clear();
    discardSet.clear();
}

} // namespace Engine
