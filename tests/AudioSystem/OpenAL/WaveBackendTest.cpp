// What the player would hear: the test runs itself again as a child process on
// OpenAL Soft's wave-file output (its drivers are chosen once per process) and
// reads back the file the child's sound manager wrote.
#include "sound/PcmData.h"
#include "sound/SoundLibrary.h"
#include "sound/SoundManager.h"
#include "support/WaitUntil.h"
#include "support/sound/MixingClock.h"
#include "support/sound/SoundFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

using namespace zdtest;

namespace
{

constexpr uint32_t kRate = 44100;
constexpr double kToneHertz = 440.0;
constexpr int kSilenceBeforeMs = 300;
constexpr int kToneMs = 300;
constexpr int kSilenceAfterMs = 200;

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int runChild(const std::string& folder)
{
    const std::string conf = folder + "/alsoft.conf";
    std::ofstream(conf) << "[general]\nsample-type = int16\nchannels = stereo\nfrequency = "
                        << kRate << "\n[wave]\nfile = " << folder << "/out.wav\n";
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (entry.rfind("ALSOFT_", 0) != 0 && entry.rfind("HOME=", 0) != 0 &&
            entry.rfind("XDG_CONFIG_HOME=", 0) != 0)
            env.push_back(entry);
    }
    // A private home keeps the developer's own OpenAL settings out of the run.
    env.push_back("ALSOFT_DRIVERS=wave");
    env.push_back("ALSOFT_CONF=" + conf);
    env.push_back("HOME=" + folder);
    env.push_back("XDG_CONFIG_HOME=" + folder);
    std::vector<std::string> args = {"/proc/self/exe",
                                     "--gtest_filter=WaveBackend.DISABLED_ChildPlaysATone",
                                     "--gtest_also_run_disabled_tests"};
    std::vector<char*> argv, envp;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string log = folder + "/child.log";
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int spawned =
        posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace

// Run only by the test below, in a process of its own.
TEST(WaveBackend, DISABLED_ChildPlaysATone)
{
    cMemorySoundFiles files;
    files.add(
        "tone.wav",
        makeWave(1, kRate, 16, toneSamples16(kRate * kToneMs / 1000, 1, kRate, kToneHertz, 0.5)));
    Engine::cSoundManager manager;
    ASSERT_TRUE(manager.isInitialized());
    // The output file grows with the device's mixing clock: what the clock
    // passed is in the file, however slowly the machine mixed it.
    const int64_t opened = zdtest::mixedNanoseconds();
    ASSERT_GE(opened, 0) << "the library shows no mixing clock";
    const auto mixedFor = [](int64_t since, int ms) {
        return zdtest::waitUntil(
            [&] { return zdtest::mixedNanoseconds() - since >= ms * kNanosecondsPerMs; });
    };
    {
        Engine::cSoundCache library;
        Engine::setSoundLibrary(&library);
        ASSERT_TRUE(mixedFor(opened, kSilenceBeforeMs));
        std::unique_ptr<Engine::sSoundHandle> tone(manager.createSound("tone.wav", false));
        ASSERT_NE(tone, nullptr);
        ASSERT_TRUE(tone->play());
        EXPECT_TRUE(zdtest::waitUntil([&] {
            manager.update();
            return !tone->isPlaying();
        })) << "the tone ended and its slot was freed";
        // Silence after the tone, so that its end is in the file too.
        ASSERT_TRUE(mixedFor(zdtest::mixedNanoseconds(), kSilenceAfterMs));
        tone.reset();
        Engine::setSoundLibrary(nullptr);
    }
}

TEST(WaveBackend, PlayedSoundIsAudibleInTheOutput)
{
    char pattern[] = "/tmp/zd-wave-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    const int code = runChild(folder);
    ASSERT_EQ(code, 0) << readAll(folder + "/child.log");

    const std::string written = readAll(folder + "/out.wav");
    std::filesystem::remove_all(folder);
    Engine::sPcmData pcm;
    ASSERT_TRUE(pcm.readWave({reinterpret_cast<const uint8_t*>(written.data()), written.size()}));
    ASSERT_EQ(pcm.m_bitsPerSample, 16u);
    ASSERT_EQ(pcm.m_sampleRate, kRate);
    const uint32_t channels = pcm.m_channels;
    const size_t frames = pcm.m_byteSize / (2 * channels);
    auto left = [&](size_t frame) {
        const uint8_t* p = pcm.m_data + frame * 2 * channels;
        return int16_t(p[0] | (p[1] << 8)) / 32768.0;
    };

    // Loudness per 10 ms; the start, before anything played, is silent.
    const size_t window = kRate / 100;
    std::vector<double> rms;
    for (size_t start = 0; start + window <= frames; start += window) {
        double sum = 0;
        for (size_t i = start; i < start + window; ++i)
            sum += left(i) * left(i);
        rms.push_back(std::sqrt(sum / window));
    }
    ASSERT_GT(rms.size(), size_t(kSilenceBeforeMs + kToneMs) / 10);
    for (size_t w = 0; w < 10; ++w)
        EXPECT_LT(rms[w], 1e-4) << "window " << w;

    size_t loudStart = 0, loudLength = 0;
    for (size_t w = 0; w < rms.size();) {
        size_t end = w;
        while (end < rms.size() && rms[end] > 0.05)
            ++end;
        if (end - w > loudLength) {
            loudStart = w;
            loudLength = end - w;
        }
        w = end + 1;
    }
    // The 300 ms tone is heard for about that long, at about the pitch it has.
    EXPECT_GE(loudLength, size_t(kToneMs / 10 - 3));
    EXPECT_LE(loudLength, size_t(kToneMs / 10 + 3));
    int crossings = 0;
    const size_t first = (loudStart + 1) * window, last = (loudStart + loudLength - 1) * window;
    for (size_t i = first + 1; i < last; ++i)
        crossings += (left(i - 1) < 0) != (left(i) < 0);
    const double hertz = crossings / 2.0 / (double(last - first) / kRate);
    EXPECT_NEAR(hertz, kToneHertz, kToneHertz * 0.05);
}
