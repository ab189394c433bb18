/*
 * Runs one live instance of an emitter prototype. Each call to Move sets the position and
 * refreshes the time-varying emitter parameters. Then, for each layer, it updates the 3D
 * orientation, emits new particles and steps the existing ones. Emission passes from EmitStep (how
 * many this tick) to EmitBirths (birth values and the particle limit) to Emit (place, direction
 * and per-particle variation). Stepping goes through UpdateParticles, which picks a specialised
 * UpdateLayer loop from a compile-time table. Particles of layers with sub-emitters own child
 * emitters, which Make takes from the prototype's pool and Recycle gives back.
 */
#include "particles/Emitter.h"

#include "particles/BlazeFile.h"
#include "particles/KitRandom.h"
#include "particles/ParticleLibrary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

namespace BlazeParticles
{

namespace
{

// Added to the shape angle, this turns emission from lines and rectangles to run across the shape
// rather than along it.
constexpr float kHalfPi = 1.57075f;

// Row-major 3x3 product. The result is built in a temporary and copied at the end, so out may be
// the same array as a or b.
void multiply3(const float* a, const float* b, float* out)
{
    float result[9];
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            result[r * 3 + c] = a[r * 3] * b[c] + a[r * 3 + 1] * b[3 + c] + a[r * 3 + 2] * b[6 + c];
    }
    std::memcpy(out, result, sizeof result);
}

} // namespace

// The layer's birth values at the current tick, scaled by the emitter.
struct CBlazeParticleEmitter::sBirth {
    // The base value of each birth quantity, already multiplied by the emitter's matching scale
    // parameter where one exists.
    float life, visibility, collider, spin, meshSpin, velocity, size, height, motion, weight,
        inheritance, lowerElevation, upperElevation, orbit, attraction;
    // The variation amounts that go with the base values above; they are not scaled by the
    // emitter.
    float lifeVar, sizeVar, heightVar, velocityVar, motionVar, colliderVar, inheritanceVar,
        visibilityVar, spinVar, weightVar, meshSpinVar, orbitVar, attractionVar;
};

// m_pTop is the root of a sub-emitter chain: a child takes its parent's root, and a top emitter
// points to itself. Each runtime layer is bound to the prototype layer at the same index, and
// Renew then sets every other field.
CBlazeParticleEmitter::CBlazeParticleEmitter(const CBlazeParticleEmitterPrototype& prototype,
                                             CBlazeParticleEmitter* parent)
    : m_prototype(prototype), m_is3D(prototype.IsTop3D()),
      m_pLibrary(prototype.m_pFile->GetLibrary()),
      m_pTop(parent != nullptr ? parent->m_pTop : this), m_pParent(parent)
{
    m_layers.resize(prototype.m_layers.size());
    for (size_t i = 0; i < m_layers.size(); ++i) {
        m_layers[i].layer = prototype.m_layers[i].get();
        m_layers[i].emitter = this;
    }
    Renew(parent);
}

// With pooling switched off, FreeAll deletes the child emitters of every particle instead of
// handing them to their prototypes' pools.
CBlazeParticleEmitter::~CBlazeParticleEmitter()
{
    m_pooling = false;
    FreeAll();
}

// A pooled emitter was made for this prototype, so its layer array already fits. Renew only
// rebinds the parent and resets the state.
CBlazeParticleEmitter* CBlazeParticleEmitter::Make(const CBlazeParticleEmitterPrototype& prototype,
                                                   CBlazeParticleEmitter* parent)
{
    CBlazeParticleEmitter* emitter = prototype.m_pool.Take();
    if (emitter == nullptr)
        return new CBlazeParticleEmitter(prototype, parent);
    emitter->Renew(parent);
    return emitter;
}

// Frees every particle and child first, so a pooled emitter holds no particles while it waits.
void CBlazeParticleEmitter::Recycle(CBlazeParticleEmitter* emitter)
{
    emitter->FreeAll();
    emitter->m_prototype.m_pool.Give(emitter);
}

// Resets per-layer state only; the particles are freed by FreeAll, which Recycle and Reset call.
void CRuntimeLayer::Renew()
{
    static const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    burstDone = false;
    hasLocalRotation = false;
    orbits = false;
    remainder = 0.0f;
    std::memcpy(localRotation, identity, sizeof identity);
    std::memcpy(orientation, identity, sizeof identity);
    left = top = 0.0f;
    right = bottom = 1.0f;
    frameWidth = frameHeight = 64.0f;
    hotX = hotY = 0.0f;
}

