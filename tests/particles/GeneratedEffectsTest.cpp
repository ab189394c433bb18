// The effects the build generates into the data folder load and play.
#include "particles/BitmapsFile.h"
#include "particles/BlazeFile.h"
#include "particles/ParticleTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#if defined(ZD_DATA_DIR)

using namespace BlazeParticles;

TEST(GeneratedEffects, EveryCataloguedEffectLoadsAndPlays)
{
    const std::filesystem::path folder = std::filesystem::path(ZD_DATA_DIR) / "particles";
    std::ifstream catalogue(folder / "particles.xml");
    const std::string xml((std::istreambuf_iterator<char>(catalogue)),
                          std::istreambuf_iterator<char>());
    particletest::sKit kit;
    // Shared bitmaps files are read from the data folder, as the game does.
    BlazeBitmapsFileLoader dataLoader(
        kit.device.get(), [](const char* name, std::vector<uint8_t>& out) {
            std::ifstream in(std::filesystem::path(ZD_DATA_DIR) / name, std::ios::binary);
            out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            return bool(in) || !out.empty();
        });
    kit.library->InitGraphics(kit.device.get(), &dataLoader);
    int effects = 0;
    int atlasShapes = 0;
    for (size_t at = xml.find("filename=\""); at != std::string::npos;
         at = xml.find("filename=\"", at + 1)) {
        const size_t start = at + 10;
        const std::string relative = xml.substr(start, xml.find('"', start) - start);
        SCOPED_TRACE(relative);
        const std::string path = (std::filesystem::path(ZD_DATA_DIR) / relative).string();
        std::unique_ptr<IBlazeFile> file;
        ASSERT_NO_THROW(file = kit.library->LoadBlazeFile(path.c_str()));
        ASSERT_GE(file->GetNumEmitters(), 1);
        ASSERT_NO_THROW(file->CreateTextures());
        // Pictures from a shared bitmaps file carry no image bytes of their
        // own: they take the file's atlas as their texture.
        for (int id = 1; id <= 8; ++id) {
            const CBlazeParticleShape* shape = static_cast<CBlazeFile&>(*file).FindShape(id);
            if (shape == nullptr || shape->m_frames.empty() || !shape->m_frames[0].m_file.empty())
                continue;
            ++atlasShapes;
            EXPECT_NE(shape->m_frames[0].GetTexture(), nullptr) << "picture " << id;
        }
        auto emitter = file->CreateEmitter(file->GetEmitter(0)->GetName());
        int drawn = 0;
        for (int step = 0; step < 30; ++step) {
            emitter->Move(float(step) / 60.0f, 1.0f / 60.0f, 480.0f, 320.0f, 0.0f, true);
            drawn += emitter->Render();
        }
        kit.library->Flush();
        EXPECT_GT(drawn, 0);
        ++effects;
    }
    EXPECT_GE(effects, 4);
    EXPECT_GE(atlasShapes, 2) << "the fireflies' pictures come from a shared bitmaps file";
    EXPECT_FALSE(kit.gpu->draws().empty());
}

#endif
