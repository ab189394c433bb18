// Mesh files and the mesh classes: the 120-byte example and every truncation
// of it, wrong magics and formats, counts whose products overflow 32 bits,
// indices outside the vertices, skinned meshes with their bones, device
// buffers that follow unload and load, the loader behind getMesh, and
// mutated files that must never crash.
#include "support/graphics/GraphicsTestSupport.h"
#include "support/graphics/MeshTestFiles.h"

#include "graphics/GraphicsDebug.h"
#include "graphics/Mesh.h"
#include "graphics/MeshFiles.h"
#include "resource/ResourceManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>

using namespace Engine;
using namespace meshTest;
using graphicsTest::sGraphicsFixture;

namespace
{

// What the call threw as text, or "" when it threw nothing.
template <class F> std::string thrownBy(F&& call)
{
    // Only the two message types the mesh code throws are caught; any other exception leaves this
    // helper and fails the test.
    try {
        call();
    } catch (const char* text) {
        return text;
    } catch (const std::string& text) {
        return text;
    }
    return "";
}

// Locks at offset 0 with length 0 and copies size() bytes from the returned pointer, so each test
// that uses it relies on that lock exposing the whole buffer.
std::vector<uint8_t> contents(platform::gpu::iVertexBuffer* buffer)
{
    void* data = nullptr;
    EXPECT_EQ(0, buffer->lock(0, 0, &data));
    std::vector<uint8_t> bytes(static_cast<uint8_t*>(data),
                               static_cast<uint8_t*>(data) + buffer->size());
    buffer->unlock();
    return bytes;
}

// Same copy for index buffers; a second overload is needed because the index buffer is a separate
// interface.
std::vector<uint8_t> contents(platform::gpu::iIndexBuffer* buffer)
{
    void* data = nullptr;
    EXPECT_EQ(0, buffer->lock(0, 0, &data));
    std::vector<uint8_t> bytes(static_cast<uint8_t*>(data),
                               static_cast<uint8_t*>(data) + buffer->size());
    buffer->unlock();
    return bytes;
}

// SetUp installs the in-memory file reader and TearDown removes it and empties the file table, so
// files stored by one test cannot be found by the next.
class MeshTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        f.create();
        setMeshFileReader(graphicsTest::readFile);
    }
    void TearDown() override
    {
        setMeshFileReader(nullptr);
        graphicsTest::files().clear();
    }
    std::unique_ptr<iMesh> make(const std::vector<uint8_t>& bytes)
    {
        // Every mesh made here is named "meshes/test.mesh", the name that appears in the expected
        // error texts.
        return std::unique_ptr<iMesh>(makeMesh("meshes/test.mesh", bytes));
    }
    sGraphicsFixture f;
};

TEST_F(MeshTest, TheExampleMeshLoadsIntoDeviceBuffers)
{
    const std::vector<uint8_t> file = exampleMesh();
    ASSERT_EQ(120u, file.size());
    auto mesh = make(file);
    EXPECT_EQ(RESOURCE_MESH, mesh->getType());
    EXPECT_EQ(258u, *mesh->getFvf());
    EXPECT_EQ(4u, mesh->getVertexCount());
    EXPECT_EQ(2u, mesh->getTriangleCount());
    EXPECT_EQ(20u, mesh->getVertexSize());
    EXPECT_EQ(nullptr, mesh->getBoneMatrices());
    EXPECT_EQ(nullptr, mesh->getVertexRecord(0));
    ASSERT_NE(nullptr, mesh->getVertexBuffer());
    ASSERT_NE(nullptr, mesh->getIndexBuffer());
    // The vertex block is bytes 20 to 100 (4 vertices of 20 bytes) and the index block bytes 104
    // to 116 (6 indices of 2 bytes, 2 triangles); each buffer must hold exactly those bytes.
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 20, file.begin() + 100),
              contents(mesh->getVertexBuffer()));
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 104, file.begin() + 116),
              contents(mesh->getIndexBuffer()));
    EXPECT_EQ(258u, mesh->getVertexBuffer()->vertexFormat());
}