// Resets everything a reused emitter may carry from its last run: colour, velocity, tint, scale,
// angle, offset, transforms, colliders and callback. The layers' particles are left alone.
void CBlazeParticleEmitter::Renew(CBlazeParticleEmitter* parent)
{
    static const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    static const float identityTransform[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    m_pParent = parent;
    m_pTop = parent != nullptr ? parent->m_pTop : this;
    std::copy(std::begin(m_prototype.m_color), std::end(m_prototype.m_color), m_color);
    std::copy(std::begin(m_prototype.m_velocity), std::end(m_prototype.m_velocity), m_velocity);
    std::fill(std::begin(m_tint), std::end(m_tint), 1.0f);
    m_scale = 1.0f;
    m_angle = 0.0f;
    std::fill(std::begin(m_offset), std::end(m_offset), 0.0f);
    // The lists that do not vary give their value once; Move asks the others.
    for (int i = 0; i < kEmitterListCount; ++i)
        m_params[i] = m_prototype.m_lists[i].Evaluate(0.0f);
    std::fill(std::begin(m_pos), std::end(m_pos), 0.0f);
    m_active = true;
    std::memcpy(m_orientationMatrix, identity, sizeof identity);
    m_userData = 0;
    std::memcpy(m_transform, identityTransform, sizeof identityTransform);
    m_transformIsIdentity = true;
    m_colliders.clear();
    m_colliding = false;
    m_callback = nullptr;
    m_callbackData = nullptr;
    for (CRuntimeLayer& layer : m_layers)
        layer.Renew();
}

// Handles each child according to m_pooling, gives the child list back, and only then removes the
// slot, since the list pointer lives in the slot's motion record.
void CBlazeParticleEmitter::FreeParticle(CRuntimeLayer& layer, int slot)
{
    sParticleMotion& motion = layer.particles.Motion(slot);
    for (int i = 0; i < motion.childCount; ++i) {
        if (m_pooling)
            Recycle(motion.children[i].emitter);
        else
            delete motion.children[i].emitter;
    }
    GiveChildList(motion.children, motion.childCount);
    layer.particles.Remove(slot);
}

// Also clears remainder and burstDone, so a reset or reused emitter starts with no fractional
// birth carried over and fires its bursts again.
void CBlazeParticleEmitter::FreeAll()
{
    for (CRuntimeLayer& layer : m_layers) {
        // Newest first, as particles always went.
        CParticleStore& store = layer.particles;
        while (store.Count() > 0)
            FreeParticle(layer, store.End() - 1);
        store.GiveBackIfEmpty();
        layer.remainder = 0.0f;
        layer.burstDone = false;
    }
}

// Keeps the colour, parameters, transform and callback; only the particles and the emission state
// are cleared.
void CBlazeParticleEmitter::Reset()
{
    FreeAll();
}

// t is the emitter's own age in seconds; children are moved with their age since spawn. Each layer
// is handled in order: orientation, then emission, then the update. Particles born in this call
// get their first step in the same call.
void CBlazeParticleEmitter::Move(float t, float dt, float x, float y, float z, bool emit)
{
    m_pos[0] = x;
    m_pos[1] = y;
    m_pos[2] = z;
    // The key lists are keyed in ticks, so seconds are converted here, the same way as in EmitStep
    // and the update loops.
    const float T = kTimeScale * t;
    for (int i : m_prototype.GetVaryingLists())
        m_params[i] = m_prototype.m_lists[i].Evaluate(T);
    // SetAngle's angle turns the evaluated direction.
    m_params[kEmDirection] += m_angle;
    // A layer whose burst fired and whose particles are gone costs no call.
    // A layer whose last particle died gives its arrays back: an emitter
    // waiting for its next run or its end holds none.
    for (CRuntimeLayer& layer : m_layers) {
        if (m_is3D)
            UpdateOrientation(layer);
        if (m_active && !layer.burstDone)
            EmitStep(layer, t, dt, emit);
        if (layer.particles.Count() > 0) {
            UpdateParticles(layer, t, dt);
            layer.particles.GiveBackIfEmpty();
        }
    }
}

// The local rotation is Rz·Ry·Rx of the layer's angles. Orientation type 1 follows the top
// emitter's matrix, type 0 uses the local rotation alone, and other types start from the identity.
// For a type other than 0 with a local rotation, the result is the local rotation times that base.
// Example: type 1 with all angles zero copies the top emitter's matrix unchanged.
void CBlazeParticleEmitter::UpdateOrientation(CRuntimeLayer& runtime)
{
    const CBlazeParticleLayer& layer = *runtime.layer;
    const float ax = layer.m_localAngles[0], ay = layer.m_localAngles[1],
                az = layer.m_localAngles[2];
    runtime.hasLocalRotation = ax != 0.0f || ay != 0.0f || az != 0.0f;
    if (runtime.hasLocalRotation) {
        const float rx[9] = {1,           0, 0, 0, std::cos(ax), -std::sin(ax), 0, std::sin(ax),
                             std::cos(ax)};
        const float ry[9] = {std::cos(ay),  0, std::sin(ay), 0, 1, 0,
                             -std::sin(ay), 0, std::cos(ay)};
        const float rz[9] = {
            std::cos(az), -std::sin(az), 0, std::sin(az), std::cos(az), 0, 0, 0, 1};
        float zy[9];
        multiply3(rz, ry, zy);
        multiply3(zy, rx, runtime.localRotation);
    }
    static const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // The direction matrix is built from the direction vector (1, 0, 0),
    // which nothing changes: the identity.
    const float* base = layer.m_OrientationType == 1 ? m_pTop->m_orientationMatrix : identity;
    if (layer.m_OrientationType == 0)
        base = runtime.hasLocalRotation ? runtime.localRotation : identity;
    if (runtime.hasLocalRotation && layer.m_OrientationType != 0)
        multiply3(runtime.localRotation, base, runtime.orientation);
    else
        std::memcpy(runtime.orientation, base, sizeof runtime.orientation);
}

// A random sign is drawn once per step, so every particle born in that step spins or orbits the
// same way. A burst layer sets burstDone even when emit is false, so a burst skipped that way does
// not fire later.
void CBlazeParticleEmitter::EmitStep(CRuntimeLayer& runtime, float t, float dt, bool emit)
{
    const CBlazeParticleLayer& layer = *runtime.layer;
    const float T = kTimeScale * t;
    const CBlazeKeyList* l = layer.m_lists;
    // Every step draws the signs and the rate; the birth values are
    // evaluated only when a particle is born.
    float spin = 0.0f, orbit = 0.0f;
    Kit::CRandom& random = Kit::GetRandom();
    if (layer.m_randomSpinSign) {
        spin = l[kLySpin].Evaluate(T) * m_params[kEmSpinScale];
        if (spin != 0.0f && (random.Next() & 1) != 0)
            spin = -spin;
    }
    if (layer.m_randomOrbitSign) {
        orbit = l[kLyOrbit].Evaluate(T) * m_params[kEmOrbitScale];
        if (orbit != 0.0f && (random.Next() & 1) != 0)
            orbit = -orbit;
    }

    int64_t count = 0;
    if (layer.m_burst) {
        count = layer.m_burstCount;
        runtime.burstDone = true;
    } else {
        // Rate emission carries the fraction forward. Example: 30 per second at dt 0.05 gives 1.5,
        // so one particle is born and 0.5 carries over; the next tick gives 1.5 + 0.5 = 2, so two
        // are born.
        const float rate = l[kLyRate].Evaluate(T) * m_params[kEmRateScale];
        const float rateVar = l[kLyRateVar].Evaluate(T);
        const float n = Kit::Variation(rate, rateVar, random) * dt + runtime.remainder;
        // NaN, infinity or zero and below births nothing and drops the carry. The count is capped
        // at one billion. The test written as not-less-than-1 also catches a NaN remainder.
        if (std::isfinite(n) && n > 0.0f) {
            const double whole = std::trunc(double(n));
            count = int64_t(std::min(whole, 1.0e9));
            runtime.remainder = float(double(n) - whole);
            if (!(runtime.remainder < 1.0f))
                runtime.remainder = 0.0f;
        } else {
            runtime.remainder = 0.0f;
        }
    }
    if (emit && count > 0)
        EmitBirths(runtime, count, spin, orbit, t);
}

// The birth values at this tick, and count emission events.
void CBlazeParticleEmitter::EmitBirths(CRuntimeLayer& runtime, int64_t count, float spin,
                                       float orbit, float t)
{
    // A life curve and a life variation that are both zero mean no particle would live, so nothing
    // is born.
    const CBlazeParticleLayer& layer = *runtime.layer;
    const float T = kTimeScale * t;
    const CBlazeKeyList* l = layer.m_lists;
    sBirth b;
    b.life = l[kLyLife].Evaluate(T) * m_params[kEmLifeScale];
    b.lifeVar = l[kLyLifeVar].Evaluate(T);
    if (b.life == 0.0f && b.lifeVar == 0.0f)
        return;
    b.visibility = l[kLyVisibility].Evaluate(T) * m_params[kEmVisibilityScale];
    b.collider = l[kLyCollider].Evaluate(T) * m_params[kEmColliderScale];
    b.spin = layer.m_randomSpinSign ? spin : l[kLySpin].Evaluate(T) * m_params[kEmSpinScale];
    b.meshSpin = l[kLyMeshSpin].Evaluate(T) * m_params[kEmMeshSpinScale];
    b.velocity = l[kLyVelocity].Evaluate(T) * m_params[kEmVelocityScale];
    b.size = l[kLySize].Evaluate(T) * m_params[kEmSizeScale];
    b.motion = l[kLyMotion].Evaluate(T) * m_params[kEmMotionScale];
    b.weight = l[kLyWeight].Evaluate(T) * m_params[kEmWeightScale];
    b.inheritance = l[kLyInheritance].Evaluate(T) * m_params[kEmInheritanceScale];
    b.lowerElevation = l[kLyLowerElevation].Evaluate(T);
    b.upperElevation = l[kLyUpperElevation].Evaluate(T);
    b.orbit = layer.m_randomOrbitSign ? orbit : l[kLyOrbit].Evaluate(T) * m_params[kEmOrbitScale];
    b.attraction = l[kLyAttraction].Evaluate(T) * m_params[kEmAttractionScale];
    b.sizeVar = l[kLySizeVar].Evaluate(T);
    b.velocityVar = l[kLyVelocityVar].Evaluate(T);
    b.motionVar = l[kLyMotionVar].Evaluate(T);
    b.colliderVar = l[kLyColliderVar].Evaluate(T);
    b.inheritanceVar = l[kLyInheritanceVar].Evaluate(T);
    b.visibilityVar = l[kLyVisibilityVar].Evaluate(T);
    b.spinVar = l[kLySpinVar].Evaluate(T);
    b.weightVar = l[kLyWeightVar].Evaluate(T);
    b.meshSpinVar = l[kLyMeshSpinVar].Evaluate(T);
    b.orbitVar = l[kLyOrbitVar].Evaluate(T);
    b.attractionVar = l[kLyAttractionVar].Evaluate(T);
    // With uniform size, the height takes the width's values; Emit also gives the height the
    // width's drawn variation.
    if (layer.m_uniformSize) {
        b.height = b.size;
        b.heightVar = b.sizeVar;
    } else {
        b.height = l[kLyHeight].Evaluate(T) * m_params[kEmSizeScale];
        b.heightVar = l[kLyHeightVar].Evaluate(T);
    }
    const CBlazeParticleEmitterPrototype& p = m_prototype;
    int64_t perEvent = 1;
    // With regular points, one emission event places a whole pattern. Lines and ellipses use
    // m_points; rectangles and filled ellipses use m_points times m_rows. Two-way shapes other
    // than rectangles double it. Example: a filled ellipse with 8 points, 3 rows and both two-way
    // flags gives 48 particles per event.
    if (p.m_shape != kShapePoint && p.m_regularPoints) {
        perEvent = (p.m_shape == kShapeLine || p.m_shape == kShapeEllipse)
                       ? int64_t(p.m_points)
                       : int64_t(p.m_points) * p.m_rows;
        if (p.m_twoWayA && p.m_twoWayB && p.m_shape != kShapeRectangle)
            perEvent *= 2;
    }
    // Bursts, high rates and immortal layers stop at the library's
    // particle limit instead of growing the pool without bound.
    const int64_t limit = m_pLibrary->GetParticleLimit();
    // The limit check covers a whole event: an event that would pass the limit is not started, and
    // the remaining events of this call are dropped.
    for (int64_t event = 0; event < count; ++event) {
        if (GetLiveParticleCount() + perEvent > limit)
            break;
        for (int64_t j = 0; j < perEvent; ++j)
            Emit(runtime, b, int(j), t);
    }
}

// Places one particle. The direction is a random spread around the direction parameter. The shape
// gives the position offset and adds to the direction. A callback may then rewrite the record, and
// last the slot is filled with the drawn variations, the mesh and the start frame.
void CBlazeParticleEmitter::Emit(CRuntimeLayer& runtime, const sBirth& b, int j, float t)
{
    const CBlazeParticleLayer& layer = *runtime.layer;
    const CBlazeParticleEmitterPrototype& p = m_prototype;
    Kit::CRandom& random = Kit::GetRandom();

    const float E[3] = {m_pos[0], m_pos[1], m_pos[2]};
    const float R = m_params[kEmShapeAngle];
    const float W = m_params[kEmShapeWidth];
    const float H = m_params[kEmShapeHeight];
    float angle = random.Signed() * m_params[kEmSpread] * 0.5f + m_params[kEmDirection];
    bool flipped = false;
    if (p.m_twoWayA && p.m_twoWayB &&
        (p.m_shape == kShapeLine || p.m_shape == kShapeEllipse ||
         p.m_shape == kShapeFilledEllipse)) {
        // With regular points, the odd pattern indices are the flipped twins, and halving j gives
        // both twins the same place. Example: j = 5 becomes place 2, flipped.
        if (p.m_regularPoints) {
            flipped = (j & 1) != 0;
            j /= 2;
        } else {
            flipped = (random.Next() & 1) != 0;
        }
    }
    float x = E[0], y = E[1];
    switch (p.m_shape) {
    case kShapeLine: {
        float f = random.Unit();
        if (p.m_regularPoints)
            f = p.m_points > 1 ? float(j) / float(p.m_points - 1) : 0.0f;
        x += std::cos(R) * W * (f - 0.5f);
        y += std::sin(R) * W * (f - 0.5f);
        angle += R + kHalfPi;
        break;
    }
    case kShapeRectangle: {
        float u = random.Unit();
        float v = random.Unit();
        if (p.m_regularPoints) {
            // j fills a row of m_points columns before moving to the next row: u comes from the
            // column and v from the row. The offset is centred, then turned by R.
            u = p.m_points > 1 ? float(j % p.m_points) / float(p.m_points - 1) : 0.0f;
            v = p.m_rows > 1 ? float(j / p.m_points) / float(p.m_rows - 1) : 0.0f;
        }
        const float us = (u - 0.5f) * W, vs = (v - 0.5f) * H;
        x += us * std::cos(R) - vs * std::sin(R);
        y += us * std::sin(R) + vs * std::cos(R);
        angle += R + kHalfPi;
        break;
    }
    case kShapeEllipse:
    case kShapeFilledEllipse: {
        float f = random.Unit();
        // Divided by m_points rather than m_points - 1, because a full turn would put the last
        // point on top of the first.
        if (p.m_regularPoints)
            f = float(j) / float(p.m_points);
        const float bAngle = f * 6.283f;
        float rx = W / 2.0f, ry = H / 2.0f;
        if (p.m_shape == kShapeFilledEllipse) {
            // Filled ellipses with regular points use rings that scale out to the full radius at
            // the last row. Random placement takes the square root of a uniform value, which
            // spreads points evenly over the area instead of crowding them at the centre.
            const float k = p.m_regularPoints ? float(j / p.m_points + 1) / float(p.m_rows)
                                              : std::sqrt(random.Unit());
            rx *= k;
            ry *= k;
        }
        x += std::cos(R) * std::cos(bAngle) * rx - std::sin(R) * std::sin(bAngle) * ry;
        y += std::sin(R) * std::cos(bAngle) * rx + std::cos(R) * std::sin(bAngle) * ry;
        // Ellipse particles leave along the radius direction at their point, turned by R.
        angle += bAngle + R;
        break;
    }
    default:
        break;
    }

    // The layer angle is in degrees. Motion mode adds the emission direction to it, and random
    // mode replaces it outright.
    float rotation = float(layer.m_angle) * 0.0174533f;
    if (layer.m_rotationMode == kRotationMotion)
        rotation += angle;
    else if (layer.m_rotationMode == kRotationRandom)
        rotation = random.Angle();

    float dir[3];
    if (m_is3D) {
        const float lo = std::min(b.lowerElevation, b.upperElevation);
        const float hi = std::max(b.lowerElevation, b.upperElevation);
        // The elevation is taken between the two bounds in either order. Example: elevation 0
        // gives e ≈ π, so the direction is about (0, 0, 1); an elevation of π/2 gives a horizontal
        // direction.
        const float e = 3.1415f - (random.Unit() * (hi - lo) + lo);
        dir[0] = std::cos(angle) * std::sin(e);
        dir[1] = std::sin(angle) * std::sin(e);
        dir[2] = -std::cos(e);
    } else {
        dir[0] = std::cos(angle);
        dir[1] = std::sin(angle);
        dir[2] = 0.0f;
    }
    if (flipped) {
        for (float& d : dir)
            d = -d;
    }
    sBlazeParticleRecord record = {
        {x, y, E[2]}, {dir[0], dir[1], dir[2]}, rotation, {E[0], E[1], E[2]}};
    // The callback may change the position, direction, rotation and emitter position. All four are
    // read from the record below.
    if (m_callback != nullptr) {
        m_callback(record, m_callbackData);
        rotation = record.rotation;
    }

    // The particle is taken only now: a callback may have reset the emitter.
    CParticleStore& store = runtime.particles;
    // The pointers are taken after Add and used only within this call.
    const int slot = store.Add();
    sParticle* particle = &store.At(slot);
    sParticleMotion* motion = &store.Motion(slot);
    sParticleBirth* birth = &store.Birth(slot);
    particle->alive = true;
    for (int i = 0; i < 3; ++i) {
        particle->pos[i] = record.position[i];
        // rel keeps the offset from the emitter. center is the point that orbit and attraction act
        // around.
        birth->rel[i] = particle->pos[i] - m_pos[i];
        motion->center[i] = record.emitterPosition[i];
        motion->dir[i] = record.direction[i];
    }
    particle->rotation = rotation;
    motion->particleScale = m_params[kEmParticleScale];
    // A random 15-bit phase, so that particles read different stretches of the motion noise.
    motion->noisePhase = float(random.Next() & 0x7FFF) * 0.1432f;
    particle->emitterColor = {m_color[0], m_color[1], m_color[2], m_color[3]};
    // A gradient of one colour gives it once; the update moves the others.
    if (!layer.m_gradient.IsRandomPick() && layer.m_gradient.IsConstant())
        particle->color = layer.m_gradient.Evaluate(0.0f);
    particle->colorShare = m_params[kEmColorShare];
    // The birth time is kept in ticks, to match T in the update loop.
    motion->birthTick = kTimeScale * t;

    motion->life = Kit::Variation(b.life, b.lifeVar, random);
    motion->bSpin = Kit::Variation(b.spin, b.spinVar, random);
    // The visibility variation can only lower the value. Example: a variation of 0.5 gives between
    // 50% and 100% of the base.
    motion->bVisibility = b.visibilityVar != 0.0f
                              ? b.visibility * (1.0f - random.Unit() * b.visibilityVar)
                              : b.visibility;
    birth->bMeshSpin = Kit::Variation(b.meshSpin, b.meshSpinVar, random);
    motion->bWidth = Kit::Variation(b.size, b.sizeVar, random);
    motion->bHeight =
        layer.m_uniformSize ? motion->bWidth : Kit::Variation(b.height, b.heightVar, random);
    motion->bVelocity = Kit::Variation(b.velocity, b.velocityVar, random);
    motion->bMotion = Kit::Variation(b.motion, b.motionVar, random);
    motion->bWeight = Kit::Variation(b.weight, b.weightVar, random);
    motion->bInheritance = Kit::Variation(b.inheritance, b.inheritanceVar, random);
    motion->bOrbit = Kit::Variation(b.orbit, b.orbitVar, random);
    motion->bAttraction = Kit::Variation(b.attraction, b.attractionVar, random);
    // Once any particle orbits or attracts, the layer keeps taking the orbit path until Renew.
    if (motion->bOrbit != 0.0f || motion->bAttraction != 0.0f)
        runtime.orbits = true;
    birth->bCollider = Kit::Variation(b.collider, b.colliderVar, random);

    birth->meshAxis[2] = 1.0f;
    birth->meshScale = 1.0f;
    if (!layer.m_meshes.empty()) {
        const sMeshReference* chosen = &layer.m_meshes.back();
        if (layer.m_meshes.size() == 1) {
            chosen = &layer.m_meshes.front();
        } else if (layer.m_meshTotalWeight > 0) {
            // Weighted pick. w falls in [0, total) and each reference subtracts its weight until
            // one covers w. Example: weights 3 and 1 give total 4; w = 2 picks the first, and w =
            // 3 becomes 0 and picks the second. If the weights do not cover w, the last reference
            // stays chosen.
            int64_t w = random.Next() % uint32_t(layer.m_meshTotalWeight);
            for (const sMeshReference& reference : layer.m_meshes) {
                if (w < reference.weight) {
                    chosen = &reference;
                    break;
                }
                w -= reference.weight;
            }
        } else {
            // With no positive total weight, every mesh is equally likely.
            chosen = &layer.m_meshes[random.Next() % layer.m_meshes.size()];
        }
        birth->mesh = chosen->mesh;
        birth->meshScale = chosen->scale;
        if (chosen->randomAxis) {
            float axis[3];
            float length2;
            // Draws points in the cube until one is not too near the origin, then normalises it,
            // so the division never meets a near-zero length. Without a random axis, the axis
            // stays z.
            do {
                for (float& a : axis)
                    a = random.Signed();
                length2 = axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2];
            } while (length2 < 0.1f);
            const float length = std::sqrt(length2);
            for (int i = 0; i < 3; ++i)
                birth->meshAxis[i] = axis[i] / length;
            birth->meshAngle = random.Angle();
        }
    }
    const CBlazeParticleShape* shape = layer.m_pShape;
    if (shape != nullptr && shape->m_randomStart && !shape->m_frames.empty())
        motion->startFrame = int(random.Next() % shape->m_frames.size());
    AddChildren(layer, *motion, 0, t);
}

