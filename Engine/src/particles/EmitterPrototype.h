// Emitter prototypes: the read-only description of one effect in a file. A
// prototype has emitter-level key lists, an emission shape and layers; each
// layer describes one kind of particle (picture, blending, birth values and
// their random spread, curves over the particle's life) and may carry
// sub-emitter prototypes that its particles take along. Running emitters
// (Emitter.h) are made from prototypes.
#pragma once

#include "blazeparticles/BlazeParticles.h"
#include "particles/EmitterPool.h"
#include "particles/KeyLists.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace BlazeParticles
{

class CBlazeFile;
class CBlazeParticleShape;
class CBlazeParticleEmitterPrototype;
struct sMeshEntry;

// Emitter key lists, in file order.
enum eEmitterList : int {
    kEmLifeScale,
    kEmSizeScale,
    kEmRateScale,
    kEmSpinScale,
    kEmVelocityScale,
    kEmVisibilityScale,
    kEmMotionScale,
    kEmDirection,
    kEmSpread,
    kEmWeightScale,
    kEmParticleScale,
    kEmShapeAngle,
    kEmShapeWidth,
    kEmShapeHeight,
    kEmColorShare,
    kEmInheritanceScale,
    kEmColliderScale,
    kEmOrbitScale,
    kEmAttractionScale,
    kEmMeshSpinScale,
    kEmitterListCount
};

// Layer key lists, in file order.
enum eLayerList : int {
    kLyLife,
    kLySize,
    kLySpin,
    kLyVelocity,
    kLyRate,
    kLyVisibility,
    kLyMotion,
    kLyLifeVar,
    kLySizeVar,
    kLyRateVar,
    kLyMotionVar,
    kLyVelocityVar,
    kLySizeLife,
    kLyMotionLife,
    kLyVelocityLife,
    kLySpinLife,
    kLyHeight,
    kLyHeightVar,
    kLyHeightLife,
    kLyWeight,
    kLyWeightLife,
    kLyWeightVar,
    kLyInheritance,
    kLyInheritanceVar,
    kLyInheritanceLife,
    kLyVisibilityLife,
    kLyVisibilityVar,
    kLyCollider,
    kLyColliderVar,
    kLyColliderLife,
    kLyLowerElevation,
    kLyUpperElevation,
    kLyOrbit,
    kLyAttraction,
    kLyOrbitVar,
    kLyAttractionVar,
    kLyOrbitLife,
    kLyAttractionLife,
    kLySpinVar,
    kLyMeshSpin,
    kLyMeshSpinVar,
    kLyMeshSpinLife,
    kLayerListCount
};

enum eEmissionShape : int {
    kShapePoint = 0,
    kShapeLine = 1,
    kShapeEllipse = 2,
    kShapeFilledEllipse = 3,
    kShapeRectangle = 4
};

enum eRotationMode : int { kRotationMotion = 0, kRotationRandom = 1, kRotationAngle = 2 };

// Sub-emitter records nest; deeper nesting than this is refused.
constexpr int kMaxSubEmitterDepth = 4;
// Particles one burst may emit.
constexpr int kMaxBurstCount = 10000;

// The curves over a particle's life that the update reads each step.
enum eLifeCurve : int {
    kLifeSize,
    kLifeHeight,
    kLifeWeight,
    kLifeVelocity,
    kLifeSpin,
    kLifeMeshSpin,
    kLifeMotion,
    kLifeInheritance,
    kLifeVisibility,
    kLifeOrbit,
    kLifeAttraction,
    kLifeCurveCount
};

// The life curves of a layer as the update reads them, worked out once the
// layer is read: a curve that gives one value wherever it is asked holds it
// here, and only the others are evaluated per particle.
struct sLifePlan {
    // The value of each curve that does not vary (the others' are unused).
    float value[kLifeCurveCount] = {};
    // The curves that vary, and the key list of each. Those with rising key
    // times come first (cutCount of them): all their key times together (and
    // those of the colour gradient, when it follows the same life fraction
    // with rising key times) cut a particle's life into places, and within a
    // place each of them is one span, so that a particle looks for its place
    // once for all of them.
    int varying[kLifeCurveCount] = {};
    int varyingList[kLifeCurveCount] = {};
    int varyingCount = 0;
    int cutCount = 0;
    // The rising cuts, then +infinity, which ends the search for a place.
    std::vector<float> cuts;
    // Place by place (one more than the cuts), the span of each of the
    // first cutCount varying curves.
    std::vector<sKeySpan> spans;
    // Place by place, the colour (when the gradient is cut too).
    std::vector<sColorSpan> colorSpans;
    // The life fractions in [0, 1) in kPlaceSteps equal steps: the place of
    // every fraction of step i, [i / kPlaceSteps, (i + 1) / kPlaceSteps), when
    // no cut lies in it, else -1 (the update searches the cuts). Empty
    // without cuts.
    static constexpr int kPlaceSteps = 256;
    std::vector<int16_t> stepPlaces;
    // The orbit and attraction curves' key times and values are finite and
    // far from overflow, so that they only ever give finite values: a zero
    // base then gives a zero orbit and attraction whatever the curve.
    bool orbitBounded = false;
};

struct sMeshReference {
    const sMeshEntry* mesh = nullptr;
    int weight = 0;
    float scale = 1.0f;
    bool randomAxis = false;
};

class CBlazeParticleLayer
{
  public:
    explicit CBlazeParticleLayer(CBlazeParticleEmitterPrototype* owner) : m_pOwner(owner) {}
    void Read(Kit::CArchive& archive, uint32_t version, int depth);
    // Works out m_lifePlan from the key lists (Read does it).
    void PlanLife();

    CBlazeParticleEmitterPrototype* m_pOwner;
    CBlazeKeyList m_lists[kLayerListCount];
    bool m_additive = true;
    bool m_flipU = false;
    bool m_flipV = false;
    bool m_burst = false;
    bool m_immortal = false;
    bool m_randomSpinSign = false;
    bool m_randomOrbitSign = false;
    bool m_uniformSize = true;
    bool m_newestFirst = false;
    float m_followEmitter = 0.0f;
    std::vector<std::unique_ptr<CBlazeParticleEmitterPrototype>> m_subEmitters;
    std::string m_name;
    int m_OrientationType = 1;
    float m_localAngles[3] = {0.0f, 0.0f, 0.0f};
    bool m_sourceAlpha = true;
    int m_burstCount = 1;
    std::vector<sMeshReference> m_meshes;
    int m_meshTotalWeight = 0;
    float m_hotSpotX = 0.0f;
    float m_hotSpotY = 0.0f;
    int m_rotationMode = kRotationMotion;
    int m_angle = 0;
    CBlazeColorKeyList m_gradient;
    sLifePlan m_lifePlan;
    CBlazeParticleShape* m_pShape = nullptr;
    // The shape id the record named (-1 for none), kept for tests.
    int m_shapeId = -1;
};

class CBlazeParticleEmitterPrototype : public IBlazeParticleEmitterPrototype
{
  public:
    CBlazeParticleEmitterPrototype(CBlazeFile* file, CBlazeParticleLayer* parentLayer);

    void Read(Kit::CArchive& archive, uint32_t version, int depth);
    // The emitter lists that vary over time (Read works them out); the
    // others give one value wherever they are asked.
    const std::vector<int>& GetVaryingLists() const { return m_varyingLists; }
    // Calls visit with every layer of this prototype and of its sub-emitters.
    template <typename F> void VisitLayers(F&& visit) const
    {
        for (const auto& layer : m_layers) {
            visit(*layer);
            for (const auto& sub : layer->m_subEmitters)
                sub->VisitLayers(visit);
        }
    }

    bool Is3D() override { return IsTop3D(); }
    // The 3D flag of the file-level prototype this one hangs under.
    bool IsTop3D() const;
    bool HasImmortalLayer() const;
    const char* GetName() override { return m_name.empty() ? nullptr : m_name.c_str(); }
    void SetVelocity(float x, float y, float z) override;
    void GetVelocity(float* x, float* y, float* z) override;
    void SetColor(float r, float g, float b, float a) override;
    void GetColor(float* r, float* g, float* b, float* a) override;
    void SetUserData(intptr_t data) override { m_userData = data; }
    intptr_t GetUserData() override { return m_userData; }
    float GetStoredValue() override { return m_storedValue; }
    bool IsInfinite() override { return HasImmortalLayer(); }

    CBlazeParticleLayer* m_pParentLayer;
    CBlazeFile* m_pFile;
    float m_color[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    CBlazeKeyList m_lists[kEmitterListCount];
    std::string m_name;
    bool m_twoWayA = false;
    bool m_twoWayB = true;
    bool m_regularPoints = false;
    int m_points = 1;
    int m_rows = 1;
    float m_velocity[3] = {0.0f, 0.0f, 0.0f};
    std::vector<std::unique_ptr<CBlazeParticleLayer>> m_layers;
    int m_shape = kShapePoint;
    int m_subEmitterSpawnTime = 0;
    float m_storedValue = 100.0f;
    bool m_3D = false;
    intptr_t m_userData = 0;
    // Emitters of this prototype that ended, kept to serve again; they go
    // first when the prototype goes.
    mutable CEmitterPool m_pool;

  private:
    std::vector<int> m_varyingLists;
};

} // namespace BlazeParticles
