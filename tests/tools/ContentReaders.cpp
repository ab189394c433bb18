/*
 * Reads shipped content for the tests: whole files, sorted file lists, throwaway folders, a
 * spawned program's exit code, and decoders for PNG, a binary font, Ogg and WAV sound, zip
 * archives and XML. Each decoder takes the bytes whole and throws std::runtime_error on anything
 * outside the narrow layout it accepts, so a test fails on malformed data instead of reading past
 * it. The Ogg reader drives vorbisfile through an in-memory cursor, and the XML reader builds a
 * tree from expat's callbacks with a stack of open elements. compareWithBuilt ties listFiles and
 * readBytes together to hold a fresh output folder to the built one.
 */
#include "support/tools/ContentReaders.h"

#include <expat.h>
#include <minizip/unzip.h>
#include <spawn.h>
#include <sys/wait.h>
#include <vorbis/vorbisfile.h>
#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

// Passed to posix_spawn so the child inherits the test process's environment variables.
extern char** environ;

namespace contenttest
{

std::vector<uint8_t> readBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    // istreambuf_iterator skips no whitespace, so every byte of the file is kept.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> listFiles(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        if (e.is_regular_file())
            names.push_back(std::filesystem::relative(e.path(), folder).generic_string());
    // Sorting makes the order independent of directory iteration, so the first difference reported
    // is always the same one.
    std::sort(names.begin(), names.end());
    return names;
}

TempDir::TempDir()
{
    // mkdtemp rewrites the six X's in place, which is why the pattern lives in a writable
    // std::string.
    std::string pattern = (std::filesystem::temp_directory_path() / "zdcontent-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder");
    m_path = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing; a folder that cannot be removed
    // is left behind.
    std::filesystem::remove_all(m_path, ignored);
}