// spawnTime selects sub-emitters: 0 for those made at the particle's birth, 1 for those made at
// its death. The child list is replaced by one large enough for the old children plus the new, and
// the old list is given back. Each child copies this emitter's angle and records t, so its age
// counts from now.
void CBlazeParticleEmitter::AddChildren(const CBlazeParticleLayer& layer, sParticleMotion& particle,
                                        int spawnTime, float t)
{
    int added = 0;
    for (const auto& sub : layer.m_subEmitters)
        added += sub->m_subEmitterSpawnTime == spawnTime ? 1 : 0;
    if (added == 0)
        return;
    auto* children = TakeChildList(particle.childCount + added);
    std::copy(particle.children, particle.children + particle.childCount, children);
    GiveChildList(particle.children, particle.childCount);
    particle.children = children;
    for (const auto& sub : layer.m_subEmitters) {
        if (sub->m_subEmitterSpawnTime != spawnTime)
            continue;
        auto* child = Make(*sub, this);
        child->SetAngle(m_angle);
        children[particle.childCount++] = {t, child};
    }
}

namespace
{

// What is constant over a layer's update and picks its loop: the usual
// layers' shapes each have a loop of its own without the branches they
// never take; the others share one.
enum eUpdateShape : unsigned {
    // 3D, immortal, random colours, meshes, orbit or attraction work, or
    // sub-emitters; the others take the usual 2D loop.
    kUpdateGeneral = 1,
    // The gradient colours the particle over its life.
    kUpdateFading = 2,
    // The picture has frames to step through.
    kUpdateAnimated = 4,
    // Some curves (or the colour) cut the life into places.
    kUpdateCut = 8,
    // In the usual loop of a cut layer, how many curves read spans, when one
    // to three (0: any number).
    kUpdateSpanShift = 4,
    // The table index uses bits 0 to 5: general, fading, animated, cut and a two-bit span count.
    // That gives 64 entries.
    kUpdateShapes = 64,
    // The general loop of an emitter with colliders, outside the table.
    kUpdateColliding = 128
};

// The loop taken for an index of the dispatch table.
constexpr unsigned updateShapeOf(size_t index)
{
    // Every general index collapses to the single general loop, which reads the other properties
    // at run time. The span count means something only with cuts, so it is masked off for indices
    // without the cut bit.
    const auto shape = unsigned(index);
    if ((shape & kUpdateGeneral) != 0)
        return kUpdateGeneral;
    return (shape & kUpdateCut) != 0 ? shape : shape & ((1u << kUpdateSpanShift) - 1);
}

} // namespace

