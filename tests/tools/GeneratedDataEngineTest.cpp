// The generated data folder read through the engine's own readers: pictures
// through the image decoders, sounds through the PCM decoders, language packs
// through the file manager, and a whole headless start without a diagnostic.
#include <gtest/gtest.h>

#include "TextConversions.h"
#include "file/FileManager.h"
#include "file/FileServices.h"
#include "file/MemoryFile.h"
#include "graphics/ImageData.h"
#include "logic/StringManager.h"
#include "sound/PcmData.h"
#include "support/BuildPaths.h"
#include "support/ProgramRunner.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// The generated data folder under the build tree; every test here skips when the tools left it
// empty or absent.
const fs::path kData = fs::path(zdtest::binaryDir()) / "data";

std::vector<uint8_t> readAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

// Empty when the folder is missing, so callers can skip. The extension match is exact and
// case-sensitive: ".png" does not match "X.PNG".
std::vector<fs::path> filesWithExtension(const fs::path& folder, const std::string& extension)
{
    std::vector<fs::path> files;
    if (!fs::exists(folder))
        return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == extension)
            files.push_back(entry.path());
    }
    return files;
}

TEST(GeneratedData, EveryPictureDecodesThroughTheEngine)
{
    const auto pictures = filesWithExtension(kData, ".png");
    if (pictures.empty())
        GTEST_SKIP() << "the content tools were not run in this build";
    for (const fs::path& file : pictures) {
        const std::vector<uint8_t> bytes = readAll(file);
        Engine::sDecodedImage image;
        // Stops at the first picture the engine's decoder rejects, naming the file.
        ASSERT_TRUE(Engine::decodeImage(bytes.data(), bytes.size(), image)) << file;
        EXPECT_GT(image.width, 0u) << file;
        EXPECT_GT(image.height, 0u) << file;
        EXPECT_FALSE(image.texels.empty()) << file;
    }
}

TEST(GeneratedData, EverySoundDecodesThroughTheEngineAndIsAudible)
{
    auto sounds = filesWithExtension(kData, ".ogg");
    const auto waves = filesWithExtension(kData, ".wav");
    sounds.insert(sounds.end(), waves.begin(), waves.end());
    if (sounds.empty())
        GTEST_SKIP() << "the content tools were not run in this build";
    for (const fs::path& file : sounds) {
        const std::vector<uint8_t> bytes = readAll(file);
        Engine::sPcmData pcm;
        const bool decoded =
            file.extension() == ".wav" ? pcm.readWave(bytes) : pcm.decodeOggVorbis(bytes);
        ASSERT_TRUE(decoded) << file;
        // Checked first because the samples below are read as int16_t.
        ASSERT_EQ(pcm.m_bitsPerSample, 16u) << file;
        const auto* samples = reinterpret_cast<const int16_t*>(pcm.m_data);
        int peak = 0;
        // m_byteSize counts bytes, so 16-bit samples number half of it; for example, 88200 bytes
        // give 44100 samples.
        for (uint32_t i = 0; i < pcm.m_byteSize / 2; ++i)
            peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
        // 1000 of a full scale of 32767 is about 3 percent; a file of near-zero samples fails
        // here.
        EXPECT_GT(peak, 1000) << file << " is silent";
    }
}

TEST(GeneratedData, LanguagePackOverridesTheTextsThroughTheFileManager)
{
    const fs::path pack = kData / "lang" / "ru.pack";
    if (!fs::exists(pack))
        GTEST_SKIP() << "the content tools were not run in this build";

    // Serves only as a temporary folder holding a fake per-user folder and a fake program folder.
    zdtest::cProgramRunner folders;
    const fs::path user = fs::path(folders.folder()) / "user";
    const fs::path program = fs::path(folders.folder()) / "program";
    fs::create_directories(user / "Zirudorave");
    fs::create_directories(program);
    // A link, so the program folder sees the generated data without copying it.
    fs::create_directory_symlink(kData, program / "data");

    // Clears any services left by other tests, then points the per-user folder at the temporary
    // one.
    Engine::resetFileServices();
    Engine::fileServices().appDataFolder = [&] { return utf8ToWide(user.string()); };
    // Cyrillic capital letters in UTF-8 begin with 0xD0.
    auto russian = [&] {
        // An English player: the data folder's Russian pack stays unread.
        Engine::cFileManager files(utf8ToWide(program.string()), "pack",
                                   Engine::languagePackFilter("en"));
        // A new file manager on each call, so the second call sees the pack copied in between.
        std::unique_ptr<Engine::iFile> strings =
            files.openFile("sys/strings.xml", Engine::fileAccessRead);
        if (!strings)
            return false;
        const std::vector<uint8_t> bytes = Engine::readWholeFile(*strings, "sys/strings.xml");
        // Any byte 0xD0 in the strings file marks Russian text from the pack.
        return std::string(bytes.begin(), bytes.end()).find('\xD0') != std::string::npos;
    };
    // The pack sits only in the data folder here, and the "en" filter keeps it out.
    EXPECT_FALSE(russian());
    // A pack copied into the per-user folder is read whatever the language.
    fs::copy_file(pack, user / "Zirudorave" / "ru.pack");
    // The same "en" filter now reads the pack from the per-user folder.
    EXPECT_TRUE(russian());
    // Drops the lambda that captures this test's local path before the folder goes away.
    Engine::resetFileServices();
}

TEST(GeneratedData, HeadlessStartReadsTheDataWithoutAnyDiagnostic)
{
    if (!fs::exists(kData / "atlases.xml"))
        GTEST_SKIP() << "the content tools were not run in this build";
    zdtest::cProgramRunner run;
    const std::string trace = run.path("trace.txt");
    // Twenty frames at a fixed step make the run short and repeatable; a non-zero exit prints the
    // program's output.
    ASSERT_EQ(run.run({"--headless", "--frames", "20", "--fixed-dt", "0.016", "--trace", trace}), 0)
        << run.output();
    const std::string lines = zdtest::readFile(trace);
    // The trace is checked for errors and warnings, the console output only for errors.
    EXPECT_EQ(lines.find("(EE)"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("(WW)"), std::string::npos) << lines;
    EXPECT_EQ(run.output().find("(EE)"), std::string::npos) << run.output();
}

} // namespace
