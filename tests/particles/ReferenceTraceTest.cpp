// The particle simulation and its quads against a recorded trace: every
// shipped effect and a few made to reach what the shipped ones leave out (3D,
// orbit, attraction, sub-emitters, random colour picks, animated pictures,
// subsets and transforms) run for two seconds with a seeded generator, and at
// a few frames the quads written are summed up (tests/data/particles/
// reference_trace.txt; ZD_WRITE_GOLDEN=1 rewrites it). Sums of squares and an
// order-weighted sum catch a particle moved, resized, recoloured or drawn out
// of turn; the tolerance is the motion noise's rounding (see the README).
#include "particles/ParticleTestSupport.h"
#include "support/BuildPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#if defined(ZD_HAVE_EFFECTGEN)

using namespace BlazeParticles;

namespace
{

const std::filesystem::path traceGolden = std::filesystem::path(zdtest::sourceDir()) / "tests" /
                                          "data" / "particles" / "reference_trace.txt";

// Effects for what no shipped effect uses.
const char* const kTraceEffects[] = {
    R"(
effect space
picture p
  image dot 8
end
emitter space
  3d 1
  shape rectangle
  shape_width 40
  shape_height 10
  shape_angle 0.3
  spread 6.283
  velocity 30 -10
  layer orbiting
    picture 1
    rate 0:40 50:120
    life 60
    life_var 0.4
    velocity 50
    velocity_var 0.5
    motion 0:100 100:300 smooth
    motion_var 0.3
    orbit 2
    orbit_var 0.5
    random_orbit_sign 1
    attraction 0.3
    attraction_life 0:0 1:1
    lower_elevation 0.2
    upper_elevation 1.2
    weight 0.05
    inheritance 0.5
    inheritance_life 0:1 1:0
    uniform_size 0
    size 0.5
    height 0:0.2 100:0.8
    height_life 0:1 0.5:2 1:0.5 smooth
    spin 3
    spin_var 0.5
    spin_life 0:1 1:-1
    gradient 0:1,0,0,1 0.5:0,1,0,1 1:0,0,1,1 repeat 3
    local_angles 0.2 0.4 0.1
    orientation 2
  end
  layer facing
    picture 1
    additive 0
    rate 30
    life 40
    velocity 20
    motion 150
    orientation 0
    rotation random
    visibility_life 0:0 0.2:1 1:0
  end
end
)",
    R"(
effect family
picture anim
  image spark 16
  frames 4
  speed 12
  random_start 1
end
emitter family
  shape filled_ellipse
  regular 1
  points 6
  rows 2
  shape_width 60
  shape_height 30
  two_way 1 1
  spread 1
  direction 0:0 100:6
  colour_share 0.4
  color 0.2 0.9 0.4 1
  layer parents
    picture 1
    additive 0
    newest_first 1
    follow 0.5
    hot_spot 0.25 -0.5
    rotation motion
    rate 15
    rate_var 0.5
    life 30
    velocity 60
    spin 1
    random_spin_sign 1
    gradient 0:1,0,0,1 0.5:1,1,0,1 1:0,0,1,1 random
    emitter born
      spread 6.283
      layer trail
        picture 1
        rate 20
        life 15
        velocity 10
        visibility_life 0:1 1:0
      end
    end
    emitter dying
      spawn_time 1
      layer pop
        burst 5
        life 20
        velocity 40
        size_life 0:1 1:0
      end
    end
  end
  layer lines
    picture 1
    flip 1 0
    angle 30
    rotation angle
    rate 25
    life 25
    life_var 2
    velocity 0:40 0.5:80 1:40
    velocity_life 0:1 0.3:0.2 0.6:1.5 1:0
    size_var 0.8
    collider 1
    collider_var 0.2
    weight 0.1
    weight_life 0:1 1:-1
  end
end
)",
};

struct sTraceSum {
    double values[12] = {};
};

