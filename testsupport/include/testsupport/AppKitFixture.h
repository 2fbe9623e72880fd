#pragma once

#include <gtest/gtest.h>
#include <memory>
#include <pf/Application.h>
#include <pf/Event.h>
#include <pf/RunLoop.h>
#include <pf/WindowServer.h>
#include <testsupport/Hand.h>

// Each test gets a fresh application and window server, and a manual clock: every wait for an event
// moves the clock on instead of sleeping.
class AppKitTest : public testing::Test {
protected:
    AppKitTest()
    {
        pf::Application::setShared(nullptr);
        pf::WindowServer::setShared(nullptr);
    }
    ~AppKitTest() override
    {
        pf::Application::setShared(nullptr);
        pf::WindowServer::setShared(nullptr);
    }

    pf::Application& app() { return pf::Application::shared(); }
    double now() const { return pf::RunLoop::current().now(); }

    // A mouse event in the window at the given time.
    static pf::Ref<pf::Event> mouse(
        pf::EventType type, pf::Point location, int window, double at, unsigned flags = 0, int clicks = 1)
    {
        return Hand::mouseEvent(type, location, window, at, flags, clicks);
    }
    static pf::Ref<pf::Event> key(std::string characters, int window, double at, unsigned flags = 0)
    {
        return Hand::keyEvent(std::move(characters), window, at, flags);
    }

    pf::ManualClock clock;
};
