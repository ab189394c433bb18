// The saved profile's files, read through the file manager; see SavedProfile.h.
#include "friends/SavedProfile.h"

#include "interfaces/IFile.h"
#include "interfaces/IFileManager.h"

namespace diz
{

cSaveFile::cSaveFile(const std::string& path) : m_name(path)
{
    Engine::iFileManager* files = Engine::iFileManager::instance();
    if (files == nullptr)
        return;
    const std::unique_ptr<Engine::iFile> file = files->openFile(path, Engine::fileAccessRead);
    if (!file)
        return;
    const int size = file->getSize();
    if (size > 0) {
        m_data.resize(static_cast<size_t>(size));
        const int got = file->read(m_data.data(), size);
        m_data.resize(got > 0 ? static_cast<size_t>(got) : 0);
    }
}

cSavedProfile::cSavedProfile(const std::vector<std::string>& paths)
{
    Engine::iFileManager* files = Engine::iFileManager::instance();
    for (const std::string& path : paths) {
        if (files == nullptr || !files->exists(path)) {
            m_valid = false;
            return;
        }
        m_files.push_back(std::make_shared<cSaveFile>(path));
    }
}

} // namespace diz
