// The fuzz targets' world; see FuzzWorld.h.
#include "fuzz/FuzzWorld.h"

#include "TextConversions.h"
#include "file/FileServices.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace fuzz
{
namespace
{

// Knows one string, the profiles folder; every other constant is missing.
class cConstants : public Engine::iConstants
{
  public:
    bool getWString(const std::string&, const std::string&, std::u16string&) override
    {
        return false;
    }
    bool getString(const std::string& section, const std::string& key, std::string& out) override
    {
        if (section != "game" || key != "profiles")
            return false;
        out = "profiles";
        return true;
    }
    bool getVector3(const std::string&, const std::string&, Engine::cVector3&) override
    {
        return false;
    }
    bool getColor(const std::string&, const std::string&, Engine::cColor&) override
    {
        return false;
    }
    bool getFloat(const std::string&, const std::string&, float&, float) override { return false; }
    bool getULong(const std::string&, const std::string&, unsigned long&, unsigned long) override
    {
        return false;
    }
    bool getLong(const std::string&, const std::string&, long&, long) override { return false; }
    bool getUInt(const std::string&, const std::string&, unsigned int&, unsigned int) override
    {
        return false;
    }
    bool getInt(const std::string&, const std::string&, int&, int) override { return false; }
    bool getBool(const std::string&, const std::string&, bool&, bool) override { return false; }
};

std::string temporaryBase()
{
    const char* base = std::getenv("TMPDIR");
    return base != nullptr && *base != 0 ? base : "/tmp";
}

} // namespace

cWorld::cWorld()
{
    std::string pattern = temporaryBase() + "/zd-fuzz-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr)
        return;
    m_root = name.data();
    std::error_code error;
    std::filesystem::create_directories(dataFolder(), error);
    const std::string root = m_root;
    Engine::sFileServices& services = Engine::fileServices();
    services.showMessageBox = [](const std::string&, const std::string&) {};
    services.debugPrint = [](const std::string&) {};
    services.setLastErrorText = [](const std::string&) {};
    services.appDataFolder = [root] { return Engine::utf8ToWide(root + "/User"); };
    services.appFolderNames = [] { return Engine::sAppFolderNames{u"Fuzz", u""}; };
    services.detachResource = [](const std::string&) {};
    m_constants = std::make_unique<cConstants>();
}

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