// Returns the program's exit status, or -1 when it cannot be spawned, cannot be waited for, or
// ends by a signal; posix_spawn does not search PATH, so program must be a path.
int runProgram(const std::string& program, const std::vector<std::string>& args)
{
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into the strings of all, which must stay alive until the spawn has copied them.
    for (auto& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

namespace
{

// PNG stores its numbers big-endian; the font and WAV readers use the little-endian helpers below.
uint32_t be32(const uint8_t* p)
{
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
uint16_t le16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t le32(const uint8_t* p)
{
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

} // namespace

Image decodePng(const std::vector<uint8_t>& bytes)
{
    // Only 8-bit RGBA, non-interlaced images are accepted, returned top row first at four bytes
    // per pixel.
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (bytes.size() < 8 || std::memcmp(bytes.data(), signature, 8) != 0)
        throw std::runtime_error("bad PNG signature");
    Image img;
    std::vector<uint8_t> idat;
    bool seenHeader = false;
    bool seenEnd = false;
    size_t pos = 8;
    while (pos < bytes.size()) {
        // Each chunk is a 4-byte length, 4-byte type, body and 4-byte CRC, so 12 bytes of framing
        // around the body.
        if (bytes.size() - pos < 12)
            throw std::runtime_error("truncated PNG chunk");
        const uint32_t length = be32(&bytes[pos]);
        // Comparing against the bytes left minus 12 avoids overflowing pos + 12 + length.
        if (length > bytes.size() - pos - 12)
            throw std::runtime_error("PNG chunk runs past the end");
        const uint8_t* type = &bytes[pos + 4];
        const uint8_t* body = type + 4;
        const uint32_t stored = be32(body + length);
        // The CRC covers the type and body but not the length, hence length + 4 bytes from type.
        const uLong crc = crc32(crc32(0L, Z_NULL, 0), type, length + 4);
        if (stored != static_cast<uint32_t>(crc))
            throw std::runtime_error("PNG chunk CRC mismatch");
        const std::string name(reinterpret_cast<const char*>(type), 4);
        if (name == "IHDR") {
            if (length != 13 || seenHeader)
                throw std::runtime_error("bad IHDR");
            img.width = be32(body);
            img.height = be32(body + 4);
            // Bit depth 8, colour type 6 (RGBA), and compression, filter and interlace methods all
            // 0.
            if (body[8] != 8 || body[9] != 6 || body[10] != 0 || body[11] != 0 || body[12] != 0)
                throw std::runtime_error("not an 8-bit RGBA PNG");
            seenHeader = true;
        } else if (name == "IDAT") {
            idat.insert(idat.end(), body, body + length);
        } else if (name == "IEND") {
            seenEnd = true;
            // The advance must happen here because break skips the one below, and pos has to land
            // exactly on the file's end for the trailing-bytes check.
            pos += 12 + length;
            break;
        }
        pos += 12 + length;
    }
    if (!seenHeader || !seenEnd || idat.empty() || pos != bytes.size())
        throw std::runtime_error("PNG lacks IHDR, IDAT or IEND, or has trailing bytes");
    // Capping each side at 16384 bounds the inflate buffer at about 1 GiB: (65536 + 1) × 16384
    // bytes.
    if (img.width == 0 || img.height == 0 || img.width > 16384 || img.height > 16384)
        throw std::runtime_error("PNG size out of range");

    const size_t stride = static_cast<size_t>(img.width) * 4;
    // Every inflated row starts with its filter byte; a 2-pixel-wide image has stride 8 and 9-byte
    // rows.
    std::vector<uint8_t> raw((stride + 1) * img.height);
    uLongf rawSize = static_cast<uLongf>(raw.size());
    // The inflated size must match exactly: too much data fails uncompress, too little leaves
    // rawSize short.
    if (uncompress(raw.data(), &rawSize, idat.data(), static_cast<uLong>(idat.size())) != Z_OK ||
        rawSize != raw.size())
        throw std::runtime_error("PNG data does not inflate to the image size");

    img.rgba.resize(stride * img.height);
    // The row above the first is taken as all zeros.
    std::vector<uint8_t> zero(stride, 0);
    for (uint32_t y = 0; y < img.height; ++y) {
        const uint8_t filter = raw[y * (stride + 1)];
        const uint8_t* src = &raw[y * (stride + 1) + 1];
        uint8_t* row = &img.rgba[y * stride];
        // Filters predict from already reconstructed bytes, so prev points into the output, not
        // into raw.
        const uint8_t* prev = y > 0 ? row - stride : zero.data();
        for (size_t i = 0; i < stride; ++i) {
            // a is the same channel one pixel left and c the one above-left, both zero at the left
            // edge.
            const int a = i >= 4 ? row[i - 4] : 0;
            const int b = prev[i];
            const int c = i >= 4 ? prev[i - 4] : 0;
            int pred = 0;
            switch (filter) {
            case 0:
                break;
            case 1:
                pred = a;
                break;
            case 2:
                pred = b;
                break;
            case 3:
                pred = (a + b) / 2;
                break;
            case 4: {
                const int p = a + b - c;
                const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                // Paeth ties favour a, then b; for a=10, b=20, c=15, p=15 gives pa=5, pb=5, pc=0,
                // so c is chosen.
                pred = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
                break;
            }
            default:
                throw std::runtime_error("bad PNG row filter");
            }
            // The cast wraps the sum modulo 256, as the filters require.
            row[i] = static_cast<uint8_t>(src[i] + pred);
        }
    }
    return img;
}

FontFile readFontFile(const std::vector<uint8_t>& bytes)
{
    // Layout: magic, range count, 6-byte ranges, glyph count, then 20-byte glyph records of five
    // floats.
    if (bytes.size() < 8 || le32(bytes.data()) != 0x666F6E74)
        throw std::runtime_error("font magic missing");
    FontFile font;
    const uint32_t r = le32(&bytes[4]);
    // Dividing instead of multiplying avoids overflow; a 20-byte file allows at most (20 - 8) / 6
    // = 2 ranges.
    if (r > (bytes.size() - 8) / 6)
        throw std::runtime_error("range count exceeds the file");
    size_t pos = 8;
    for (uint32_t i = 0; i < r; ++i, pos += 6)
        font.ranges.push_back({le16(&bytes[pos]), le16(&bytes[pos + 2]), le16(&bytes[pos + 4])});
    if (bytes.size() - pos < 4)
        throw std::runtime_error("glyph count missing");
    const uint32_t g = le32(&bytes[pos]);
    pos += 4;
    // Extra or missing bytes after the glyphs reject the file; g * 20 is computed in size_t.
    if (bytes.size() - pos != static_cast<size_t>(g) * 20)
        throw std::runtime_error("glyph records do not fill the rest of the file exactly");
    for (uint32_t i = 0; i < g; ++i, pos += 20) {
        FontGlyph glyph;
        // bit_cast reinterprets the little-endian bits as a float without conversion.
        glyph.leftU = std::bit_cast<float>(le32(&bytes[pos]));
        glyph.firstV = std::bit_cast<float>(le32(&bytes[pos + 4]));
        glyph.rightU = std::bit_cast<float>(le32(&bytes[pos + 8]));
        glyph.secondV = std::bit_cast<float>(le32(&bytes[pos + 12]));
        glyph.advance = std::bit_cast<float>(le32(&bytes[pos + 16]));
        font.glyphs.push_back(glyph);
    }
    // The game walks the ranges in order of their last code.
    std::map<uint16_t, FontRange> byLast;
    for (const FontRange& range : font.ranges)
        byLast[range.last] = range;
    size_t next = 0;
    // Glyphs are handed out in order of the ranges' last codes: ranges 65–67 and 48–57 give glyphs
    // 0–9 to 48–57 and 10–12 to 65–67.
    for (const auto& [last, range] : byLast) {
        // Codes past the last glyph get no entry, and a 32-bit counter keeps a range ending at
        // 65535 from looping forever.
        for (uint32_t code = range.first; code <= range.last && next < font.glyphs.size(); ++code)
            font.byCode[static_cast<uint16_t>(code)] = font.glyphs[next++];
    }
    return font;
}

double Pcm::peak() const
{
    int best = 0;
    for (const int16_t s : samples)
        best = std::max(best, std::abs(static_cast<int>(s)));
    // Dividing by 32768 makes a sample of -32768 read as exactly 1.0; no samples give 0.
    return best / 32768.0;
}

double Pcm::rms() const
{
    // Guards the division below; each sample is scaled into [-1, 1), so a steady ±16384 gives 0.5.
    if (samples.empty())
        return 0.0;
    double sum = 0;
    for (const int16_t s : samples)
        sum += (s / 32768.0) * (s / 32768.0);
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

namespace
{

// The cursor vorbisfile's callbacks move; the vector it points to must outlive the decoder.
struct MemoryStream {
    const std::vector<uint8_t>* bytes;
    size_t pos = 0;
};

size_t memRead(void* out, size_t size, size_t count, void* source)
{
    auto* s = static_cast<MemoryStream*>(source);
    const size_t want = size * count;
    // Reads clamp at the end, so a short count, and finally 0, tell vorbisfile the stream has
    // ended.
    const size_t have = std::min(want, s->bytes->size() - s->pos);
    std::memcpy(out, s->bytes->data() + s->pos, have);
    s->pos += have;
    // Returns whole items read, as fread does; an item size of zero yields 0 rather than a
    // division by zero.
    return size > 0 ? have / size : 0;
}

int memSeek(void* source, ogg_int64_t offset, int whence)
{
    auto* s = static_cast<MemoryStream*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR)
        base = static_cast<ogg_int64_t>(s->pos);
    else if (whence == SEEK_END)
        base = static_cast<ogg_int64_t>(s->bytes->size());
    const ogg_int64_t target = base + offset;
    // Unlike fseek, a target beyond the end is refused; 0 and -1 are the success and failure
    // values vorbisfile expects.
    if (target < 0 || target > static_cast<ogg_int64_t>(s->bytes->size()))
        return -1;
    s->pos = static_cast<size_t>(target);
    return 0;
}

long memTell(void* source)
{
    return static_cast<long>(static_cast<MemoryStream*>(source)->pos);
}

} // namespace

Pcm decodeOgg(const std::vector<uint8_t>& bytes, int64_t* declaredFrames)
{
    MemoryStream stream{&bytes};
    OggVorbis_File vf;
    // No close callback is given because the stream owns nothing; the seek callback makes the
    // stream seekable, which ov_pcm_total needs.
    const ov_callbacks callbacks{memRead, memSeek, nullptr, memTell};
    if (ov_open_callbacks(&stream, &vf, nullptr, 0, callbacks) < 0)
        throw std::runtime_error("vorbisfile does not accept the stream");
    Pcm pcm;
    const vorbis_info* info = ov_info(&vf, -1);
    pcm.channels = info->channels;
    pcm.rate = info->rate;
    if (declaredFrames != nullptr)
        *declaredFrames = ov_pcm_total(&vf, -1);
    char buffer[8192];
    int section = 0;
    for (;;) {
        // Asks for little-endian, 2-byte, signed samples, interleaved across channels; got counts
        // bytes.
        const long got = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section);
        if (got < 0) {
            // The decoder is released before throwing so its buffers are not leaked.
            ov_clear(&vf);
            throw std::runtime_error("Ogg stream has a decoding error");
        }
        if (got == 0)
            break;
        const auto* s = reinterpret_cast<const int16_t*>(buffer);
        pcm.samples.insert(pcm.samples.end(), s, s + got / 2);
    }
    ov_clear(&vf);
    return pcm;
}

Pcm decodeWav(const std::vector<uint8_t>& b)
{
    // Only the plain layout is accepted: RIFF header, fmt chunk at offset 12, data chunk straight
    // after it.
    if (b.size() < 44 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
        std::memcmp(&b[8], "WAVE", 4) != 0 || std::memcmp(&b[12], "fmt ", 4) != 0)
        throw std::runtime_error("not a RIFF/WAVE file with a leading fmt chunk");
    // The RIFF size excludes the 8 bytes of the tag and the size field themselves.
    if (le32(&b[4]) != b.size() - 8)
        throw std::runtime_error("RIFF size does not match the file");
    const uint32_t fmtSize = le32(&b[16]);
    // The last bound makes sure the data chunk's 8-byte header fits after fmt.
    if (fmtSize < 16 || fmtSize >= 1024 || 20 + fmtSize + 8 > b.size())
        throw std::runtime_error("bad fmt chunk");
    Pcm pcm;
    pcm.channels = le16(&b[22]);
    pcm.rate = static_cast<long>(le32(&b[24]));
    // Format tag 1 is integer PCM; offset 34 holds bits per sample.
    if (le16(&b[20]) != 1 || le16(&b[34]) != 16)
        throw std::runtime_error("not 16-bit PCM");
    // 12 bytes of RIFF header plus the 8-byte fmt header precede the fmt body; with fmtSize 16,
    // data sits at 36 and samples start at 44.
    const size_t data = 20 + fmtSize;
    if (std::memcmp(&b[data], "data", 4) != 0)
        throw std::runtime_error("data chunk does not follow fmt");
    const uint32_t size = le32(&b[data + 4]);
    // The data must fill the rest of the file exactly and hold whole 16-bit samples.
    if (size != b.size() - data - 8 || size % 2 != 0)
        throw std::runtime_error("data size does not match the file");
    // Samples stay interleaved across channels, as in the file.
    for (size_t i = data + 8; i < b.size(); i += 2)
        pcm.samples.push_back(static_cast<int16_t>(le16(&b[i])));
    return pcm;
}

std::vector<ZipEntry> readZip(const std::filesystem::path& file)
{
    unzFile zip = unzOpen(file.c_str());
    if (zip == nullptr)
        throw std::runtime_error("minizip cannot open " + file.string());
    std::vector<ZipEntry> entries;
    // Entries come back in the archive's own order, with the DOS timestamp kept raw.
    for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
        unz_file_info info;
        char name[512];
        if (unzGetCurrentFileInfo(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
            break;
        ZipEntry e;
        e.name = name;
        e.dosDate = static_cast<uint32_t>(info.dosDate);
        // The buffer is sized from the declared size, so a short read fails the byte-count check.
        e.data.resize(info.uncompressed_size);
        if (unzOpenCurrentFile(zip) != UNZ_OK)
            break;
        const int got =
            unzReadCurrentFile(zip, e.data.data(), static_cast<unsigned>(e.data.size()));
        const int closed = unzCloseCurrentFile(zip); // checks the entry's CRC
        if (got != static_cast<int>(e.data.size()) || closed != UNZ_OK) {
            unzClose(zip);
            throw std::runtime_error("entry " + e.name + " does not read back");
        }
        entries.push_back(std::move(e));
    }
    unzClose(zip);
    return entries;
}

const XmlNode* XmlNode::child(const std::string& childName) const
{
    // Returns the first child of that name, or null when none matches.
    for (const auto& c : children)
        if (c->name == childName)
            return c.get();
    return nullptr;
}

namespace
{

struct XmlBuilder {
    std::unique_ptr<XmlNode> root;
    // The open elements from root to the current one; these raw pointers stay valid because moving
    // a unique_ptr never moves the node it owns.
    std::vector<XmlNode*> stack;
};

void onStart(void* user, const XML_Char* name, const XML_Char** attrs)
{
    auto* b = static_cast<XmlBuilder*>(user);
    auto node = std::make_unique<XmlNode>();
    node->name = name;
    // expat passes attributes as a null-terminated array of name, value pairs.
    for (int i = 0; attrs[i] != nullptr; i += 2)
        node->attributes[attrs[i]] = attrs[i + 1];
    // The pointer is taken before node is moved from and becomes empty.
    XmlNode* raw = node.get();
    if (b->stack.empty())
        b->root = std::move(node);
    else
        b->stack.back()->children.push_back(std::move(node));
    b->stack.push_back(raw);
}

void onEnd(void* user, const XML_Char*)
{
    static_cast<XmlBuilder*>(user)->stack.pop_back();
}

void onText(void* user, const XML_Char* text, int length)
{
    auto* b = static_cast<XmlBuilder*>(user);
    // expat may split one run of text over several calls, hence append; whitespace between
    // children collects too.
    if (!b->stack.empty())
        b->stack.back()->text.append(text, static_cast<size_t>(length));
}

} // namespace

std::unique_ptr<XmlNode> parseXml(const std::vector<uint8_t>& bytes)
{
    XmlBuilder builder;
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, &builder);
    XML_SetElementHandler(parser, onStart, onEnd);
    XML_SetCharacterDataHandler(parser, onText);
    const bool ok = XML_Parse(parser, reinterpret_cast<const char*>(bytes.data()),
                              static_cast<int>(bytes.size()), 1) == XML_STATUS_OK;
    // The message is read before the parser that owns it is freed.
    const std::string error = ok ? "" : XML_ErrorString(XML_GetErrorCode(parser));
    XML_ParserFree(parser);
    if (!ok || !builder.root)
        throw std::runtime_error("XML is not well-formed: " + error);
    return std::move(builder.root);
}

// Returns the first problem found, or empty when every fresh file exists in the build with
// identical bytes; files only in the build are not reported.
std::string compareWithBuilt(const std::filesystem::path& fresh, const std::filesystem::path& built)
{
    const auto names = listFiles(fresh);
    if (names.empty())
        return "the new run wrote nothing";
    for (const std::string& name : names) {
        if (!std::filesystem::exists(built / name))
            return name + " is missing from the build";
        if (readBytes(fresh / name) != readBytes(built / name))
            return name + " differs";
    }
    return "";
}

} // namespace contenttest
