/*
 * Reads and writes the mesh section of an effect file and turns it into device resources.
 * CBlazeAse::Read takes the records in a fixed order: bitmaps, then materials, then geometry
 * objects, then mesh entries. The order matters because each later record names earlier ones by
 * id, and the lookups search only what is already read; any id that finds nothing throws. Write
 * emits the same layout. After reading, CreateVertexBuffers and CreateBitmaps build device buffers
 * and bitmaps, and both skip work already done, so repeated calls create nothing new.
 */
#include "particles/EffectMeshes.h"

#include "blazeparticles/BlazeExceptions.h"
#include "particles/BitmapIO.h"

#include <cstdio>
#include <cstring>

namespace BlazeParticles
{

namespace
{

// Formats one number into a fixed 200-byte message and throws it as a CBlazeException. snprintf
// cuts off longer text. Every read check ends here, so callers need no path after the call.
[[noreturn]] void refuse(const char* format, long long value)
{
    char text[200];
    std::snprintf(text, sizeof text, format, value);
    throw CBlazeException(text);
}

// Replaces whatever map the slot held. It reads five raw values, then a bitmap id that must name a
// bitmap already read; this is why CBlazeAse::Read takes the bitmaps before the materials.
void readMap(Kit::CArchive& archive, CBlazeAse& owner, std::unique_ptr<sAseMap>& map)
{
    map = std::make_unique<sAseMap>();
    for (int32_t& value : map->values)
        value = archive.ReadInt();
    const int bitmapId = archive.ReadInt();
    map->m_pBitmap = owner.FindBitmap(bitmapId);
    if (map->m_pBitmap == nullptr)
        refuse("Mesh map names the unknown bitmap %lld", bitmapId);
}

// Writes the bitmap's id, not a pointer. A map from readMap always carries a bitmap, because an
// unresolved id throws there.
void writeMap(Kit::CArchiveWriter& archive, const sAseMap& map)
{
    for (int32_t value : map.values)
        archive.WriteDword(uint32_t(value));
    archive.WriteDword(uint32_t(map.m_pBitmap->id));
}

} // namespace

// Reads one geometry object: its id, its name, a 12-float transform, vertices, faces and texture
// channels. Each face index is checked against the vertex count, and each channel index against
// that channel's coordinate count, so later code can index these arrays directly. A material id of
// 0 means none; any other id must resolve in owner, so materials must already be read.
void CGeomObject::Read(Kit::CArchive& archive, CBlazeAse& owner)
{
    m_id = archive.ReadInt();
    m_name = archive.ReadString();
    for (float& value : m_transform)
        value = archive.ReadFloat();
    const uint32_t vertexCount = archive.ReadCount(12, "mesh vertices");
    // The vertices are stored flat, x, y, z: vertex i fills entries 3i to 3i+2.
    m_vertices.resize(size_t(vertexCount) * 3);
    for (float& value : m_vertices)
        value = archive.ReadFloat();
    const uint32_t faceCount = archive.ReadCount(12, "mesh faces");
    m_faces.resize(size_t(faceCount) * 3);
    for (uint32_t& index : m_faces) {
        index = archive.ReadDword();
        // Example: with 4 vertices, indices 0 to 3 pass and index 4 is refused.
        if (index >= vertexCount)
            refuse("Mesh face names vertex %lld beyond the vertices", index);
    }
    const uint32_t channelCount = archive.ReadCount(8, "mesh channels");
    // The limit is checked before the resize, so a count over the limit allocates nothing.
    if (channelCount > CBlazeAse::kMaxChannels)
        refuse("Mesh with %lld texture channels (at most 128)", channelCount);
    m_channels.resize(channelCount);
    for (sAseChannel& channel : m_channels) {
        const uint32_t coordinateCount = archive.ReadCount(8, "mesh texture coordinates");
        channel.coordinates.resize(size_t(coordinateCount) * 2);
        for (float& value : channel.coordinates)
            value = archive.ReadFloat();
        const uint32_t channelFaces = archive.ReadCount(12, "mesh channel faces");
        // A channel's faces index its own coordinates, corner for corner with the object's faces.
        // CBlazeAse::Read later requires the first channel to cover every face corner.
        channel.faces.resize(size_t(channelFaces) * 3);
        for (uint32_t& index : channel.faces) {
            index = archive.ReadDword();
            if (index >= coordinateCount)
                refuse("Mesh channel names coordinate %lld beyond its coordinates", index);
        }
    }
    m_materialId = archive.ReadInt();
    // Zero leaves m_pMaterial null, and Write turns a null material back into 0.
    if (m_materialId != 0) {
        m_pMaterial = owner.FindMaterial(m_materialId);
        if (m_pMaterial == nullptr)
            refuse("Mesh object names the unknown material %lld", m_materialId);
    }
}

// Mirrors Read field for field. Each count is recovered by dividing a flat array by its stride: 3
// for vertices and faces, 2 for coordinates.
void CGeomObject::Write(Kit::CArchiveWriter& archive) const
{
    archive.WriteDword(uint32_t(m_id));
    archive.WriteString(m_name);
    for (float value : m_transform)
        archive.WriteFloat(value);
    archive.WriteDword(uint32_t(m_vertices.size() / 3));
    for (float value : m_vertices)
        archive.WriteFloat(value);
    archive.WriteDword(uint32_t(m_faces.size() / 3));
    for (uint32_t index : m_faces)
        archive.WriteDword(index);
    archive.WriteDword(uint32_t(m_channels.size()));
    for (const sAseChannel& channel : m_channels) {
        archive.WriteDword(uint32_t(channel.coordinates.size() / 2));
        for (float value : channel.coordinates)
            archive.WriteFloat(value);
        archive.WriteDword(uint32_t(channel.faces.size() / 3));
        for (uint32_t index : channel.faces)
            archive.WriteDword(index);
    }
    archive.WriteDword(uint32_t(m_pMaterial != nullptr ? m_pMaterial->id : 0));
}

// Builds an unindexed triangle list. Each face corner becomes its own 24-byte vertex holding the
// position, opaque white and the first channel's u, v, so shared vertices are repeated. Example: 2
// faces give 6 vertices and 144 bytes. The early return lets several mesh entries share one
// object. The first channel must cover every face corner; CBlazeAse::Read checks this only for
// objects named by a mesh entry.
void CGeomObject::CreateVertexBuffer(BlazeGraphics::IDevice& device)
{
    if (m_vertexBuffer != nullptr)
        return;
    const size_t faceCount = m_faces.size() / 3;
    const int vertexCount = int(faceCount * 3);
    int result = device.CreateVertexBuffer2(m_vertexBuffer, vertexCount, 24,
                                            BlazeGraphics::kFormatXyzColorUv, 0);
    // A negative result or a null buffer both count as failure.
    if (result < 0 || m_vertexBuffer == nullptr)
        throw BlazeGraphics::CBlazeGraphicsException("Unable to create mesh vertex buffer", result);
    struct sVertex {
        float x, y, z;
        uint32_t color;
        float u, v;
    };
    static_assert(sizeof(sVertex) == 24);
    std::vector<sVertex> vertices(static_cast<size_t>(vertexCount));
    const sAseChannel& channel = m_channels.front();
    for (size_t corner = 0; corner < vertices.size(); ++corner) {
        // One corner index reads both the vertex index and the coordinate index, which pairs
        // position and u, v for each corner.
        const uint32_t vertex = m_faces[corner];
        const uint32_t coordinate = channel.faces[corner];
        vertices[corner] = {m_vertices[vertex * 3],
                            m_vertices[vertex * 3 + 1],
                            m_vertices[vertex * 3 + 2],
                            0xFFFFFFFFu,
                            channel.coordinates[coordinate * 2],
                            channel.coordinates[coordinate * 2 + 1]};
    }
    result = m_vertexBuffer->SetData(vertices.data(), 0, int(vertices.size() * sizeof(sVertex)), 1);
    if (result < 0)
        throw BlazeGraphics::CBlazeGraphicsException("Can't copy buffer data to mesh vertex buffer",
                                                     result);
}

// The version argument is not used. The loops for materials, objects and meshes find earlier
// records by id, so this order of sections is required.
void CBlazeAse::Read(Kit::CArchive& archive, uint32_t)
{
    const uint32_t bitmapCount = archive.ReadCount(9, "mesh bitmaps");
    for (uint32_t i = 0; i < bitmapCount; ++i) {
        auto bitmap = std::make_unique<sAseBitmap>();
        bitmap->id = archive.ReadInt();
        bitmap->name = archive.ReadString();
        // The bitmap bytes stay encoded here; CreateBitmaps decodes them later.
        const uint32_t bytes = archive.ReadCount(1, "mesh bitmap bytes");
        archive.ReadBytes(bitmap->bytes, bytes);
        m_bitmaps.push_back(std::move(bitmap));
    }
    const uint32_t materialCount = archive.ReadCount(64, "mesh materials");
    for (uint32_t i = 0; i < materialCount; ++i) {
        auto material = std::make_unique<sAseMaterial>();
        material->id = archive.ReadInt();
        for (int32_t& value : material->values)
            value = archive.ReadInt();
        for (auto& map : material->maps) {
            // Each of the two map slots has a presence word: any nonzero value reads a map, and
            // zero leaves the slot null.
            if (archive.ReadDword() != 0)
                readMap(archive, *this, map);
        }
        m_materials.push_back(std::move(material));
    }
    const uint32_t objectCount = archive.ReadCount(73, "mesh objects");
    for (uint32_t i = 0; i < objectCount; ++i) {
        // Any type other than 1 throws before its body is read.
        const uint32_t type = archive.ReadDword();
        if (type != 1)
            refuse("Mesh object of the unknown type %lld", type);
        auto object = std::make_unique<CGeomObject>();
        object->Read(archive, *this);
        m_objects.push_back(std::move(object));
    }
    const uint32_t meshCount = archive.ReadCount(20, "meshes");
    m_meshes.resize(meshCount);
    for (sMeshEntry& mesh : m_meshes) {
        mesh.id = archive.ReadInt();
        const int objectId = archive.ReadInt();
        // Linear search; when ids repeat, the first match wins.
        for (const auto& object : m_objects) {
            if (object->m_id == objectId) {
                mesh.pObject = object.get();
                break;
            }
        }
        if (mesh.pObject == nullptr)
            refuse("Mesh names the unknown object %lld", objectId);
        // The vertex buffer reads every face corner through the first channel.
        const CGeomObject& geometry = *mesh.pObject;
        // Example: an object with 10 faces has 30 face indices, so its first channel needs at
        // least 30.
        if (geometry.m_channels.empty() ||
            geometry.m_channels.front().faces.size() < geometry.m_faces.size())
            refuse("Mesh object %lld has no texture channel for its faces", objectId);
        for (float& scale : mesh.scale)
            scale = archive.ReadFloat();
    }
}

// Presence words are written as exactly 1, while Read accepts any nonzero value.
void CBlazeAse::Write(Kit::CArchiveWriter& archive) const
{
    archive.WriteDword(uint32_t(m_bitmaps.size()));
    for (const auto& bitmap : m_bitmaps) {
        archive.WriteDword(uint32_t(bitmap->id));
        archive.WriteString(bitmap->name);
        archive.WriteDword(uint32_t(bitmap->bytes.size()));
        archive.Write(bitmap->bytes.data(), bitmap->bytes.size());
    }
    archive.WriteDword(uint32_t(m_materials.size()));
    for (const auto& material : m_materials) {
        archive.WriteDword(uint32_t(material->id));
        for (int32_t value : material->values)
            archive.WriteDword(uint32_t(value));
        for (const auto& map : material->maps) {
            archive.WriteDword(map != nullptr ? 1 : 0);
            if (map != nullptr)
                writeMap(archive, *map);
        }
    }
    archive.WriteDword(uint32_t(m_objects.size()));
    for (const auto& object : m_objects) {
        archive.WriteDword(1);
        object->Write(archive);
    }
    archive.WriteDword(uint32_t(m_meshes.size()));
    for (const sMeshEntry& mesh : m_meshes) {
        archive.WriteDword(uint32_t(mesh.id));
        // pObject is set for every entry that Read produces, since an unresolved object throws.
        archive.WriteDword(uint32_t(mesh.pObject->m_id));
        for (float scale : mesh.scale)
            archive.WriteFloat(scale);
    }
}

void CBlazeAse::CreateVertexBuffers(BlazeGraphics::IDevice& device)
{
    // An object listed by two meshes gets one buffer.
    for (const sMeshEntry& mesh : m_meshes) {
        // Entries from Read always have an object; this check covers entries built any other way.
        if (mesh.pObject != nullptr)
            mesh.pObject->CreateVertexBuffer(device);
    }
}

// The decoded pixels are kept in the sAseBitmap after the device bitmap is made. decoded is set
// only after success, so after a throw the bitmaps before the failed one stay done, and the failed
// one is tried again on the next call.
void CBlazeAse::CreateBitmaps(BlazeGraphics::IDevice& device)
{
    for (const auto& bitmap : m_bitmaps) {
        if (bitmap->decoded)
            continue;
        CBitmapIO image;
        if (!image.Load(bitmap->bytes.data(), bitmap->bytes.size(), 255))
            throw BlazeGraphics::CBlazeGraphicsException("Can't create mesh bitmap", -1);
        bitmap->pixels = image.TakePixels();
        const int result = device.CreateBitmap(bitmap->bitmap, bitmap->pixels.data(),
                                               image.GetWidth(), image.GetHeight(), 0);
        if (result < 0)
            throw BlazeGraphics::CBlazeGraphicsException("Can't create mesh bitmap", result);
        bitmap->decoded = true;
    }
}

// Returns a pointer into m_meshes; it stays valid while that vector is not resized.
const sMeshEntry* CBlazeAse::FindMesh(int id) const
{
    for (const sMeshEntry& mesh : m_meshes) {
        if (mesh.id == id)
            return &mesh;
    }
    return nullptr;
}

// Returns the first match, or nullptr when none matches; the readers turn nullptr into an
// exception.
sAseMaterial* CBlazeAse::FindMaterial(int id)
{
    for (const auto& material : m_materials) {
        if (material->id == id)
            return material.get();
    }
    return nullptr;
}

sAseBitmap* CBlazeAse::FindBitmap(int id)
{
    for (const auto& bitmap : m_bitmaps) {
        if (bitmap->id == id)
            return bitmap.get();
    }
    return nullptr;
}

} // namespace BlazeParticles
