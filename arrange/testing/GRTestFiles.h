/*
 * Gives tests scratch files and directories under the system's temporary directory and small
 * helpers to read and write them whole or by line. The two classes create their entry on
 * construction and remove it on destruction, so a path taken from one is useful only during its
 * lifetime. Neither can be copied, since two owners would remove the same path.
 */
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

// A fresh directory for one test, removed with everything in it afterwards.
class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "grfiles-XXXXXX").string();
        // mkdtemp replaces the X characters in place, which is why the pattern is a modifiable
        // string.
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempDir()
    {
        // Passing an error code keeps remove_all from throwing file system errors out of the
        // destructor.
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
    // The temporary stream closes at the end of the statement, so the text is handed over before
    // the function returns.
    std::ofstream(name, std::ios::binary) << text;
}

inline std::vector<std::string> linesOf(const std::string& name)
{
    std::ifstream in(name);
    std::vector<std::string> all;
    for (std::string line; std::getline(in, line);)
        all.push_back(line);
    return all;
}

// An empty file of its own for one test, removed afterwards.
class TempFile {
public:
    TempFile()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "grfile-XXXXXX").string();
        // mkstemp creates the file and opens it; only the name is needed, so the descriptor is
        // closed at once.
        const int fd = ::mkstemp(pattern.data());
        if (fd >= 0)
            ::close(fd);
        path_ = pattern;
    }
    ~TempFile() { std::remove(path_.c_str()); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const char* path() const { return path_.c_str(); }
    const std::string& name() const { return path_; }
    std::string text() const { return readWhole(path_); }
    std::vector<std::string> lines() const { return linesOf(path_); }

private:
    std::string path_;
};
