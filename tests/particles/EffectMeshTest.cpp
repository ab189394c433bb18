// The mesh section of effect files: reading, references, vertex buffers.
#include "particles/EffectMeshes.h"
#include "particles/ParticleTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace BlazeParticles;

namespace
{

// Two triangles over four vertices, one texture channel, one material with
// both maps on one bitmap, listed by one mesh.
CBlazeAse quadScene()
{
    CBlazeAse scene;
    auto bitmap = std::make_unique<sAseBitmap>();
    bitmap->id = 3;
    bitmap->name = "skin";
    bitmap->bytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 32, 0x28, 1, 2, 3, 4};
    auto material = std::make_unique<sAseMaterial>();
    material->id = 5;
    material->values[12] = 77;
    for (auto& map : material->maps) {
        map = std::make_unique<sAseMap>();
        map->values[4] = 9;
        map->m_pBitmap = bitmap.get();
    }
    auto object = std::make_unique<CGeomObject>();
    object->m_id = 11;
    object->m_name = "plate";
    object->m_vertices = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    object->m_faces = {0, 1, 2, 0, 2, 3};
    object->m_channels.resize(1);
    object->m_channels[0].coordinates = {0, 0, 1, 0, 1, 1, 0, 1};
    object->m_channels[0].faces = {0, 1, 2, 0, 2, 3};
    object->m_pMaterial = material.get();
    scene.m_bitmaps.push_back(std::move(bitmap));
    scene.m_materials.push_back(std::move(material));
    sMeshEntry mesh;
    mesh.id = 21;
    mesh.pObject = object.get();
    mesh.scale[1] = 2.0f;
    scene.m_objects.push_back(std::move(object));
    scene.m_meshes.push_back(mesh);
    return scene;
}

std::vector<uint8_t> bytesOf(const CBlazeAse& scene)
{
    Kit::CArchiveWriter out;
    scene.Write(out);
    return out.GetBytes();
}

} // namespace

TEST(EffectMeshes, ASceneReadsBackWithItsReferencesResolved)
{
    const std::vector<uint8_t> bytes = bytesOf(quadScene());
    Kit::CArchive archive(bytes.data(), bytes.size());
    CBlazeAse scene;
    scene.Read(archive, 0x28000);
    EXPECT_EQ(archive.GetRemaining(), 0u);
    ASSERT_EQ(scene.m_meshes.size(), 1u);
    const sMeshEntry* mesh = scene.FindMesh(21);
    ASSERT_NE(mesh, nullptr);
    EXPECT_FLOAT_EQ(mesh->scale[1], 2.0f);
    ASSERT_NE(mesh->pObject, nullptr);
    EXPECT_EQ(mesh->pObject->m_name, "plate");
    ASSERT_NE(mesh->pObject->m_pMaterial, nullptr);
    EXPECT_EQ(mesh->pObject->m_pMaterial->values[12], 77);
    EXPECT_EQ(mesh->pObject->m_pMaterial->maps[1]->values[4], 9);
    EXPECT_EQ(mesh->pObject->m_pMaterial->maps[1]->m_pBitmap, scene.FindBitmap(3));
    // Writing it again gives the same bytes.
    EXPECT_EQ(bytesOf(scene), bytes);

    const std::vector<uint8_t> empty(16, 0);
    Kit::CArchive emptyArchive(empty.data(), empty.size());
    CBlazeAse none;
    none.Read(emptyArchive, 0x28000);
    EXPECT_TRUE(none.m_meshes.empty());
}

TEST(EffectMeshes, TwoTrianglesGiveSixWhiteVertices)
{
    particletest::sKit kit;
    CBlazeAse scene = quadScene();
    scene.CreateVertexBuffers(*kit.device);
    ASSERT_NE(scene.m_objects[0]->m_vertexBuffer, nullptr);
    scene.CreateBitmaps(*kit.device);
    EXPECT_TRUE(scene.m_bitmaps[0]->decoded);
    const auto* decoded = scene.m_bitmaps[0]->bitmap.get();
    scene.CreateBitmaps(*kit.device);
    EXPECT_EQ(scene.m_bitmaps[0]->bitmap.get(), decoded);
    // Draw the mesh buffer as two quads' worth of vertices to read it back.
    kit.gpu->clearRecords();
    EXPECT_EQ(kit.device->RenderQuads2(scene.m_objects[0]->m_vertexBuffer.get(), 0, 1, 0), 0);
    ASSERT_EQ(kit.gpu->draws().size(), 1u);
    const auto& vertices = kit.gpu->draws()[0].vertices;
    for (size_t i = 0; i < vertices.size() / 24; ++i) {
        uint32_t color;
        std::memcpy(&color, vertices.data() + i * 24 + 12, 4);
        EXPECT_EQ(color, 0xFFFFFFFFu);
    }
}

TEST(EffectMeshes, UnresolvedReferencesAndIndicesOutOfRangeAreRefused)
{
    const std::vector<std::function<void(CBlazeAse&)>> damages = {
        [](CBlazeAse& s) { s.m_objects[0]->m_faces[4] = 4; },
        [](CBlazeAse& s) { s.m_objects[0]->m_channels[0].faces[0] = 4; },
        [](CBlazeAse& s) { s.m_objects[0]->m_channels.clear(); },
    };
    for (size_t i = 0; i < damages.size(); ++i) {
        CBlazeAse scene = quadScene();
        damages[i](scene);
        const std::vector<uint8_t> bytes = bytesOf(scene);
        Kit::CArchive archive(bytes.data(), bytes.size());
        CBlazeAse read;
        EXPECT_THROW(read.Read(archive, 0x28000), CBlazeException) << i;
    }
    // Byte offsets in the written scene: the first map's bitmap id, the
    // object type, the object's material id and the mesh list's object id.
    const std::vector<uint8_t> good = bytesOf(quadScene());
    const size_t mapBitmapAt = 4 + 35 + 4 + 56 + 4 + 20;
    const size_t typeAt = 4 + 35 + 4 + 112 + 4;
    const size_t materialAt = good.size() - 24 - 4;
    const size_t objectAt = good.size() - 16;
    ASSERT_EQ(good[mapBitmapAt], 3);
    ASSERT_EQ(good[typeAt], 1);
    ASSERT_EQ(good[materialAt], 5);
    ASSERT_EQ(good[objectAt], 11);
    for (size_t at : {mapBitmapAt, typeAt, materialAt, objectAt}) {
        std::vector<uint8_t> bytes = good;
        bytes[at] = 9;
        Kit::CArchive archive(bytes.data(), bytes.size());
        CBlazeAse read;
        EXPECT_THROW(read.Read(archive, 0x28000), CBlazeException) << at;
    }
}
