// The mesh section of effect files: reading, references, vertex buffers.
#include "particles/EffectMeshes.h"
#include "particles/ParticleTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <utility>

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

#if defined(ZD_HAVE_EFFECTGEN)

namespace
{

// One 3D layer of five particles carrying the plate of quadScene (scale 1.5
// over the plate's own 1, 2, 1) and turning it; `space` 0 makes the emitter
// flat, `mesh` 0 leaves the layer without the plate.
std::string plateEffect(int space, int mesh)
{
    return "effect plates\npicture dot\n  image dot 8\nend\nemitter plates\n  3d " +
           std::to_string(space) +
           "\n  spread 6.283\n  layer turned\n    picture 1\n    orientation 2\n    burst 5\n    "
           "life 500\n"
           "    velocity 40\n    mesh_spin 2\n" +
           (mesh != 0 ? "    mesh 21 1 1.5 0\n" : "") + "  end\nend\n";
}

// The effect's file with quadScene in its mesh section, which the writer
// leaves empty: four zero counts right after the magic and the version.
std::vector<uint8_t> withPlate(std::vector<uint8_t> bytes)
{
    const std::vector<uint8_t> section = bytesOf(quadScene());
    bytes.erase(bytes.begin() + 8, bytes.begin() + 24);
    bytes.insert(bytes.begin() + 8, section.begin(), section.end());
    return bytes;
}

// The effect drawn after a few steps through a device that keeps the world
// matrices, with every quad's corners captured.
struct sPlateDraw {
    explicit sPlateDraw(const std::string& description)
    {
        Engine::platform::gpu::sPresentParameters params;
        params.width = 960;
        params.height = 640;
        gpu = Engine::platform::gpu::createNullDevice(params);
        gpu->setCaptureVertices(true);
        adapter = CreateGraphicsDevice(*gpu, nullptr);
        device = std::make_unique<particletest::cForwardingDevice>(*adapter);
        library = CreateParticleLibrary(kBlazeSdkVersion, kLibraryShortVertices);
        loader = CreateBitmapsFileLoader(device.get());
        library->InitGraphics(device.get(), loader.get());
        SeedRandom(5);
        auto stream = CreateMemoryFileIO(withPlate(particletest::blazeBytes(description)));
        file = library->LoadBlazeFile(*stream);
        file->CreateTextures();
        auto emitter = file->CreateEmitter("plates");
        for (int k = 0; k < 4; ++k)
            emitter->Move(0.05f * float(k), 0.05f, 300.0f, 200.0f, 10.0f, true);
        drawn = emitter->Render();
        library->Flush();
        for (const auto& draw : gpu->draws())
            for (size_t at = 0; at + sizeof(particletest::sVertex) <= draw.vertices.size();
                 at += sizeof(particletest::sVertex)) {
                particletest::sVertex vertex;
                std::memcpy(&vertex, draw.vertices.data() + at, sizeof vertex);
                vertices.push_back(vertex);
            }
        emitter.reset();
        file.reset();
        library->DoneGraphics();
    }

    std::unique_ptr<Engine::platform::gpu::iRecordingDevice> gpu;
    std::unique_ptr<BlazeGraphics::IDevice> adapter;
    std::unique_ptr<particletest::cForwardingDevice> device;
    std::unique_ptr<IBlazeParticleLibrary> library;
    std::unique_ptr<IBlazeBitmapsFileLoader> loader;
    std::unique_ptr<IBlazeFile> file;
    int drawn = 0;
    std::vector<particletest::sVertex> vertices;
};

} // namespace

TEST(EffectMeshes, EachTurnedQuadWithAMeshGivesTheDeviceItsMeshMatrixAndTheWorld)
{
    sPlateDraw run(plateEffect(1, 1));
    ASSERT_EQ(run.drawn, 5);
    ASSERT_EQ(run.vertices.size(), 30u);
    ASSERT_EQ(run.device->worldMatrices.size(), 10u);
    const std::array<float, 12> world = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    for (size_t quad = 0; quad < 5; ++quad) {
        SCOPED_TRACE(quad);
        const std::array<float, 12>& mesh = run.device->worldMatrices[2 * quad];
        EXPECT_EQ(run.device->worldMatrices[2 * quad + 1], world);
        // Moved to the quad's centre, halfway between its opposite corners 0
        // and 2: each quad arrives as its triangles (0, 2, 3) and (0, 1, 2).
        const particletest::sVertex& first = run.vertices[6 * quad];
        const particletest::sVertex& third = run.vertices[6 * quad + 1];
        const float centre[3] = {(first.x + third.x) / 2.0f, (first.y + third.y) / 2.0f,
                                 (first.z + third.z) / 2.0f};
        EXPECT_NEAR(mesh[3], centre[0], 1e-3f);
        EXPECT_NEAR(mesh[7], centre[1], 1e-3f);
        EXPECT_NEAR(mesh[11], centre[2], 1e-3f);
        // Turned about z by the angle the mesh spin reached, each axis scaled
        // by the plate's scale times the reference's 1.5.
        const float angle = std::atan2(mesh[4], mesh[0]);
        EXPECT_GT(std::fabs(angle), 0.1f);
        const float c = std::cos(angle), s = std::sin(angle);
        const float expected[3][3] = {
            {1.5f * c, -3.0f * s, 0}, {1.5f * s, 3.0f * c, 0}, {0, 0, 1.5f}};
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                EXPECT_NEAR(mesh[size_t(4 * row + column)], expected[row][column], 1e-4f)
                    << row << ", " << column;
    }
}

TEST(EffectMeshes, FlatQuadsAndLayersWithoutAMeshGiveNoWorldMatrix)
{
    for (const auto& [space, mesh] : {std::pair{0, 1}, std::pair{1, 0}}) {
        sPlateDraw run(plateEffect(space, mesh));
        EXPECT_EQ(run.drawn, 5) << space << mesh;
        EXPECT_TRUE(run.device->worldMatrices.empty()) << space << mesh;
    }
}

#endif
