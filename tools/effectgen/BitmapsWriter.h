// Writes a shared bitmaps file: one atlas holding the pictures of many
// effects, each picture a list of frames given as rectangles in texture
// coordinates, found by the hash of the picture's name. Effect files whose
// pictures name the file ("atlas" in a description) carry no pictures of
// their own.
#pragma once

#include "EffectDescription.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace effectgen
{

// One image of the file: square frames of `size` pixels, blue, green, red,
// alpha, rows from the top.
struct sAtlasImage {
    std::string name;
    int size = 0;
    std::vector<std::vector<uint8_t>> frames;
};

// The one-at-a-time hash the reader finds images by; every character is
// added as a signed byte.
uint32_t bitmapsNameHash(const std::string& name);

// The images of a picture, drawn as the effect file would embed them.
sAtlasImage atlasImage(const sPicture& picture);

// The file: records sorted by name hash, then frames, then the atlas (rows of
// frames with a gap, a power of two wide and high). Throws std::runtime_error
// for two images whose names hash alike or an atlas beyond 4096 x 4096.
std::vector<uint8_t> writeBitmapsFile(const std::vector<sAtlasImage>& images);

// A "/"-separated relative path without empty, "." or ".." parts: the only
// shared bitmaps file names the generator writes into the data folder.
bool insideDataFolder(const std::string& name);

// The shared bitmaps files of a set of effects. Every picture that names a
// file, in an effect of a version that can refer to one, becomes an image of
// that file; pictures of one name in one file, from any effect, are the same
// image and must be drawn alike.
class cSharedBitmaps
{
  public:
    // Throws std::runtime_error for a file name outside the data folder or a
    // picture drawn differently from the image of its name already there.
    void add(const sEffect& effect);
    // Each file by its path inside the data folder, its images in name order.
    std::map<std::string, std::vector<uint8_t>> write() const;
    // The image names of one file, in name order (none for an unknown file).
    std::vector<std::string> imageNames(const std::string& file) const;

  private:
    std::map<std::string, std::map<std::string, sAtlasImage>> m_files;
};

} // namespace effectgen
