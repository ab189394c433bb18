// Shared by the effect layer's tests: an effects manager on the recording
// null device whose catalogue and effect files are written in the test, the
// files by the effect generator's description reader and writer.
#pragma once

#include "GpuDevice.h"
#include "blazeparticles/BlazeParticles.h"
#include "game/ExplodingManager.h"
#include "xml/XML.h"

#if defined(ZD_HAVE_EFFECTGEN)
#include "BlazeWriter.h"
#include "EffectDescription.h"
#endif

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace effectstest
{

#if defined(ZD_HAVE_EFFECTGEN)

// A burst of `count` particles living `ticks` fiftieths of a second, drawn
// additive or alpha-blended; the emitter and file are named `name`.
inline std::string burstEffect(const std::string& name, int count, int ticks, bool additive = true)
{
    return "effect " + name + "\npicture dot\n  image dot 8\nend\nemitter " + name +
           "\n  layer spark\n    picture 1\n    additive " + (additive ? "1" : "0") +
           "\n    burst " + std::to_string(count) + "\n    life " + std::to_string(ticks) +
           "\n    velocity 10\n  end\nend\n";
}

// Particles born without end, `rate` a second, each living one second.
inline std::string streamEffect(const std::string& name, int rate)
{
    return "effect " + name + "\npicture dot\n  image dot 8\nend\nemitter " + name +
           "\n  layer flow\n    picture 1\n    rate " + std::to_string(rate) +
           "\n    life 50\n    velocity 10\n  end\nend\n";
}

struct sEffectsFixture {
    // catalogue: the children of the "particles" element; effects: file path
    // to description text. A path without a description does not open.
    sEffectsFixture(const std::string& catalogue, const std::map<std::string, std::string>& effects,
                    const std::string& particlesAttributes = "")
    {
        Engine::platform::gpu::sPresentParameters params;
        params.width = 960;
        params.height = 640;
        gpu = Engine::platform::gpu::createNullDevice(params);
        for (const auto& [path, description] : effects)
            files[path] = effectgen::writeBlaze(effectgen::parseEffect(description), 0x28000);
        const std::string text =
            "<root><particles " + particlesAttributes + ">" + catalogue + "</particles></root>";
        document = std::make_unique<Engine::cXML>(text.c_str(), text.size());
        manager = std::make_unique<cExplodingManager>(
            *gpu, document.get(), [this](const std::string& path) {
                ++opened[path];
                const auto file = files.find(path);
                return file != files.end() ? BlazeParticles::CreateMemoryFileIO(file->second)
                                           : nullptr;
            });
        manager->setSpeedSource([this] { return speed; });
    }

    std::unique_ptr<Engine::platform::gpu::iRecordingDevice> gpu;
    std::map<std::string, std::vector<uint8_t>> files;
    std::map<std::string, int> opened;
    std::unique_ptr<Engine::cXML> document;
    sEffectsSpeed speed;
    std::unique_ptr<cExplodingManager> manager;
};

#endif

// Replaces the frame rate the emitters' thinning reads for one scope.
struct sFrameRate {
    explicit sFrameRate(float fps)
    {
        cEmitter::setFrameRateSource([fps] { return fps; });
    }
    ~sFrameRate() { cEmitter::setFrameRateSource(nullptr); }
};

} // namespace effectstest
