// A running emitter: made from a prototype, moved and advanced by its owner
// every frame. It evaluates its parameters in ticks of 1/50 second, emits
// particles for each layer from its emission shape, moves and ages them,
// drives the sub-emitters its particles carry, and frees particles at the
// end of their life. Each layer keeps its particles in parallel arrays
// (ParticleStore.h); drawing is in EmitterRender.cpp.
#pragma once

#include "blazeparticles/BlazeParticles.h"
#include "particles/EmitterPrototype.h"
#include "particles/ParticleStore.h"

#include <memory>
#include <vector>

namespace BlazeParticles
{

class CBlazeParticleEmitter;
class CBlazeParticleLibrary;
struct CRuntimeLayer;

// What every move of the emitter reads comes first (64 bytes), then what
// drawing and 3D layers read.
struct CRuntimeLayer {
    const CBlazeParticleLayer* layer = nullptr;
    // Only a burst layer fires its burst.
    bool burstDone = false;
    bool hasLocalRotation = false;
    // Some particle was born with a non-zero orbit or attraction base (or a
    // NaN one); until then the update skips their work.
    bool orbits = false;
    float remainder = 0.0f;
    CParticleStore particles;
    CBlazeParticleEmitter* emitter = nullptr;
    // The frame of the quads being filled (drawing).
    float left = 0.0f, top = 0.0f, right = 1.0f, bottom = 1.0f;
    float frameWidth = 64.0f, frameHeight = 64.0f;
    float hotX = 0.0f, hotY = 0.0f;
    float localRotation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    float orientation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

    // Back to the values a new emitter's layer starts with (its particles
    // and their arrays are gone already).
    void Renew();
};

class CBlazeParticleEmitter : public IBlazeParticleEmitter
{
  public:
    static constexpr float kTimeScale = 50.0f;

    CBlazeParticleEmitter(const CBlazeParticleEmitterPrototype& prototype,
                          CBlazeParticleEmitter* parent);
    ~CBlazeParticleEmitter() override;
    CBlazeParticleEmitter(const CBlazeParticleEmitter&) = delete;
    CBlazeParticleEmitter& operator=(const CBlazeParticleEmitter&) = delete;

    // An emitter of the prototype: an idle one of the prototype's pool when
    // there is one, renewed to be as a new one would be (EmitterPool.h).
    static CBlazeParticleEmitter* Make(const CBlazeParticleEmitterPrototype& prototype,
                                       CBlazeParticleEmitter* parent);
    // Frees the emitter's particles and gives it to its prototype's pool;
    // the prototype must still exist.
    static void Recycle(CBlazeParticleEmitter* emitter);

    void Reset() override;
    int Render(int max, bool randomSubset) override;
    int Render() override;
    int RenderLayer(size_t index, int max, bool randomSubset) override;
    void Move(float t, float dt, float x, float y, float z, bool emit) override;
    void Update(float t, float dt) override { Move(t, dt, m_pos[0], m_pos[1], m_pos[2], true); }
    void Prepare(float, float) override {}
    bool Is3D() override { return m_is3D; }
    const char* GetName() override { return m_prototype.m_name.c_str(); }
    void SetOrientationMatrix(const float* matrix4x4) override;
    bool SetTransform(const float* matrix3x4) override;
    void SetVelocity(float x, float y, float z) override;
    void GetVelocity(float* x, float* y, float* z) override;
    void SetColor(float r, float g, float b, float a) override;
    void GetColor(float* r, float* g, float* b, float* a) override;
    void SetTint(float r, float g, float b, float a) override;
    void GetTint(float* r, float* g, float* b, float* a) override;
    bool HasParticles() override;
    bool IsSpent() override;
    int GetNumParticles() override;
    void SetOffset(float x, float y, float z) override;
    void GetOffset(float* x, float* y, float* z) override;
    void SetScale(float scale) override { m_scale = scale; }
    float GetScale() override { return m_scale; }
    void SetAngle(float angle) override { m_angle = angle; }
    void AddCollider(IBlazeParticleCollider* collider) override;
    void SetParticleCallback(tBlazeParticleCallback callback, void* data) override;
    void SetUserData(intptr_t data) override { m_userData = data; }
    intptr_t GetUserData() override { return m_userData; }
    float GetStoredValue() override { return m_prototype.m_storedValue; }
    bool IsInfinite() override;

