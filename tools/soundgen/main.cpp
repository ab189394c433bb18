// soundgen DATA_DIR
// Writes the game's sounds into the data folder: sounds/<name>.ogg for every
// effect (sounds/<name>.wav for the interface clicks instead) and the looping
// menu music music/menu.ogg.
#include "BattleSignals.h"
#include "CastleSounds.h"
#include "DialogSounds.h"
#include "Effects.h"
#include "Encoders.h"
#include "EnemySounds.h"
#include "Files.h"
#include "GunSounds.h"
#include "MagicSounds.h"
#include "Music.h"
#include "ToolMain.h"
#include "TowerShopSounds.h"

#include <exception>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace
{

// A fixed serial number per file, derived from its name (FNV-1a).
int serialFor(const std::string& name)
{
    uint32_t h = 2166136261u;
    for (const char c : name) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    // Masking to 31 bits keeps the result non-negative once it is cast to int.
    return static_cast<int>(h & 0x7FFFFFFF);
}

} // namespace

int main(int argc, char** argv)
{
    try {
        // Element 0 of the returned arguments is the DATA_DIR operand.
        const std::string data = zdtools::toolArguments(argc, argv, "DATA_DIR")[0];
        namespace snd = zdtools::sound;
        // Effects are written in the order they are appended here, starting with the general
        // effects.
        std::vector<snd::Effect> effects = snd::makeEffects();
        for (snd::Effect& effect : snd::makeEnemySounds())
            effects.push_back(std::move(effect));
        for (snd::Effect& effect : snd::makeDialogSounds())
            effects.push_back(std::move(effect));
        for (snd::Effect& effect : snd::makeGunSounds())
            effects.push_back(std::move(effect));
        for (snd::Effect& effect : snd::makeMagicSounds())
            effects.push_back(std::move(effect));
        for (snd::Effect& effect : snd::makeTowerShopSounds())
            effects.push_back(std::move(effect));
        for (snd::Effect& effect : snd::makeCastleSounds())
            effects.push_back(std::move(effect));
        for (snd::Effect& effect : snd::makeBattleSignals())
            effects.push_back(std::move(effect));
        for (const auto& effect : effects) {
            // The same base string names the file and seeds its serial, so a given file gets the
            // same serial on every run.
            const std::string base = "sounds/" + effect.name;
            // Effects flagged asWav are written as WAV; all others are encoded to Ogg.
            if (effect.asWav) {
                zdtools::writeFile(data, base + ".wav",
                                   snd::encodeWav({effect.samples}, snd::sampleRate));
                // An Ogg copy an earlier generator wrote would ship unused.
                std::filesystem::remove(std::filesystem::path(data) / (base + ".ogg"));
            } else {
                zdtools::writeFile(
                    data, base + ".ogg",
                    snd::encodeOgg({effect.samples}, snd::sampleRate, 0.4f, serialFor(base)));
            }
        }
        // The menu loop is written as a two-channel Ogg, left then right, with its own
        // name-derived serial.
        const auto music = snd::makeMenuMusic();
        zdtools::writeFile(data, "music/menu.ogg",
                           snd::encodeOgg({music.left, music.right}, snd::sampleRate, 0.3f,
                                          serialFor("music/menu")));
    } catch (const std::exception& e) {
        // Any exception from generation, encoding or writing ends the tool through toolFailed, and
        // its result becomes the exit code.
        return zdtools::toolFailed("soundgen", e);
    }
    return 0;
}