TEST_F(MeshTest, EveryTruncationOfTheExampleIsRefused)
{
    const std::vector<uint8_t> file = exampleMesh();
    // Tries every prefix from 0 to 119 bytes: below 4 bytes not even the first magic can be read,
    // so the error names the file; from 4 on the reader runs dry part-way.
    for (size_t n = 0; n < file.size(); ++n) {
        SCOPED_TRACE(n);
        std::vector<uint8_t> cut(file.begin(), file.begin() + long(n));
        std::string expected =
            n < 4 ? "Invalid mesh format. File:meshes/test.mesh" : "Unexpected end of source";
        EXPECT_EQ(expected, thrownBy([&] { make(cut); }));
    }
    std::vector<uint8_t> longer = file;
    longer.insert(longer.end(), {1, 2, 3});
    EXPECT_EQ("", thrownBy([&] { make(longer); })) << "bytes after the last magic are ignored";
}

TEST_F(MeshTest, WrongMagicsAndFormatsAreNamed)
{
    const std::vector<uint8_t> file = exampleMesh();
    struct sCase {
        size_t offset;
        std::string expected;
    };
    // The four magics sit at offsets 0, 16, 100 and 116; flipping their first byte breaks each in
    // turn, and only the first one names the file.
    const sCase cases[] = {
        {0, "Invalid mesh format. File:meshes/test.mesh"},
        {16, "Invalid resource format"},
        {100, "Invalid resource format"},
        {116, "Invalid resource format"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.offset);
        std::vector<uint8_t> bad = file;
        bad[c.offset] ^= 0xFF;
        EXPECT_EQ(c.expected, thrownBy([&] { make(bad); }));
    }
    std::vector<uint8_t> other = file;
    // The format is stored little-endian at bytes 4 and 5: 322 is 0x0142, so byte 4 becomes 0x42
    // and byte 5 becomes 1.
    other[4] = 322 & 0xFF;
    other[5] = 322 >> 8;
    EXPECT_EQ("Undefined vertex format. Resource:meshes/test.mesh", thrownBy([&] { make(other); }));
}

TEST_F(MeshTest, AnIndexCountNotAMultipleOfThreeKeepsWholeTriangles)
{
    std::vector<uint8_t> file = exampleMesh();
    file[12] = 7;
    // With 7 indices only 2 whole triangles fit, so the index buffer keeps 6 indices (12 bytes)
    // and the seventh is dropped.
    auto mesh = make(file);
    EXPECT_EQ(2u, mesh->getTriangleCount());
    EXPECT_EQ(12u, mesh->getIndexBuffer()->size());
}

TEST_F(MeshTest, CountsWhoseProductsOverflowThirtyTwoBitsAreTruncations)
{
    // Each count makes its block's size wrap to almost nothing in 32 bits,
    // which a 32-bit check would take as present.
    const std::vector<uint8_t> empty;
    struct sCase {
        const char* what;
        std::vector<uint8_t> file;
    };
    const sCase cases[] = {
        // 0x08000000 vertices of 32 bytes: 2^32 bytes.
        {"vertices", meshFile(274, 0x08000000u, 0, empty, {})},
        // 0x2AAAAAAB triangles of 6 bytes: 2^32 + 2 bytes.
        {"indices", meshFile(258, 0, 0x80000001u, empty, {0})},
        // 0x04000000 bones of 64 bytes: 2^32 bytes.
        {"bones", sBytes().raw(meshFile(4380, 0, 0, empty, {})).u32(0x04000000u).u32(kMagic).bytes},
    };
    // All three cases must throw the truncation message rather than try to allocate or read a
    // block that wrapped to a small size.
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ("Unexpected end of source", thrownBy([&] { make(c.file); }));
    }
}

