#pragma once

#include "ScratchDirectory.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <pf/Application.h>
#include <pf/RunLoop.h>
#include <pf/UserDefaults.h>
#include <pf/WindowServer.h>

// Defaults of one test, kept in a scratch folder of their own so that tests running side by side
// do not see each other's settings.
class ScratchDefaults {
public:
    ScratchDefaults()
    {
        const char* old = std::getenv("PF_DEFAULTS_DIR");
        if (old)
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

// A fresh application and window server, a manual clock and defaults of its own for each test.
class AppTest : public testing::Test {
protected:
    AppTest()
    {
        pf::Application::setShared(nullptr);
        pf::WindowServer::setShared(nullptr);
    }
    ~AppTest() override
    {
        pf::Application::setShared(nullptr);
        pf::WindowServer::setShared(nullptr);
    }

    pf::Application& app() { return pf::Application::shared(); }

    ScratchDefaults defaults;
    pf::ManualClock clock;
};
