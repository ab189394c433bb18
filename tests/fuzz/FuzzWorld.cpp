// The fuzz targets' world; see FuzzWorld.h.
#include "fuzz/FuzzWorld.h"

#include "support/logic/ConstantsStub.h"

#include "TextConversions.h"
#include "file/FileServices.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include <unistd.h>

namespace fuzz
{
namespace
{

// Memory first: the saves of the profile and event store targets sync every
// file and folder they write, which costs about 10 ms a sync on a disk and
// nothing in a RAM folder.
std::string temporaryBase()
{
    // Requires both write and search rights, since the world both creates a folder there and
    // enters it.
    if (::access("/dev/shm", W_OK | X_OK) == 0)
        return "/dev/shm";
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset, falling back to /tmp.
    return base != nullptr && *base != 0 ? base : "/tmp";
}

} // namespace

cWorld::cWorld()
{
    // mkdtemp replaces the six X's in place, so it needs a writable, NUL-terminated buffer rather
    // than the string's own data.
    std::string pattern = temporaryBase() + "/zd-fuzz-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // On failure m_root stays empty, ready() is false, and the file services and constants are
    // left unset.
    if (mkdtemp(name.data()) == nullptr)
        return;
    m_root = name.data();
    std::error_code error;
    std::filesystem::create_directories(dataFolder(), error);
    // A copy of the root is captured by value, so the services never reach back into this object.
    const std::string root = m_root;
    Engine::sFileServices& services = Engine::fileServices();
    services.showMessageBox = [](const std::string&, const std::string&) {};
    services.debugPrint = [](const std::string&) {};
    services.setLastErrorText = [](const std::string&) {};
    // userFolder() is <root>/User/Fuzz/, which assumes the file manager puts the folder name
    // "Fuzz" below this root.
    services.appDataFolder = [root] { return Engine::utf8ToWide(root + "/User"); };
    services.appFolderNames = [] { return Engine::sAppFolderNames{u"Fuzz", u""}; };
    services.detachResource = [](const std::string&) {};
    auto constants = std::make_unique<profileTest::cConstantsStub>();
    constants->strings["game/profiles"] = "profiles";
    m_constants = std::move(constants);
}

// Teardown runs in reverse of setup: manager, then constants, then services. The error_code
// overload of remove_all keeps a failed removal from throwing out of the destructor.
cWorld::~cWorld()
{
    m_manager.reset();
    m_constants.reset();
    Engine::resetFileServices();
    std::error_code error;
    if (!m_root.empty())
        std::filesystem::remove_all(m_root, error);
}

void cWorld::writeFile(const std::string& path, const std::string& bytes)
{
    std::error_code error;
    // A missing parent is created first; a failure only shows when the stream cannot open.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string cWorld::readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Engine::cFileManager& cWorld::startFileManager()
{
    // The old manager is destroyed before the new one is built, so two never serve the same folder
    // at once.
    m_manager.reset();
    m_manager =
        std::make_unique<Engine::cFileManager>(Engine::utf8ToWide(m_root + "/Game"), "pack");
    return *m_manager;
}

void cWorld::stopFileManager()
{
    m_manager.reset();
}

} // namespace fuzz