TEST_F(MeshTest, IndicesOutsideTheVerticesAreRefused)
{
    std::string log;
    // The listener holds a reference to the local log, so it is removed before the check and
    // before log goes out of scope.
    setGraphicsDebugListener([&log](std::string_view line) { log += std::string(line) + "\n"; });
    const auto vertices =
        texturedVertices({{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {0, 1, 0, 0, 1}, {1, 1, 0, 1, 1}});
    // With 4 vertices the highest valid index is 3, so {3, 2, 1} is accepted; index 4 in the
    // second triangle is refused, and with no vertices any index is outside.
    EXPECT_EQ("", thrownBy([&] { make(meshFile(258, 4, 3, vertices, {3, 2, 1})); }));
    EXPECT_EQ("Invalid resource format", thrownBy([&] {
                  make(meshFile(258, 4, 6, vertices, {0, 1, 2, 2, 1, 4}));
              }));
    EXPECT_EQ("Invalid resource format", thrownBy([&] {
                  make(meshFile(258, 0, 3, {}, {0, 0, 0}));
              }));
    setGraphicsDebugListener(nullptr);
    // Triangles are counted from 0 in the log, so the second triangle of {0, 1, 2, 2, 1, 4} is
    // reported as triangle 1.
    EXPECT_NE(std::string::npos, log.find("triangle 1 names vertex 4 of 4")) << log;
}

TEST_F(MeshTest, SkinnedMeshesKeepTheirBonesAndZeroRecords)
{
    const cMatrix4 bone0 = translation(1, 2, 3), bone1 = scaling(2);
    const std::vector<sSkinnedVertex> vertices = {
        {0, 0, 0, {1, 0, 0}, {0, 1, 0, 0}, 0, 0, 1, 0, 0},
        {1, 0, 0, {0.5f, 0.5f, 0}, {1, 0, 0, 0}, 0, 0, 1, 1, 0},
        {0, 1, 0, {0, 0, 0}, {1, 1, 0, 0}, 0, 0, 1, 0, 1},
    };
    auto mesh = make(skinnedMesh(vertices, {0, 1, 2}, {bone0, bone1}));
    EXPECT_EQ(4380u, *mesh->getFvf());
    EXPECT_EQ(48u, mesh->getVertexSize());
    ASSERT_NE(nullptr, mesh->getBoneMatrices());
    ASSERT_EQ(2u, mesh->getBoneMatrices()->size());
    // The bone matrices are compared byte for byte, so they must be kept exactly as written,
    // without any conversion.
    EXPECT_EQ(0, std::memcmp(&bone0, &(*mesh->getBoneMatrices())[0], sizeof bone0));
    EXPECT_EQ(0, std::memcmp(&bone1, &(*mesh->getBoneMatrices())[1], sizeof bone1));
    // A skinned mesh has one record per vertex, each equal to a default record in its first byte;
    // indices below 0 or at the vertex count give null.
    for (int i : {0, 1, 2}) {
        ASSERT_NE(nullptr, mesh->getVertexRecord(i));
        EXPECT_EQ(sVertexRecord().bytes[0], mesh->getVertexRecord(i)->bytes[0]);
    }
    EXPECT_EQ(nullptr, mesh->getVertexRecord(-1));
    EXPECT_EQ(nullptr, mesh->getVertexRecord(3));

    // No bones: the count sits between two magics.
    auto bare = make(skinnedMesh(vertices, {0, 1, 2}, {}));
    EXPECT_TRUE(bare->getBoneMatrices()->empty());
    std::vector<uint8_t> noLastMagic = skinnedMesh(vertices, {0, 1, 2}, {});
    // Dropping the last byte leaves the final magic incomplete, so even a mesh with no bones needs
    // that magic.
    noLastMagic.resize(noLastMagic.size() - 1);
    EXPECT_EQ("Unexpected end of source", thrownBy([&] { make(noLastMagic); }));
}

TEST_F(MeshTest, UnloadDropsTheBuffersAndLoadMakesThemFromTheKeptBytes)
{
    const std::vector<uint8_t> file = exampleMesh();
    auto mesh = make(file);
    const auto vertices = contents(mesh->getVertexBuffer());
    // unload frees only the device buffers; load rebuilds them from the bytes the mesh kept, so
    // their contents must match the ones read before the unload.
    mesh->unload();
    EXPECT_EQ(nullptr, mesh->getVertexBuffer());
    EXPECT_EQ(nullptr, mesh->getIndexBuffer());
    mesh->load();
    ASSERT_NE(nullptr, mesh->getVertexBuffer());
    EXPECT_EQ(vertices, contents(mesh->getVertexBuffer()));
    mesh->load();
    EXPECT_EQ(vertices, contents(mesh->getVertexBuffer())) << "a second load replaces the buffers";

    // A mesh without triangles is valid and has nothing for the device.
    auto empty = make(meshFile(258, 0, 0, {}, {}));
    EXPECT_EQ(nullptr, empty->getVertexBuffer());
    EXPECT_EQ(0u, empty->getTriangleCount());
}

TEST_F(MeshTest, TheLoaderReadsThroughTheFileReaderAndTheResourceManager)
{
    graphicsTest::files()["meshes/square.mesh"] = exampleMesh();
    std::vector<uint8_t> broken = exampleMesh();
    broken.resize(60);
    graphicsTest::files()["meshes/broken.mesh"] = broken;
    EXPECT_EQ("Cannot open mesh file. File:meshes/missing.mesh",
              thrownBy([] { delete loadMesh("meshes/missing.mesh"); }));

    cResourceManager resources;
    resources.registerLoader(
        RESOURCE_MESH, {[](const std::string& name) -> iResource* { return loadMesh(name); }, {}});
    // The mixed-case name finds the lowercase file, and the second call returns the same cached
    // object.
    iMesh* mesh = resources.getMesh("Meshes/Square.mesh");
    EXPECT_EQ(2u, mesh->getTriangleCount());
    EXPECT_EQ(mesh, resources.getMesh("meshes/square.mesh")) << "shared from the cache";
    // The 60-byte file fails mid-read through getMesh and nothing is cached for it.
    EXPECT_EQ("Unexpected end of source",
              thrownBy([&] { resources.getMesh("meshes/broken.mesh"); }));
    EXPECT_EQ(nullptr, resources.findResource("meshes/broken.mesh"));
    // Released once for each of the two getMesh calls; after both releases the manager no longer
    // finds the mesh.
    resources.releaseResource("meshes/square.mesh");
    resources.releaseResource("meshes/square.mesh");
    EXPECT_EQ(nullptr, resources.findResource("meshes/square.mesh"));
}

TEST_F(MeshTest, MutatedFilesNeverCrash)
{
    const std::vector<std::vector<uint8_t>> seeds = {
        exampleMesh(),
        skinnedMesh({{0, 0, 0, {1, 0, 0}, {0, 0, 0, 0}, 0, 0, 1, 0, 0},
                     {1, 0, 0, {1, 0, 0}, {0, 0, 0, 0}, 0, 0, 1, 0, 0},
                     {0, 1, 0, {1, 0, 0}, {0, 0, 0, 0}, 0, 0, 1, 0, 0}},
                    {0, 1, 2}, {cMatrix4()}),
    };
    // The fixed seed makes all 3000 rounds repeat identically from run to run, so a crash found
    // here can be reproduced.
    std::mt19937 random(7);
    int loaded = 0;
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> bytes = seeds[size_t(round) % seeds.size()];
        // Each round applies 1 to 4 edits to one of the two seeds in turn: change one byte, cut
        // the file at that position, or overwrite 4 bytes in a row.
        int edits = 1 + int(random() % 4);
        for (int e = 0; e < edits; ++e) {
            size_t at = random() % bytes.size();
            switch (random() % 3) {
            case 0:
                bytes[at] = uint8_t(random());
                break;
            case 1:
                bytes.resize(at);
                break;
            default:
                // Counts are the interesting fields: set a whole one.
                if (at + 4 <= bytes.size())
                    for (int k = 0; k < 4; ++k)
                        bytes[at + size_t(k)] = uint8_t(random());
                break;
            }
            // Stops once the file is empty, because the next random() % bytes.size() would then
            // take a remainder by zero.
            if (bytes.empty())
                break;
        }
        try {
            auto mesh = make(bytes);
            ++loaded;
            // Reading every vertex record of a mesh that loaded exercises the record bounds
            // against the mutated counts.
            for (uint32_t i = 0; i < mesh->getVertexCount(); ++i)
                mesh->getVertexRecord(int(i));
        } catch (const char*) {
        } catch (const std::string&) {
        }
    }
    // At least one mutated file must still load; otherwise only the refusal paths would have been
    // exercised.
    EXPECT_GT(loaded, 0) << "some mutations keep a valid mesh";
}

} // namespace