// Emitters with colliders always take the colliding general loop. Otherwise the properties are
// packed into a table index. Example: a 2D layer with a fading gradient, 4 frames and two cut
// curves gives 2 | 4 | 8 | 2 << 4 = 46, which runs UpdateLayer<46>.
void CBlazeParticleEmitter::UpdateParticles(CRuntimeLayer& runtime, float t, float dt)
{
    if (runtime.particles.Count() == 0)
        return;
    if (m_colliding) {
        UpdateLayer<kUpdateGeneral | kUpdateColliding>(runtime, t, dt);
        return;
    }
    const CBlazeParticleLayer& layer = *runtime.layer;
    const sLifePlan& plan = layer.m_lifePlan;
    const CBlazeParticleShape* shape = layer.m_pShape;
    const bool randomColor = layer.m_gradient.IsRandomPick();
    // With every base zero and bounded curves, orbit and attraction are zero
    // for every particle.
    const bool orbitWork = runtime.orbits || !plan.orbitBounded;
    const bool general = m_is3D || layer.m_immortal || randomColor || !layer.m_meshes.empty() ||
                         orbitWork || !layer.m_subEmitters.empty();
    unsigned update = general ? unsigned(kUpdateGeneral) : 0u;
    // A gradient of one colour gave it at birth.
    if (!randomColor && !layer.m_gradient.IsConstant())
        update |= kUpdateFading;
    // A single frame needs no stepping, so at least two frames are needed to count as animated.
    if (shape != nullptr && shape->m_frames.size() >= 2)
        update |= kUpdateAnimated;
    if (!plan.cuts.empty())
        update |= kUpdateCut;
    if (!general && !plan.cuts.empty() && plan.cutCount >= 1 && plan.cutCount <= 3)
        update |= unsigned(plan.cutCount) << kUpdateSpanShift;
    using tUpdate = void (CBlazeParticleEmitter::*)(CRuntimeLayer&, float, float);
    // The lambda is called at once over the indices 0 to 63 and builds, at compile time, one
    // member pointer per index through updateShapeOf.
    static constexpr auto kUpdates = []<size_t... I>(std::index_sequence<I...>)
    {
        return std::array<tUpdate, sizeof...(I)>{
            &CBlazeParticleEmitter::UpdateLayer<updateShapeOf(I)>...};
    }
    (std::make_index_sequence<kUpdateShapes>{});
    (this->*kUpdates[update])(runtime, t, dt);
}

