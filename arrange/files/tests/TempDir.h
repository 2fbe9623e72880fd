/*
 * Gives each test a private directory for its files and helpers that read or write a whole file
 * byte for byte.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

// A fresh directory for one test, removed with everything in it afterwards.
class TempDir {
public:
    TempDir()
    {
        // mkdtemp() writes the chosen name over the X characters, so it needs a writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "grfiles-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempDir()
    {
        // With an error code remove_all() reports failure without throwing, as a destructor must.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

inline std::string readWhole(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeWhole(const std::string& name, const std::string& text)
{
    std::ofstream(name, std::ios::binary) << text;
}
