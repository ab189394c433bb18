// Speed of the file layer: enciphered reads and writes (block I/O against the
// byte-per-call original), a whole save through the file manager, and name
// lookups in an index of several thousand names.
#include "TextConversions.h"
#include "file/CryptFile.h"
#include "file/FileManager.h"
#include "file/FileServices.h"
#include "file/RealFile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <minizip/zip.h>
#include <string>
#include <vector>

using namespace Engine;

namespace
{

class cBenchFolder
{
  public:
    cBenchFolder()
    {
        std::string pattern = "/tmp/zd-file-bench-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
    }
    ~cBenchFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    const std::string& path() const { return m_path; }

  private:
    std::string m_path;
};

// The file object is built and destroyed inside each iteration, so opening and closing the file
// are timed together with the single write of range(0) bytes.
void CryptWrite(benchmark::State& state)
{
    cBenchFolder folder;
    const std::string path = folder.path() + "/save.bin";
    // The payload sizes come from the registered Args: 4 << 10 = 4096, 256 << 10 = 262144 and 4 <<
    // 20 = 4194304 bytes.
    const std::vector<char> content(static_cast<size_t>(state.range(0)), 'x');
    for (auto _ : state) {
        cCryptFile file(
            std::make_unique<cRealFile>(path, fileAccessRead | fileAccessWrite, fileCreateAlways));
        benchmark::DoNotOptimize(file.write(content.data(), static_cast<int>(content.size())));
    }
    // The throughput is the iteration count times the payload size. For example, 1000 iterations
    // of 4096 bytes report 4,096,000 bytes.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(CryptWrite)->Arg(4 << 10)->Arg(256 << 10)->Arg(4 << 20);

void CryptRead(benchmark::State& state)
{
    cBenchFolder folder;
    const std::string path = folder.path() + "/save.bin";
    std::vector<char> content(static_cast<size_t>(state.range(0)), 'x');
    {
        cCryptFile file(
            std::make_unique<cRealFile>(path, fileAccessRead | fileAccessWrite, fileCreateAlways));
        file.write(content.data(), static_cast<int>(content.size()));
    }
    for (auto _ : state) {
        // Each iteration opens the existing file read-only, so only the open and the read are
        // timed.
        cCryptFile file(std::make_unique<cRealFile>(path, fileAccessRead, fileOpenExisting));
        // content is reused as the read buffer. The read's result goes through DoNotOptimize so
        // the call cannot be dropped.
        benchmark::DoNotOptimize(file.read(content.data(), static_cast<int>(content.size())));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(CryptRead)->Arg(4 << 10)->Arg(256 << 10)->Arg(4 << 20);

// The byte-per-call write the block writer replaced, for comparison.
void CryptWriteBytewise(benchmark::State& state)
{
    cBenchFolder folder;
    const std::string path = folder.path() + "/save.bin";
    const std::vector<char> content(static_cast<size_t>(state.range(0)), 'x');
    for (auto _ : state) {
        cCryptFile file(
            std::make_unique<cRealFile>(path, fileAccessRead | fileAccessWrite, fileCreateAlways));
        // One call per byte, so the 4 KiB case makes 4096 write calls per iteration.
        for (char byte : content)
            file.write(&byte, 1);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(CryptWriteBytewise)->Arg(4 << 10)->Arg(64 << 10);

// A world of one pack with `range` names and a user folder, for the manager.
class cBenchWorld
{
  public:
    // Builds <folder>/Game/data/content.pack with one deflated entry per name, and each entry's
    // content is its own name. Entries are spread over 37 folders by i % 37; for example, i = 40
    // gives "Folder3/Entry40.xml".
    explicit cBenchWorld(int names)
    {
        const std::string data = m_folder.path() + "/Game/data/";
        std::filesystem::create_directories(data);
        zipFile zip = zipOpen64((data + "content.pack").c_str(), APPEND_STATUS_CREATE);
        for (int i = 0; i < names; ++i) {
            const std::string name =
                "Folder" + std::to_string(i % 37) + "/Entry" + std::to_string(i) + ".xml";
            m_names.push_back(name);
            zip_fileinfo info{};
            zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                  Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0);
            zipWriteInFileInZip(zip, name.data(), static_cast<unsigned>(name.size()));
            zipCloseFileInZip(zip);
        }
        zipClose(zip, nullptr);
        // These program-wide hooks are set before the manager is built: debug output is silenced,
        // the user folder is placed inside the temporary folder, and the app folder names are
        // fixed.
        fileServices().debugPrint = [](const std::string&) {};
        fileServices().appDataFolder = [this] { return utf8ToWide(m_folder.path() + "/User"); };
        fileServices().appFolderNames = [] { return sAppFolderNames{u"Bench", u""}; };
        // The manager gets the Game folder and "pack", which matches the extension of the archive
        // written above.
        m_manager = std::make_unique<cFileManager>(utf8ToWide(m_folder.path() + "/Game"), "pack");
    }
    ~cBenchWorld()
    {
        // The manager is released before the services are reset, while its hooks still point at
        // this world's folder.
        m_manager.reset();
        resetFileServices();
    }
    cFileManager& manager() { return *m_manager; }
    const std::vector<std::string>& names() const { return m_names; }

  private:
    // m_folder is declared first, so it is destroyed last and the folder is removed only after the
    // manager is gone.
    cBenchFolder m_folder;
    std::vector<std::string> m_names;
    std::unique_ptr<cFileManager> m_manager;
};

void NameLookup(benchmark::State& state)
{
    cBenchWorld world(static_cast<int>(state.range(0)));
    size_t i = 0;
    for (auto _ : state) {
        // The loop cycles through the names in creation order, so every lookup is for a name that
        // the pack holds.
        const std::string& name = world.names()[i++ % world.names().size()];
        benchmark::DoNotOptimize(world.manager().exists(name));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(NameLookup)->Arg(1000)->Arg(10000);

void OpenPackEntry(benchmark::State& state)
{
    cBenchWorld world(2000);
    size_t i = 0;
    char buffer[64];
    for (auto _ : state) {
        const std::string& name = world.names()[i++ % world.names().size()];
        // Each entry is only its own name, so the 64-byte read covers the whole content of most
        // entries.
        std::unique_ptr<iFile> file = world.manager().openFile(name, fileAccessRead);
        benchmark::DoNotOptimize(file->read(buffer, sizeof buffer));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(OpenPackEntry);

// A whole profile save: temporary file, flush to the device, rename.
void SaveThroughManager(benchmark::State& state)
{
    cBenchWorld world(10);
    const std::string content(20000, 'v');
    for (auto _ : state) {
        // A new file is opened and dropped in each iteration, so whatever the manager does when
        // the file closes falls inside the timing.
        std::unique_ptr<iFile> file = world.manager().openCryptFile("profiles/00000001.xml", true);
        benchmark::DoNotOptimize(file->write(content.data(), static_cast<int>(content.size())));
    }
    // content.size() is a size_t, so it is cast to int64_t to match the signed iteration count.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(content.size()));
}
BENCHMARK(SaveThroughManager)->Unit(benchmark::kMillisecond);

} // namespace