// The template argument fixes which properties are known at compile time. The general instances
// (1, and 129 with colliders) work them out at run time instead.
template <unsigned Shape>
void CBlazeParticleEmitter::UpdateLayer(CRuntimeLayer& runtime, float t, float dt)
{
    constexpr bool general = (Shape & kUpdateGeneral) != 0;
    constexpr bool colliding = (Shape & kUpdateColliding) != 0;
    // Only 1 to 3 choose an unrolled case below. The colliding instance gives 8 here, which, like
    // 0, falls through to the loop over cutCount.
    constexpr int spanCount = int(Shape >> kUpdateSpanShift);
    CParticleStore& store = runtime.particles;
    const CBlazeParticleLayer& layer = *runtime.layer;
    const CBlazeKeyList* l = layer.m_lists;
    const float T = kTimeScale * t;
    const float Td = kTimeScale * dt;
    const CBlazeParticleShape* shape = layer.m_pShape;
    // The general loop asks what the others know.
    const bool fading = general ? !layer.m_gradient.IsRandomPick() && !layer.m_gradient.IsConstant()
                                : (Shape & kUpdateFading) != 0;
    const bool animated =
        general ? shape != nullptr && shape->m_frames.size() >= 2 : (Shape & kUpdateAnimated) != 0;
    const bool cut = general ? !layer.m_lifePlan.cuts.empty() : (Shape & kUpdateCut) != 0;

    // Copies the compiler may keep in registers: the particles' stores could
    // otherwise touch them, as far as it knows. Outside the general loop the
    // rare cases are known not to happen.
    const bool randomColor = general && layer.m_gradient.IsRandomPick();
    // Orbiting turns the particle with its orbit, except under orientation type 1.
    const bool orbiting = layer.m_OrientationType != 1;
    const bool uniformSize = layer.m_uniformSize;
    const bool immortal = general && layer.m_immortal;
    const bool is3D = general && m_is3D;
    const bool hasMeshes = general && !layer.m_meshes.empty();
    // Only a layer with sub-emitters gives its particles children.
    const bool hasChildren = general && !layer.m_subEmitters.empty();
    // Set lanes in the mask keep the noise for x, y and, in 3D, z; zero lanes clear it. In 2D, z
    // moves with no noise.
    const Kit::tNoiseLanes velocity = {m_velocity[0], m_velocity[1], m_velocity[2], 0.0f};
    // The lanes the motion noise moves.
    const Kit::tNoiseIntLanes noiseLanes = {-1, -1, is3D ? -1 : 0, 0};
    // The life curves: those that vary are evaluated per particle, the others
    // keep their one value.
    const sLifePlan& plan = layer.m_lifePlan;
    float life[kLifeCurveCount];
    // The constant curves keep the plan's values, and each particle overwrites only the varying
    // ones.
    std::memcpy(life, plan.value, sizeof life);
    const int varyingCount = plan.varyingCount;
    const int* varying = plan.varying;
    const int cutCount = plan.cutCount;
    // Curves with key times out of order are evaluated in full.
    const bool unordered = varyingCount > cutCount;
    const float* cuts = cut ? plan.cuts.data() : nullptr;
    const int16_t* stepPlaces = cut ? plan.stepPlaces.data() : nullptr;
    const sKeySpan* spans = plan.spans.data();
    const sColorSpan* colorSpans = plan.colorSpans.empty() ? nullptr : plan.colorSpans.data();
    const bool orbitWork = general && (runtime.orbits || !plan.orbitBounded);
    // Newest first; a freed particle leaves a hole the walk skips. Freeing
    // moves no particle, so the arrays stay where they are.
    sParticle* const drawn = &store.At(0);
    sParticleMotion* const motions = &store.Motion(0);
    // The walk meets most records for the first time this frame, and a
    // layer's few particles are too few for the processor to see the
    // stream: their cache lines are asked for a few slots ahead, so that
    // their misses overlap.
    constexpr int kAhead = 4;
    const auto fetch = [drawn, motions](int slot) {
        const char* d = reinterpret_cast<const char*>(drawn + slot);
        const char* m = reinterpret_cast<const char*>(motions + slot);
        __builtin_prefetch(d);
        __builtin_prefetch(d + 64);
        __builtin_prefetch(m);
        __builtin_prefetch(m + 64);
    };
    // Fetches the newest kAhead records ahead of the walk; inside the loop, each step then fetches
    // the record kAhead slots further on.
    for (int slot = store.End() - 1; slot >= store.First() && slot >= store.End() - kAhead; --slot)
        fetch(slot);
    // The particle's place in this update's walk, told to the colliders.
    [[maybe_unused]] int walked = 0;
    for (int slot = store.End() - 1; slot >= store.First(); --slot) {
        if (slot - kAhead >= store.First())
            fetch(slot - kAhead);
        sParticle* p = drawn + slot;
        if (p->freed)
            continue;
        sParticleMotion* m = motions + slot;
        const float age = T - m->birthTick;
        const float lifeFraction = m->life > 0.0f ? age / m->life : 1.0f;
        // Immortal layers use f = 0 for their curves but keep lifeFraction for colour. A life of 0
        // or less gives 1, so the particle dies on its first update.
        const float f = immortal ? 0.0f : lifeFraction;
        // On the first update past its life, a particle adds its death-time children and is marked
        // dead, but it is still stepped this frame. After that, it stays until each child is past
        // 0.1 seconds since spawn and has no particles; then the slot is freed.
        if (f >= 1.0f) {
            if (p->alive) {
                if (hasChildren)
                    AddChildren(layer, *m, 1, t);
                p->alive = false;
            } else {
                bool working = false;
                for (int i = 0; hasChildren && i < m->childCount && !working; ++i)
                    working = t - m->children[i].spawnTime < 0.1f ||
                              m->children[i].emitter->HasParticles();
                if (!working) {
                    FreeParticle(runtime, slot);
                    continue;
                }
            }
        }
        // The place of f among the cuts: strictly between two, or -1 on a cut
        // itself (and for NaN), where the curves are evaluated in full. Most
        // fractions lie in a step of [0, 1) without a cut, which knows its
        // place (times a power of two, f's step is exact).
        int place = -1;
        if (cut) {
            // Places for most values of f come from a table of kPlaceSteps steps. The scan over
            // the cuts runs only when the step holds a cut. f landing exactly on a cut gives -1.
            const float scaled = f * float(sLifePlan::kPlaceSteps);
            if (scaled >= 0.0f && scaled < float(sLifePlan::kPlaceSteps))
                place = stepPlaces[int(scaled)];
            if (place < 0) {
                place = 0;
                while (cuts[place] < f)
                    ++place;
                if (!(f < cuts[place]))
                    place = -1;
            }
        }
        if (randomColor) {
            if (!p->colorPicked) {
                // A random-pick gradient is read once, at a random point, and the colour is kept
                // for the particle's whole life.
                p->color = layer.m_gradient.Evaluate(Kit::GetRandom().Unit());
                p->colorPicked = true;
            }
        } else if (fading) {
            // The colour uses lifeFraction, not f, so an immortal layer's gradient still moves.
            p->color = colorSpans != nullptr && place >= 0
                           ? colorSpans[place].At(lifeFraction)
                           : layer.m_gradient.Evaluate(lifeFraction);
        }
        // The children move from where the particle is before its step (and
        // after its colour's random pick, as the generator's order goes).
        if (hasChildren) {
            for (int i = 0; i < m->childCount; ++i)
                m->children[i].emitter->Move(t - m->children[i].spawnTime, dt, p->pos[0], p->pos[1],
                                             p->pos[2], true);
        }
        // The current values, used in this step only. The curves with rising
        // key times read the spans of f's place.
        int first = 0;
        if (place >= 0) {
            // The spans of a place are stored cutCount apiece, in the order of the varying curves;
            // the cases fill curves 2, 1 and 0.
            const sKeySpan* span = spans + place * cutCount;
            switch (spanCount != 0 ? spanCount : cutCount) {
            case 3:
                life[varying[2]] = span[2].At(f);
                [[fallthrough]];
            case 2:
                life[varying[1]] = span[1].At(f);
                [[fallthrough]];
            case 1:
                life[varying[0]] = span[0].At(f);
                [[fallthrough]];
            case 0:
                break;
            default:
                for (int k = 0; k < cutCount; ++k)
                    life[varying[k]] = span[k].At(f);
            }
            first = cutCount;
        }
        // Curves whose key times are out of order, and every curve when f sits on a cut, are
        // evaluated in full.
        if (place < 0 || unordered) {
            for (int k = first; k < varyingCount; ++k)
                life[varying[k]] = l[plan.varyingList[k]].Evaluate(f);
        }
        const float sizeLife = life[kLifeSize];
        const float heightLife = uniformSize ? sizeLife : life[kLifeHeight];
        const float scale = m->particleScale;
        const float speed = m->bVelocity * life[kLifeVelocity];
        p->width = m->bWidth * sizeLife * scale;
        p->height = m->bHeight * heightLife * scale;
        const float spin = m->bSpin * life[kLifeSpin];
        const float motion = m->bMotion * life[kLifeMotion];
        const float inheritance = m->bInheritance * life[kLifeInheritance];
        p->visibility = m->bVisibility * life[kLifeVisibility];
        // Converts the age in ticks back to seconds for the frame timing.
        p->frame = animated ? shape->GetFrameIndex(age / kTimeScale, m->startFrame) : 0;
        // Only particles with a mesh turn it.
        if (hasMeshes) {
            sParticleBirth& birth = store.Birth(slot);
            birth.meshAngle += birth.bMeshSpin * life[kLifeMeshSpin] * dt;
        }

        // In 3D the weight pulls z down; in 2D it adds to y.
        const float g = m->bWeight * life[kLifeWeight] * 25.0f;
        if (is3D)
            m->dir[2] -= g * Td;
        else
            m->dir[1] += g * Td;

        // The step of x, y and z side by side in lanes, each lane a float's
        // arithmetic; in 2D z moves without noise.
        using tLanes = Kit::tNoiseLanes;
        tLanes noise = {};
        // Particles moved through colliders go without noise.
        if (!colliding && motion != 0.0f) {
            const float amp = motion * 0.01f;
            // Each particle samples the noise over a window of Td·0.05 starting at its own phase.
            const float s0 = T * 0.05f + m->noisePhase;
            const float w = Td * 0.05f;
            // x, y and z read the noise 450 and 940 cells apart.
            const bool lanes =
                is3D ? Kit::NoiseLanes<3>(tLanes{s0, s0 + 450.0f, s0 + 940.0f, s0}, w, noise)
                     : Kit::NoiseLanes<2>(tLanes{s0, s0 + 450.0f, s0, s0}, w, noise);
            // When NoiseLanes cannot do the lanes, each axis is sampled on its own over the same
            // window.
            if (!lanes) {
                noise[0] = Kit::Noise(s0, s0 + w);
                noise[1] = Kit::Noise(s0 + 450.0f, s0 + 450.0f + w);
                if (is3D)
                    noise[2] = Kit::Noise(s0 + 940.0f, s0 + 940.0f + w);
            }
            // The noise amount is motion·0.01. The integer mask then clears the lanes that must
            // not move.
            noise = tLanes(Kit::tNoiseIntLanes(noise * amp) & noiseLanes);
        }
        const tLanes dir = {m->dir[0], m->dir[1], m->dir[2], 0.0f};
        if constexpr (colliding) {
            // The collider path gets a velocity per second and moves the particle itself.
            const tLanes v = scale * (dir * speed + velocity * inheritance);
            float perSecond[3] = {v[0], v[1], v[2]};
            MoveThroughColliders(t, dt, p->pos, perSecond, m->dir, p->width,
                                 store.Birth(slot).bCollider, walked++);
        } else {
            // The noise is added to dt on each axis, so motion noise stretches or shrinks each
            // axis's time step. With no noise, this is dt·scale·(dir·speed +
            // velocity·inheritance).
            const tLanes step = (noise + dt) * scale * (dir * speed + velocity * inheritance);
            p->pos[0] += step[0];
            p->pos[1] += step[1];
            p->pos[2] += step[2];
        }

        const float orbit = orbitWork ? m->bOrbit * life[kLifeOrbit] : 0.0f;
        const float attraction = orbitWork ? m->bAttraction * life[kLifeAttraction] : 0.0f;
        // Orbit turns the x, y offset from the birth centre by orbit·dt radians. Attraction then
        // scales the offset by 1 − attraction·dt; for example, attraction 2 with dt 0.1 gives 0.8.
        // z is left as is.
        if (orbit != 0.0f || attraction != 0.0f) {
            float dx = p->pos[0] - m->center[0];
            float dy = p->pos[1] - m->center[1];
            if (orbit != 0.0f) {
                const float a = orbit * dt;
                const float c = std::cos(a), s = std::sin(a);
                const float rx = c * dx - s * dy;
                const float ry = c * dy + s * dx;
                dx = rx;
                dy = ry;
                if (orbiting)
                    p->rotation += a;
            }
            if (attraction != 0.0f) {
                const float k = 1.0f - attraction * dt;
                dx *= k;
                dy *= k;
            }
            p->pos[0] = m->center[0] + dx;
            p->pos[1] = m->center[1] + dy;
        }
        p->rotation += spin * dt;
    }
}

