// Helpers shared by the XML tests: documents from literal text, a private temporary
// folder, whole-file reads, a recorder of the XML diagnostic lines, and an encoder
// of the binary document form for fixtures.
#pragma once

#include "support/xml/XMLBinaryForm.h"
#include "xml/XML.h"
#include "xml/XMLSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace xmltest
{

inline std::unique_ptr<Engine::cXML> parseText(const std::string& text,
                                               std::string* error = nullptr)
{
    auto doc = std::make_unique<Engine::cXML>();
    std::string message;
    const bool ok = doc->parse(text.data(), text.size(), message);
    if (error != nullptr)
        *error = message;
    else
        EXPECT_TRUE(ok) << message;
    return doc;
}

inline Engine::cXML* child(const Engine::cXML& node, const std::string& name, size_t index = 0)
{
    Engine::tXMLNodeList list;
    node.getChildren(name, list);
    return index < list.size() ? list[index] : nullptr;
}

inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// A fresh folder below the system's temporary folder, removed afterwards. Its name
// is lower case, as the resource manager keys documents.
class cTempFolder
{
  public:
    cTempFolder()
    {
        static int serial = 0;
        m_path = std::filesystem::temp_directory_path() /
                 ("zd-xml-" + std::to_string(getpid()) + "-" + std::to_string(++serial));
        std::filesystem::create_directories(m_path);
    }
    ~cTempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    cTempFolder(const cTempFolder&) = delete;
    cTempFolder& operator=(const cTempFolder&) = delete;

    std::string file(const std::string& name) const { return (m_path / name).string(); }
    const std::filesystem::path& path() const { return m_path; }

  private:
    std::filesystem::path m_path;
};

// Collects the diagnostic lines of the XML code while it lives.
class cDiagnostics
{
  public:
    cDiagnostics()
    {
        Engine::setXMLDiagnosticObserver(
            [this](const std::string& line) { m_lines.push_back(line); });
    }
    ~cDiagnostics() { Engine::setXMLDiagnosticObserver(nullptr); }
    cDiagnostics(const cDiagnostics&) = delete;
    cDiagnostics& operator=(const cDiagnostics&) = delete;

    bool contains(const std::string& part) const
    {
        for (const std::string& line : m_lines) {
            if (line.find(part) != std::string::npos)
                return true;
        }
        return false;
    }
    const std::vector<std::string>& lines() const { return m_lines; }

  private:
    std::vector<std::string> m_lines;
};

inline bool isAllWhitespace(const std::u16string& text)
{
    return text.find_first_not_of(u" \t\r\n") == std::u16string::npos;
}

// Structural equality: attributes, children (names and order) and texts. The text
// of an element with children counts as equal when both are only whitespace: that
// is indentation, which the writer lays out anew.
inline bool sameTree(const Engine::cXML& a, const Engine::cXML& b, bool compareText = true)
{
    if (a.getAttributes() != b.getAttributes() || a.getChildCount() != b.getChildCount())
        return false;
    const bool indentation =
        a.getChildCount() > 0 && isAllWhitespace(a.value()) && isAllWhitespace(b.value());
    if (compareText && !indentation && a.value() != b.value())
        return false;
    auto ia = a.children().begin();
    auto ib = b.children().begin();
    for (; ia != a.children().end(); ++ia, ++ib) {
        if (ia->first != ib->first || !sameTree(*ia->second, *ib->second, compareText))
            return false;
    }
    return true;
}

} // namespace xmltest
