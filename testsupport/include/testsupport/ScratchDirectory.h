#pragma once

#include <cstdlib>
#include <pf/FileManager.h>
#include <pf/UserDefaults.h>
#include <stdexcept>
#include <string>

// A fresh directory for one test, removed with everything in it when the test ends. It is made in
// `base`, or in TMPDIR (else /tmp) when that is empty.
class ScratchDirectory {
public:
    explicit ScratchDirectory(std::string base = {})
    {
        if (base.empty()) {
            const char* temporary = std::getenv("TMPDIR");
            base = temporary && *temporary ? temporary : "/tmp";
        }
        m_path = base + "/zelt-test-XXXXXX";
        if (!mkdtemp(m_path.data()))
            throw std::runtime_error("cannot make a scratch directory in " + base);
    }
    ~ScratchDirectory() { pf::FileManager::removeItem(m_path); }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::string& path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + '/' + name; }

private:
    std::string m_path;
};

// Defaults of one test, kept in a scratch folder of their own so that tests running side by side
// do not see each other's settings.
class ScratchDefaults {
public:
    ScratchDefaults()
    {
        if (const char* old = std::getenv("PF_DEFAULTS_DIR"))
            m_old = old;
        setenv("PF_DEFAULTS_DIR", m_directory.path().c_str(), 1);
        pf::UserDefaults::resetStandard();
    }
    ~ScratchDefaults()
    {
        if (m_old.empty())
            unsetenv("PF_DEFAULTS_DIR");
        else
            setenv("PF_DEFAULTS_DIR", m_old.c_str(), 1);
        pf::UserDefaults::resetStandard();
    }
    ScratchDefaults(const ScratchDefaults&) = delete;
    ScratchDefaults& operator=(const ScratchDefaults&) = delete;

    pf::UserDefaults& operator*() const { return pf::UserDefaults::standard(); }
    pf::UserDefaults* operator->() const { return &pf::UserDefaults::standard(); }

private:
    ScratchDirectory m_directory;
    std::string m_old;
};
