/*
 * Makes a uniquely named directory under the given base, TMPDIR or /tmp, and deletes it in the
 * destructor, so its paths are good only during the object's life.
 */
#pragma once

#include <cstdlib>
#include <pf/FileManager.h>
#include <stdexcept>
#include <string>

// A fresh directory for one test, removed with everything in it when the test ends.
class ScratchDirectory {
public:
    explicit ScratchDirectory(std::string base = {})
    {
        if (base.empty()) {
            const char* temporary = std::getenv("TMPDIR");
            base = temporary && *temporary ? temporary : "/tmp";
        }
        m_path = base + "/zeltbase-test-XXXXXX";
        // mkdtemp replaces the six X characters in place, so m_path holds the real name
        // afterwards.
        if (!mkdtemp(m_path.data()))
            throw std::runtime_error("cannot make a scratch directory in " + base);
    }
    ~ScratchDirectory() { pf::FileManager::removeItem(m_path); }
    // A copy would delete the directory while the other object still used it.
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::string& path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + '/' + name; }

private:
    std::string m_path;
};
