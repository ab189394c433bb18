/*
 * Reads an effect's prototype tree from an archive and refuses malformed records by throwing
 * CBlazeException. A prototype's Read reads its emitter lists and then its layers, and each
 * layer's Read builds its sub-emitter prototypes by calling Read on them one level deeper. Older
 * file versions lack some lists, so copies or constants are put in their place. Each layer's Read
 * ends in PlanLife, which works out once which life curves are constant, where the varying ones
 * change span, and a table from life fraction to place, so the update does not have to search per
 * particle.
 */
#include "particles/EmitterPrototype.h"

#include "particles/BlazeFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace BlazeParticles
{

namespace
{

// Lower bounds of the records, so that a count can be checked against the
// bytes left before anything is made for it: a key list takes at least 36
// bytes, an emitter record at least 19 lists, a layer record at least 38.
constexpr size_t kMinKeyListBytes = 36;
// 19 lists of 36 bytes is 684 bytes, so a count of 1000 sub-emitters needs at least 684000 bytes
// left before any is made.
constexpr size_t kMinEmitterBytes = 19 * kMinKeyListBytes;
// 38 lists of 36 bytes is 1368 bytes.
constexpr size_t kMinLayerBytes = 38 * kMinKeyListBytes;
constexpr size_t kMeshReferenceBytes = 16;

// The value is passed as long long so that int arguments match %lld; snprintf cuts text longer
// than the 200-byte buffer.
[[noreturn]] void refuse(const char* format, long long value)
{
    char text[200];
    std::snprintf(text, sizeof text, format, value);
    throw CBlazeException(text);
}

// Both ends are inclusive; the enums follow file order, so a range of them is a run of records.
void readLists(Kit::CArchive& archive, CBlazeKeyList* lists, int first, int last)
{
    for (int i = first; i <= last; ++i)
        lists[i].Read(archive);
}

} // namespace

void CBlazeParticleLayer::Read(Kit::CArchive& archive, uint32_t version, int depth)
{
    CBlazeFile* file = m_pOwner->m_pFile;
    // A non-zero dword says a shape id follows; without one m_pShape stays null and m_shapeId
    // stays -1.
    if (archive.ReadDword() != 0) {
        m_shapeId = archive.ReadInt();
        m_pShape = file->FindShape(m_shapeId);
    }
    m_name = archive.ReadString();
    m_additive = archive.ReadDword() != 0;
    m_rotationMode = archive.ReadInt();
    m_angle = archive.ReadInt();
    m_flipU = archive.ReadDword() != 0;
    m_flipV = archive.ReadDword() != 0;
    const uint32_t flags = archive.ReadDword();
    m_burst = (flags & 0x01) != 0;
    m_immortal = (flags & 0x02) != 0;
    m_randomSpinSign = (flags & 0x04) != 0;
    m_randomOrbitSign = (flags & 0x10) != 0;
    // The bit is inverted: sizes are uniform unless 0x20 is set.
    m_uniformSize = (flags & 0x20) == 0;
    m_gradient.Read(archive);

    readLists(archive, m_lists, kLyLife, kLySpinLife);
    // Files before 0x26000 have no height lists, so height takes size's lists and starts out equal
    // to it.
    if (version >= 0x26000) {
        readLists(archive, m_lists, kLyHeight, kLyHeightLife);
    } else {
        m_lists[kLyHeight] = m_lists[kLySize];
        m_lists[kLyHeightVar] = m_lists[kLySizeVar];
        m_lists[kLyHeightLife] = m_lists[kLySizeLife];
    }
    readLists(archive, m_lists, kLyWeight, kLyVisibilityLife);
    // Files before 0x27000 have no visibility variation; a constant zero list stands in for it.
    if (version >= 0x27000)
        m_lists[kLyVisibilityVar].Read(archive);
    else
        m_lists[kLyVisibilityVar] = CBlazeKeyList(0.0f);
    m_followEmitter = archive.ReadFloat();
    m_newestFirst = archive.ReadDword() != 0;
    readLists(archive, m_lists, kLyCollider, kLyColliderLife);

    const uint32_t subCount = archive.ReadCount(kMinEmitterBytes, "sub-emitters");
    // Refusal depends on the count, so a layer may sit at any depth as long as it carries no
    // sub-emitter.
    if (subCount > 0 && depth + 1 > kMaxSubEmitterDepth)
        refuse("Sub-emitters nested deeper than %lld levels", kMaxSubEmitterDepth);
    for (uint32_t i = 0; i < subCount; ++i) {
        // The parent layer pointer is what IsTop3D climbs to find the file-level prototype.
        auto sub = std::make_unique<CBlazeParticleEmitterPrototype>(file, this);
        sub->Read(archive, version, depth + 1);
        m_subEmitters.push_back(std::move(sub));
    }
    m_OrientationType = archive.ReadInt();
    for (float& angle : m_localAngles)
        angle = archive.ReadFloat();
    readLists(archive, m_lists, kLyLowerElevation, kLySpinVar);

    const uint32_t meshCount = archive.ReadCount(kMeshReferenceBytes, "mesh references");
    // The sum is kept in 64 bits so the check itself cannot overflow: three weights of 2^30 make
    // 3221225472, which is above INT32_MAX and refused.
    int64_t totalWeight = 0;
    m_meshes.resize(meshCount);
    for (sMeshReference& reference : m_meshes) {
        reference.mesh = file->FindMesh(archive.ReadInt());
        reference.weight = archive.ReadInt();
        reference.scale = archive.ReadFloat();
        reference.randomAxis = archive.ReadDword() != 0;
        if (reference.weight < 0)
            refuse("Mesh reference with a negative weight %lld", reference.weight);
        totalWeight += reference.weight;
        if (totalWeight > INT32_MAX)
            refuse("Mesh reference weights add up beyond %lld", INT32_MAX);
    }
    m_meshTotalWeight = int(totalWeight);
    m_sourceAlpha = archive.ReadDword() != 0;
    m_burstCount = archive.ReadInt();
    if (m_burstCount < 0 || m_burstCount > kMaxBurstCount)
        refuse("Burst count %lld outside 0 .. 10000", m_burstCount);
    readLists(archive, m_lists, kLyMeshSpin, kLyMeshSpinLife);
    m_hotSpotX = archive.ReadFloat();
    m_hotSpotY = archive.ReadFloat();
    // Runs last, once every list and the gradient have been read.
    PlanLife();
}

void CBlazeParticleLayer::PlanLife()
{
    static constexpr int kListOf[kLifeCurveCount] = {
        kLySizeLife,       kLyHeightLife,   kLyWeightLife,    kLyVelocityLife,
        kLySpinLife,       kLyMeshSpinLife, kLyMotionLife,    kLyInheritanceLife,
        kLyVisibilityLife, kLyOrbitLife,    kLyAttractionLife};
    // Cleared first so that another call does not add cuts and spans to old ones.
    m_lifePlan = {};
    sLifePlan& plan = m_lifePlan;
    plan.orbitBounded = true;
    for (const int list : {kLyOrbitLife, kLyAttractionLife}) {
        for (const sKey& key : m_lists[list].GetKeys()) {
            // The negated form also catches NaN, since any comparison with NaN is false.
            if (!(std::fabs(key.time) <= 1.0e30f && std::fabs(key.value) <= 1.0e30f))
                plan.orbitBounded = false;
        }
    }
    int unordered[kLifeCurveCount];
    int unorderedCount = 0;
    for (int curve = 0; curve < kLifeCurveCount; ++curve) {
        const CBlazeKeyList& list = m_lists[kListOf[curve]];
        // A uniform size reads the size curve for the height too.
        if (curve == kLifeHeight && m_uniformSize)
            continue;
        // A constant curve is evaluated once; the update reads plan.value for it.
        if (list.IsConstant()) {
            plan.value[curve] = list.Evaluate(0.0f);
        } else if (list.IsOrdered()) {
            // Only curves with rising key times add cuts; unordered ones are held back and
            // appended after them, so the first cutCount entries of varying are always the cut
            // ones.
            plan.varying[plan.varyingCount++] = curve;
            for (const sKey& key : list.GetKeys())
                plan.cuts.push_back(key.time);
        } else {
            unordered[unorderedCount++] = curve;
        }
    }
    // Fixed before the unordered curves are appended, so it counts the ordered ones only.
    plan.cutCount = plan.varyingCount;
    // The colour follows the life fraction, which is the curves' f except in
    // immortal layers.
    const bool cutColor = !m_gradient.IsRandomPick() && !m_gradient.IsConstant() &&
                          m_gradient.IsPlain() && !m_immortal;
    if (cutColor) {
        for (const sColorKey& key : m_gradient.GetKeys())
            plan.cuts.push_back(key.time);
    }
    for (int i = 0; i < unorderedCount; ++i)
        plan.varying[plan.varyingCount++] = unordered[i];
    for (int i = 0; i < plan.varyingCount; ++i)
        plan.varyingList[i] = kListOf[plan.varying[i]];
    std::sort(plan.cuts.begin(), plan.cuts.end());
    // Shared key times give one cut: size keys at 0, 0.5, 1 and velocity keys at 0, 1 give cuts 0,
    // 0.5, 1 and so four places.
    plan.cuts.erase(std::unique(plan.cuts.begin(), plan.cuts.end()), plan.cuts.end());
    // Without cuts, spans, colorSpans and stepPlaces stay empty and no infinity is appended.
    if (plan.cuts.empty())
        return;
    // The place runs to cuts.size() inclusive, one more place than cuts; spans are laid out place
    // by place, cutCount per place.
    for (size_t place = 0; place <= plan.cuts.size(); ++place) {
        for (int i = 0; i < plan.cutCount; ++i)
            plan.spans.push_back(m_lists[plan.varyingList[i]].GetSpan(plan.cuts, place));
        if (cutColor)
            plan.colorSpans.push_back(m_gradient.GetSpan(plan.cuts, place));
    }
    // A step without a cut lies in one place: that of its start, above the
    // cuts below it.
    plan.stepPlaces.assign(sLifePlan::kPlaceSteps, -1);
    // With cuts 0, 0.5, 1, step 0 holds cut 0 and gets -1; step 1 starts past it, below is 1 and
    // 0.5 is not inside, so place 1; step 128 holds 0.5 and gets -1; step 129 gets place 2.
    size_t below = 0;
    for (int i = 0; i < sLifePlan::kPlaceSteps; ++i) {
        const float start = float(i) / float(sLifePlan::kPlaceSteps);
        const float end = float(i + 1) / float(sLifePlan::kPlaceSteps);
        while (below < plan.cuts.size() && plan.cuts[below] < start)
            ++below;
        const bool clear = below == plan.cuts.size() || !(plan.cuts[below] < end);
        // Places beyond the int16_t range stay -1 and go to the search.
        if (clear && below <= size_t(INT16_MAX))
            plan.stepPlaces[size_t(i)] = int16_t(below);
    }
    // Appended after the spans are built, so the sentinel adds no place.
    plan.cuts.push_back(std::numeric_limits<float>::infinity());
}

CBlazeParticleEmitterPrototype::CBlazeParticleEmitterPrototype(CBlazeFile* file,
                                                               CBlazeParticleLayer* parentLayer)
    : m_pParentLayer(parentLayer), m_pFile(file)
{
}

void CBlazeParticleEmitterPrototype::Read(Kit::CArchive& archive, uint32_t version, int depth)
{
    readLists(archive, m_lists, kEmLifeScale, kEmShapeWidth);
    // Files before 0x25000 have a single shape width list; it is scaled by 2 and then serves as
    // the height too.
    if (version >= 0x25000) {
        m_lists[kEmShapeHeight].Read(archive);
    } else {
        m_lists[kEmShapeWidth].Scale(2.0f);
        m_lists[kEmShapeHeight] = m_lists[kEmShapeWidth];
    }
    readLists(archive, m_lists, kEmColorShare, kEmInheritanceScale);
    m_velocity[0] = archive.ReadFloat();
    m_velocity[1] = archive.ReadFloat();
    // The file stores two velocity components; z starts at zero.
    m_velocity[2] = 0.0f;
    m_lists[kEmColliderScale].Read(archive);

    const uint32_t layerCount = archive.ReadCount(kMinLayerBytes, "layers");
    for (uint32_t i = 0; i < layerCount; ++i) {
        auto layer = std::make_unique<CBlazeParticleLayer>(this);
        layer->Read(archive, version, depth);
        m_layers.push_back(std::move(layer));
    }
    m_name = archive.ReadString();
    for (float& channel : m_color)
        channel = archive.ReadFloat();
    m_regularPoints = archive.ReadDword() != 0;
    m_points = archive.ReadInt();
    // Files without a rows count take the points count.
    m_rows = version >= 0x25000 ? archive.ReadInt() : m_points;
    m_twoWayA = archive.ReadDword() != 0;
    m_twoWayB = archive.ReadDword() != 0;
    m_shape = archive.ReadInt();
    // Only the lowest bit of the dword is looked at.
    m_3D = (archive.ReadDword() & 1) != 0;
    readLists(archive, m_lists, kEmOrbitScale, kEmMeshSpinScale);
    m_subEmitterSpawnTime = archive.ReadInt();
    m_storedValue = archive.ReadFloat();

    // The simulation divides by the points and rows counts and knows five
    // shapes only.
    if (m_shape < kShapePoint || m_shape > kShapeRectangle)
        refuse("Emission shape %lld outside 0 .. 4", m_shape);
    if (m_points < 1)
        refuse("Emitter with %lld points", m_points);
    if (m_rows < 1)
        refuse("Emitter with %lld rows", m_rows);
    // The direction is asked every time, as the emitter's angle is added to it.
    m_varyingLists.clear();
    for (int i = 0; i < kEmitterListCount; ++i) {
        if (i == kEmDirection || !m_lists[i].IsConstant())
            m_varyingLists.push_back(i);
    }
}

bool CBlazeParticleEmitterPrototype::IsTop3D() const
{
    const CBlazeParticleEmitterPrototype* top = this;
    // Walks up through each parent layer's owner until it reaches a prototype that no layer
    // carries.
    while (top->m_pParentLayer != nullptr)
        top = top->m_pParentLayer->m_pOwner;
    return top->m_3D;
}

void CBlazeParticleEmitterPrototype::SetVelocity(float x, float y, float z)
{
    m_velocity[0] = x;
    m_velocity[1] = y;
    m_velocity[2] = z;
}

void CBlazeParticleEmitterPrototype::GetVelocity(float* x, float* y, float* z)
{
    *x = m_velocity[0];
    *y = m_velocity[1];
    *z = m_velocity[2];
}

void CBlazeParticleEmitterPrototype::SetColor(float r, float g, float b, float a)
{
    m_color[0] = r;
    m_color[1] = g;
    m_color[2] = b;
    m_color[3] = a;
}

void CBlazeParticleEmitterPrototype::GetColor(float* r, float* g, float* b, float* a)
{
    *r = m_color[0];
    *g = m_color[1];
    *b = m_color[2];
    *a = m_color[3];
}

bool CBlazeParticleEmitterPrototype::HasImmortalLayer() const
{
    for (const auto& layer : m_layers) {
        if (layer->m_immortal)
            return true;
    }
    return false;
}

} // namespace BlazeParticles
