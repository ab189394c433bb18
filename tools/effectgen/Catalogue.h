// The effects catalogue the game reads (particles/particles.xml): one entry
// per generated effect, naming its file and how it plays.
#pragma once

#include "EffectDescription.h"

#include <string>
#include <vector>

namespace effectgen
{

// Effects may together hold this many live particles (the catalogue's limit).
constexpr int kCatalogueMaxParticles = 6000;

// The file an effect is written to, relative to the data folder.
std::string effectFileName(const sEffect& effect);

// One entry: name, file, runs, pause between runs, pause and speed-up
// handling and the place it plays at when its spawner gives none. Numbers
// are written with "." whatever the locale.
std::string catalogueEntry(const sEffect& effect);

// The whole document around the entries.
std::string catalogueDocument(const std::vector<std::string>& entries);

} // namespace effectgen
