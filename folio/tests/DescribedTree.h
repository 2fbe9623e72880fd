#pragma once

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <pf/FileManager.h>
#include <pf/Format.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <vector>

// Each entry at the path and below it, as a person would check it: its name, kind and permission
// bits, and its bytes or a link's text; in the order of the names.
inline std::vector<std::string> described(const std::string& path)
{
    namespace fs = std::filesystem;
    std::vector<std::string> lines;
    auto describe = [&](const fs::path& entry) {
        struct stat status { };
        if (::lstat(entry.c_str(), &status) != 0)
            return lines.push_back(entry.string() + " missing");
        std::string line = pf::format("%s %o ", entry.string(), status.st_mode);
        if (S_ISLNK(status.st_mode))
            line += fs::read_symlink(entry).string();
        else if (S_ISREG(status.st_mode))
            line += pf::FileManager::contentsOfFile(entry.string()).value_or("(unreadable)");
        lines.push_back(line);
    };
    describe(path);
    std::error_code error;
    if (fs::is_directory(fs::symlink_status(path, error)))
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(path))
            describe(entry.path());
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Entries described once, then expected to read the same after each step that must leave them.
class DescribedEntries {
public:
    void add(const std::string& path) { m_before[path] = described(path); }
    void expectUnchanged(const char* after) const
    {
        SCOPED_TRACE(after);
        for (const auto& [path, was] : m_before)
            EXPECT_EQ(described(path), was);
    }

private:
    std::map<std::string, std::vector<std::string>> m_before;
};