void CBlazeParticleEmitter::SetOrientationMatrix(const float* m)
{
    // Takes the upper-left 3x3 of a matrix whose rows are four floats apart, and passes the same
    // matrix to every child.
    const float rotation[9] = {m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]};
    std::memcpy(m_orientationMatrix, rotation, sizeof rotation);
    for (CRuntimeLayer& layer : m_layers) {
        CParticleStore& store = layer.particles;
        store.VisitNewestFirst([&store, m](int slot) {
            const sParticleMotion& p = store.Motion(slot);
            for (int i = 0; i < p.childCount; ++i)
                p.children[i].emitter->SetOrientationMatrix(m);
        });
    }
}

bool CBlazeParticleEmitter::SetTransform(const float* m)
{
    static const float identity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    std::memcpy(m_transform, m, sizeof m_transform);
    // An exact byte compare, so a value such as -0.0 does not count as identity.
    m_transformIsIdentity = std::memcmp(m_transform, identity, sizeof identity) == 0;
    return m_transformIsIdentity;
}

void CBlazeParticleEmitter::SetVelocity(float x, float y, float z)
{
    m_velocity[0] = x;
    m_velocity[1] = y;
    m_velocity[2] = z;
}

void CBlazeParticleEmitter::GetVelocity(float* x, float* y, float* z)
{
    *x = m_velocity[0];
    *y = m_velocity[1];
    *z = m_velocity[2];
}