// The quads written since the last clear, summed: count, x, y, x², y², x and
// y weighted by the vertex's place, the four colour channels, u and v.
sTraceSum sumQuads(Engine::platform::gpu::iRecordingDevice& gpu)
{
    sTraceSum sum;
    double index = 0.0;
    for (const auto& draw : gpu.draws()) {
        const size_t count = draw.vertices.size() / sizeof(particletest::sVertex);
        for (size_t i = 0; i < count; ++i, index += 1.0) {
            particletest::sVertex v;
            std::memcpy(&v, draw.vertices.data() + i * sizeof v, sizeof v);
            double* s = sum.values;
            s[0] += 1.0;
            s[1] += v.x;
            s[2] += v.y;
            s[3] += double(v.x) * v.x;
            s[4] += double(v.y) * v.y;
            s[5] += v.x * (1.0 + std::fmod(index, 97.0));
            s[6] += v.y * (1.0 + std::fmod(index, 89.0));
            for (int c = 0; c < 4; ++c)
                s[7 + c] += double((v.color >> (8 * c)) & 0xFFu);
            s[11] += v.u + 2.0 * v.v;
        }
    }
    return sum;
}

std::string effectTrace(const std::string& name, const std::string& description)
{
    particletest::sKit kit;
    auto file = kit.load(particletest::blazeBytes(description));
    file->CreateTextures();
    SeedRandom(11);
    auto emitter = file->CreateEmitter(file->GetEmitter(0)->GetName());
    std::ostringstream out;
    out.precision(10);
    const float dt = 1.0f / 60.0f;
    for (int k = 0; k < 120; ++k) {
        const float t = float(k) * dt;
        emitter->Move(t, dt, 300.0f + 80.0f * std::sin(t * 2.0f), 200.0f + 40.0f * t, 0.0f, k < 90);
        if (k % 30 != 29)
            continue;
        kit.gpu->clearRecords();
        // The middle samples draw half: the newest, then picked at random.
        const bool half = k == 59 || k == 89;
        const int drawn = emitter->Render(half ? emitter->GetNumParticles() / 2 : -1, k == 89);
        if (k == 119) {
            const float transform[12] = {0.8f, -0.6f, 0, 20, 0.6f, 0.8f, 0, -10, 0, 0, 1, 0};
            emitter->SetTransform(transform);
            emitter->SetScale(1.5f);
            emitter->SetTint(1.0f, 0.5f, 0.8f, 0.9f);
            emitter->Render();
        }
        kit.library->Flush();
        out << name << " " << k << " " << emitter->GetNumParticles() << " " << drawn << " "
            << GetLiveParticleCount();
        for (double value : sumQuads(*kit.gpu).values)
            out << " " << value;
        out << "\n";
    }
    return out.str();
}

std::string readWhole(const std::filesystem::path& path)
{
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string fullTrace()
{
    std::string trace;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(zdtest::sourceDir()) / "data" / "particles")) {
        if (entry.path().extension() == ".effect")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& path : files)
        trace += effectTrace(path.stem().string(), readWhole(path));
    int made = 0;
    for (const char* description : kTraceEffects)
        trace += effectTrace("made" + std::to_string(made++), description);
    return trace;
}

} // namespace

TEST(ParticleReferenceTrace, ShippedAndMadeEffectsFollowTheRecordedTrace)
{
    const std::string trace = fullTrace();
    if (std::getenv("ZD_WRITE_GOLDEN") != nullptr) {
        std::ofstream(traceGolden) << trace;
        FAIL() << "rewrote " << traceGolden;
    }
    std::istringstream expected(readWhole(traceGolden)), actual(trace);
    std::string wantLine, gotLine;
    int lines = 0;
    while (std::getline(expected, wantLine)) {
        ASSERT_TRUE(std::getline(actual, gotLine)) << "trace ends before: " << wantLine;
        std::istringstream want(wantLine), got(gotLine);
        std::string wantName, gotName;
        want >> wantName;
        got >> gotName;
        ASSERT_EQ(gotName, wantName);
        // Counts are exact: the frame, particles alive, quads drawn, the
        // live particles of the kit and the vertices summed.
        for (int i = 0; i < 5; ++i) {
            int64_t a = 0, b = 0;
            want >> a;
            got >> b;
            EXPECT_EQ(b, a) << wantLine << "\n" << gotLine;
        }
        // Sums of positions and colours: within a millionth of the sum of
        // magnitudes plus a colour step per 16 vertices.
        for (int i = 1; i < 12; ++i) {
            double a = 0.0, b = 0.0;
            want >> a;
            got >> b;
            EXPECT_NEAR(b, a, 1e-6 * std::fabs(a) + 0.05) << "sum " << i << "\n"
                                                          << wantLine << "\n"
                                                          << gotLine;
        }
        ++lines;
    }
    EXPECT_FALSE(std::getline(actual, gotLine)) << "trace goes on: " << gotLine;
    EXPECT_GT(lines, 100);
}

#endif
