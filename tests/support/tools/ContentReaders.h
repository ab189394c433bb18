// Independent readers for what the content tools write, used by the tool
// tests to check the files against their formats: PNG (chunks, CRCs,
// inflate, row filters), the bitmap-font file, Ogg Vorbis through vorbisfile,
// WAV, zip packs through minizip, and a small XML tree through Expat.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace contenttest
{

std::vector<uint8_t> readBytes(const std::filesystem::path& file);
// Every regular file below the folder, relative "/"-separated names, sorted.
std::vector<std::string> listFiles(const std::filesystem::path& folder);

// A fresh folder below the system's temporary folder, removed on destruction.
class TempDir
{
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }

  private:
    std::filesystem::path m_path;
};

// Runs the program with the arguments (no shell) and returns its exit code.
int runProgram(const std::string& program, const std::vector<std::string>& args);

struct Image {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* at(uint32_t x, uint32_t y) const
    {
        return &rgba[(static_cast<size_t>(y) * width + x) * 4];
    }
};
// Throws std::runtime_error with the reason when the bytes are not a valid
// 8-bit RGBA PNG (bad signature, chunk CRC, missing chunk, bad filter ...).
Image decodePng(const std::vector<uint8_t>& bytes);

struct FontRange {
    uint16_t first = 0;
    uint16_t last = 0;
    uint16_t extra = 0;
};
struct FontGlyph {
    float leftU = 0, firstV = 0, rightU = 0, secondV = 0, advance = 0;
};
struct FontFile {
    std::vector<FontRange> ranges;
    std::vector<FontGlyph> glyphs;
    // Glyph of each character, assigned as the game assigns them.
    std::map<uint16_t, FontGlyph> byCode;
};
// Throws when the magic, the counts or the size do not agree.
FontFile readFontFile(const std::vector<uint8_t>& bytes);

struct Pcm {
    int channels = 0;
    long rate = 0;
    std::vector<int16_t> samples; // interleaved
    size_t frames() const
    {
        return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0;
    }
    double peak() const;
    double rms() const;
};
// Decodes an Ogg Vorbis stream from memory; throws when vorbisfile refuses it.
Pcm decodeOgg(const std::vector<uint8_t>& bytes, int64_t* declaredFrames = nullptr);
// Reads a 16-bit PCM RIFF/WAVE file with "fmt " followed by "data".
Pcm decodeWav(const std::vector<uint8_t>& bytes);

struct ZipEntry {
    std::string name;
    std::vector<uint8_t> data;
    uint32_t dosDate = 0;
};
std::vector<ZipEntry> readZip(const std::filesystem::path& file);

struct XmlNode {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::string text;
    std::vector<std::unique_ptr<XmlNode>> children;
    const XmlNode* child(const std::string& childName) const;
};
// Throws with Expat's message when the document is not well-formed.
std::unique_ptr<XmlNode> parseXml(const std::vector<uint8_t>& bytes);

// Empty when every file of the fresh folder lies in the other one with the
// same bytes (a generator's new run against what the build wrote); else the
// first file that is missing or differs.
std::string compareWithBuilt(const std::filesystem::path& fresh,
                             const std::filesystem::path& built);

} // namespace contenttest