void CBlazeParticleEmitter::SetColor(float r, float g, float b, float a)
{
    m_color[0] = r;
    m_color[1] = g;
    m_color[2] = b;
    m_color[3] = a;
}

void CBlazeParticleEmitter::GetColor(float* r, float* g, float* b, float* a)
{
    *r = m_color[0];
    *g = m_color[1];
    *b = m_color[2];
    *a = m_color[3];
}

void CBlazeParticleEmitter::SetTint(float r, float g, float b, float a)
{
    m_tint[0] = r;
    m_tint[1] = g;
    m_tint[2] = b;
    m_tint[3] = a;
}

void CBlazeParticleEmitter::GetTint(float* r, float* g, float* b, float* a)
{
    *r = m_tint[0];
    *g = m_tint[1];
    *b = m_tint[2];
    *a = m_tint[3];
}

// Counts only this emitter's own layers. Dead particles kept for their children still count.
bool CBlazeParticleEmitter::HasParticles()
{
    for (const CRuntimeLayer& layer : m_layers) {
        if (layer.particles.Count() > 0)
            return true;
    }
    return false;
}

// Spent means every layer is empty and has burstDone set; EmitStep sets that flag only for burst
// layers.
bool CBlazeParticleEmitter::IsSpent()
{
    for (const CRuntimeLayer& layer : m_layers) {
        if (layer.particles.Count() > 0 || !layer.burstDone)
            return false;
    }
    return true;
}

// Adds the particles of every child emitter, and of their children in turn.
int CBlazeParticleEmitter::GetNumParticles()
{
    int total = 0;
    for (const CRuntimeLayer& layer : m_layers) {
        total += layer.particles.Count();
        // Only the particles of a layer with sub-emitters carry children.
        if (layer.layer->m_subEmitters.empty())
            continue;
        const CParticleStore& store = layer.particles;
        store.VisitNewestFirst([&store, &total](int slot) {
            const sParticleMotion& p = store.Motion(slot);
            for (int i = 0; i < p.childCount; ++i)
                total += p.children[i].emitter->GetNumParticles();
        });
    }
    return total;
}

void CBlazeParticleEmitter::SetOffset(float x, float y, float z)
{
    m_offset[0] = x;
    m_offset[1] = y;
    m_offset[2] = z;
}

void CBlazeParticleEmitter::GetOffset(float* x, float* y, float* z)
{
    *x = m_offset[0];
    *y = m_offset[1];
    *z = m_offset[2];
}

// A prototype with an immortal layer keeps its particles alive with no end.
bool CBlazeParticleEmitter::IsInfinite()
{
    return m_prototype.HasImmortalLayer();
}

} // namespace BlazeParticles
