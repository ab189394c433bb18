// Plain-file reading and replacing for the XML code (see XMLFileIO.h).
#include "xml/XMLFileIO.h"

#include "xml/XMLSupport.h"

#include <cstdio>
#include <memory>

namespace Engine {

namespace {

struct sFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using tFile = std::unique_ptr<std::FILE, sFileCloser>;

} // namespace

bool xmlReadFile(const std::string& path, std::string& bytes)
{
    tFile file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return false;
    // Read in blocks up to the bound instead of trusting a size query: the bound then
    // holds for pipes and for files that grow while being read.
    std::string data;
    char block[64 * 1024];
    for (;;) {
        const size_t got = std::fread(block, 1, sizeof block, file.get());
        if (got == 0)
            break;
        if (data.size() + got > kMaxXMLFileSize) {
            xmlDiagnostic("(EE) XML file " + path + " is larger than " +
                          std::to_string(kMaxXMLFileSize) + " bytes; not read");
            return false;
        }
        data.append(block, got);
    }
    if (std::ferror(file.get()))
        return false;
    bytes = std::move(data);
    return true;
}

bool xmlWriteFile(const std::string& path, std::string_view bytes)
{
    const std::string temporary = path + ".tmp";
    tFile file(std::fopen(temporary.c_str(), "wb"));
    if (!file) {
        xmlDiagnostic("(EE) Cannot create file. Filename: " + temporary);
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size() &&
                         std::fflush(file.get()) == 0;
    const bool closed = std::fclose(file.release()) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        xmlDiagnostic("(EE) Cannot write file. Filename: " + path);
        return false;
    }
    return true;
}

} // namespace Engine
