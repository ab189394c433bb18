// Start-up and read speed of the data layer: building the file manager's index
// over a tree of 10,000 loose files and two packs, and reading an enciphered
// file beside a plain memcpy of the same size (the ceiling for any read).
#include "TextConversions.h"
#include "file/CryptFile.h"
#include "file/FileManager.h"
#include "file/FileServices.h"
#include "file/MemoryFile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <minizip/zip.h>
#include <string>
#include <vector>

using namespace Engine;

namespace
{

constexpr int looseFiles = 10000;
constexpr int packEntries = 2500;

void writePack(const std::string& path, const std::string& prefix)
{
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    for (int i = 0; i < packEntries; ++i) {
        const std::string name =
            prefix + "/set" + std::to_string(i % 50) + "/item" + std::to_string(i) + ".xml";
        zip_fileinfo info{};
        zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, 0);
        zipWriteInFileInZip(zip, name.data(), static_cast<unsigned>(name.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
}

// The game folder with data/ holding 10,000 small files in 100 folders of two
// levels and two packs, and an empty per-user folder. Built once per run.
class cStartTree
{
  public:
    cStartTree()
    {
        std::string pattern = "/tmp/zd-data-bench-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            return;
        m_root = pattern;
        const std::string data = m_root + "/Game/data/";
        for (int i = 0; i < looseFiles; ++i) {
            const std::string folder =
                data + "area" + std::to_string(i % 10) + "/kind" + std::to_string(i % 100) + "/";
            if (i < 100)
                std::filesystem::create_directories(folder);
            std::ofstream(folder + "file" + std::to_string(i) + ".xml") << "<x/>";
        }
        writePack(data + "content.pack", "packed");
        writePack(data + "patch.pack", "patched");
    }
    ~cStartTree()
    {
        std::error_code error;
        if (!m_root.empty())
            std::filesystem::remove_all(m_root, error);
    }
    cStartTree(const cStartTree&) = delete;
    cStartTree& operator=(const cStartTree&) = delete;

    const std::string& root() const { return m_root; }

  private:
    std::string m_root;
};

void FileIndexAtStart(benchmark::State& state)
{
    static const cStartTree tree;
    fileServices().debugPrint = [](const std::string&) {};
    fileServices().appDataFolder = [] { return utf8ToWide(tree.root() + "/User"); };
    fileServices().appFolderNames = [] { return sAppFolderNames{u"Bench", u""}; };
    size_t names = 0;
    for (auto _ : state) {
        cFileManager manager(utf8ToWide(tree.root() + "/Game"), "pack");
        std::vector<std::string> listed;
        manager.listFiles("", listed, true);
        names = listed.size();
    }
    state.counters["indexed"] = static_cast<double>(names);
    resetFileServices();
}
BENCHMARK(FileIndexAtStart)->Unit(benchmark::kMillisecond);

std::vector<uint8_t> encipheredImage(size_t contentSize)
{
    static constexpr uint8_t key[4] = {0x5A, 0xC3, 0x96, 0x2D};
    std::vector<uint8_t> bytes = {'S', 'E', 'C', 'F'};
    for (size_t i = 0; i < contentSize; ++i)
        bytes.push_back(static_cast<uint8_t>((i * 31) ^ key[i % 4]));
    return bytes;
}

// The whole content read through the enciphered layer from a file already in
// memory: the cost of the layer itself, with no disk in the way.
void CryptReadFromMemory(benchmark::State& state)
{
    const auto size = static_cast<size_t>(state.range(0));
    const std::vector<uint8_t> image = encipheredImage(size);
    std::vector<uint8_t> out(size);
    cCryptFile file(std::make_unique<cMemoryFile>(image));
    for (auto _ : state) {
        file.seek(0, fileSeekSet);
        benchmark::DoNotOptimize(file.read(out.data(), static_cast<int>(size)));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(CryptReadFromMemory)->Arg(64 << 10)->Arg(1 << 20)->Arg(16 << 20);

// The same amount copied with memcpy between the same two buffers.
void MemcpyOfSameSize(benchmark::State& state)
{
    const auto size = static_cast<size_t>(state.range(0));
    const std::vector<uint8_t> image = encipheredImage(size);
    std::vector<uint8_t> out(size);
    for (auto _ : state) {
        std::memcpy(out.data(), image.data() + 4, size);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(MemcpyOfSameSize)->Arg(64 << 10)->Arg(1 << 20)->Arg(16 << 20);

} // namespace