    float GetTimeScale() const { return kTimeScale; }
    const CBlazeParticleEmitterPrototype& GetPrototype() const { return m_prototype; }
    CRuntimeLayer& GetLayer(size_t index) { return m_layers[index]; }
    size_t GetLayerCount() const override { return m_layers.size(); }

  private:
    struct sBirth;
    struct sQuadPass;

    // The layer's births of one step (a burst layer's once).
    void EmitStep(CRuntimeLayer& layer, float t, float dt, bool emit);
    void EmitBirths(CRuntimeLayer& layer, int64_t count, float spin, float orbit, float t);
    void UpdateOrientation(CRuntimeLayer& layer);
    void Emit(CRuntimeLayer& layer, const sBirth& birth, int j, float t);
    void UpdateParticles(CRuntimeLayer& layer, float t, float dt);
    // UpdateParticles' loop for one shape of layer (eUpdateShape in Emitter.cpp).
    template <unsigned Shape> void UpdateLayer(CRuntimeLayer& layer, float t, float dt);
    void AddChildren(const CBlazeParticleLayer& layer, sParticleMotion& particle, int spawnTime,
                     float t);
    // A particle's motion over the step against the colliders
    // (EmitterColliders.cpp); velocity is per second, particle scale included.
    void MoveThroughColliders(float t, float dt, float* position, float* velocity, float* direction,
                              float width, float value, int index);
    void FreeParticle(CRuntimeLayer& layer, int slot);
    void FreeAll();
    // Everything a maker or owner may have set goes back to the prototype's
    // values; the emitter has no particle.
    void Renew(CBlazeParticleEmitter* parent);

    // Drawing (EmitterRender.cpp).
    int DrawLayer(CRuntimeLayer& layer, int max, bool randomSubset);
    void SelectFrame(CRuntimeLayer& layer, int frame);
    // Plain: a flat quad without transform, not following the emitter, with
    // blue in the colour's lowest byte (the pass says so; the game's usual).
    template <size_t PositionBytes, bool Plain>
    static void WriteQuad(const sQuadPass& pass, const sParticle& particle,
                          const sParticleBirth& birth, uint8_t* vertices);

    // What every move reads comes first (the battle moves a thousand
    // emitters a frame, each from a cold cache), then what drawing reads,
    // then the rest.
    const CBlazeParticleEmitterPrototype& m_prototype;
    std::vector<CRuntimeLayer> m_layers;
    bool m_is3D;
    bool m_active = true;
    bool m_transformIsIdentity = true;
    // Sub-emitters of freed particles go back to their prototypes' pools,
    // except while this emitter is deleted: the prototypes may be gone then.
    bool m_pooling = true;
    // Some collider was added: the layers take the loop that asks them.
    bool m_colliding = false;
    float m_angle = 0.0f;
    float m_pos[3] = {0.0f, 0.0f, 0.0f};
    float m_velocity[3];
    float m_params[kEmitterListCount] = {};
    CBlazeParticleLibrary* m_pLibrary;
    CBlazeParticleEmitter* m_pTop;
    float m_tint[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_scale = 1.0f;
    float m_offset[3] = {0.0f, 0.0f, 0.0f};
    float m_transform[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    float m_color[4];
    CBlazeParticleEmitter* m_pParent;
    float m_orientationMatrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    intptr_t m_userData = 0;
    // Rare: added by a caller of the kit, none by the game's effects.
    std::vector<IBlazeParticleCollider*> m_colliders;
    tBlazeParticleCallback m_callback = nullptr;
    void* m_callbackData = nullptr;
};

} // namespace BlazeParticles
