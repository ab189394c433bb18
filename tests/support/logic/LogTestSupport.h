// A private folder for log tests, wired in as the logs' base folder with the
// application directory "game".
#pragma once

#include <gtest/gtest.h>

#include "Log.h"
#include "TextConversions.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

class cLogFolderTest : public ::testing::Test
{
  protected:
    // The folder name joins the process id and the test name, so concurrent runs and other tests
    // never share a folder; remove_all clears whatever an earlier run left under that name.
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_base = std::filesystem::temp_directory_path() /
                 ("zd-log-" + std::to_string(getpid()) + "-" + info->name());
        std::filesystem::remove_all(m_base);
        std::filesystem::create_directories(m_base);
        // "game" matches fileOf's default folder, so fileOf(name) finds logs written by default.
        setAppDirectory(u"game");
        const std::u16string base = utf8ToWide(m_base.string());
        // The lambda keeps its own copy of the base path, so it stays valid after SetUp returns.
        Engine::setLogBaseFolderProvider([base] { return base; });
    }

    // Both providers are unset before the folder is deleted, so later tests do not write into a
    // removed folder.
    void TearDown() override
    {
        Engine::setLogBaseFolderProvider(nullptr);
        Engine::setLogAppDirectoryProvider(nullptr);
        std::filesystem::remove_all(m_base);
    }

    void setAppDirectory(const std::u16string& folder)
    {
        Engine::setLogAppDirectoryProvider([folder] { return folder; });
    }

    // A log name no other test of the run uses: the manager keeps every log.
    std::u16string uniqueName(const std::string& suffix = "") const
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        return utf8ToWide(std::string(info->test_suite_name()) + "_" + info->name() + suffix);
    }

    std::filesystem::path fileOf(const std::u16string& name,
                                 const std::string& folder = "game") const
    {
        // Builds <base>/<folder>/<name>.log; pass another folder after setAppDirectory changed it.
        return m_base / folder / (wideToUtf8(name) + ".log");
    }

    static std::vector<std::string> lines(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::vector<std::string> result;
        std::string line;
        // getline removes the '\n' but, in binary mode, keeps any '\r' at the end of a line.
        while (std::getline(in, line))
            result.push_back(line);
        return result;
    }

    static std::string contents(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }

    // The message of a line, after its "[hh:mm:ss - nnnnn]\t" stamp.
    static std::string message(const std::string& line)
    {
        // Cuts at the first tab; a line without one gives an empty message.
        const size_t tab = line.find('\t');
        return tab == std::string::npos ? std::string() : line.substr(tab + 1);
    }

    std::filesystem::path m_base;
};
