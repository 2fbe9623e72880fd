#pragma once

#include <pf/Application.h>
#include <pf/Event.h>
#include <pf/RunLoop.h>
#include <pf/View.h>
#include <pf/Window.h>
#include <string>
#include <vector>

// A user's hand on one view: whole mouse gestures at points in the view's coordinates, and typing
// into its window, through the application's event queue. On a manual clock a gesture takes no time
// of its own: what follows the press is posted ahead, `interval` seconds apart, and the tracking
// code's waits move the clock on to it.
class Hand {
public:
    explicit Hand(pf::View& view, double interval = 0.05)
        : m_view(view)
        , m_interval(interval)
    {
    }

    // Posts the drags through the path's other points and the release at its last one, and answers
    // the press at its first, for the caller to deliver. `flags` are held and `clicks` counted
    // throughout.
    pf::Ref<pf::Event> post(const std::vector<pf::Point>& path, unsigned flags = 0, int clicks = 1)
    {
        pf::Application& app = pf::Application::shared();
        m_end = now();
        for (std::size_t i = 1; i < path.size(); ++i)
            app.postEvent(*at(pf::EventType::LeftMouseDragged, path[i], m_end += m_interval, flags, clicks));
        app.postEvent(*at(pf::EventType::LeftMouseUp, path.back(), m_end += m_interval, flags, clicks));
        return at(pf::EventType::LeftMouseDown, path.front(), now(), flags, clicks);
    }

    // The gesture with its press sent through the application, which hands it to the view the
    // window finds under the pointer.
    void press(const std::vector<pf::Point>& path, unsigned flags = 0, int clicks = 1)
    {
        pf::Application::shared().sendEvent(*post(path, flags, clicks));
    }

    // The gesture with its press given to the view itself once it has come through the queue (so the
    // application knows where the pointer is): the view may be larger than its window, whose hit
    // test would then miss it.
    void pressView(const std::vector<pf::Point>& path, unsigned flags = 0, int clicks = 1)
    {
        pf::Application& app = pf::Application::shared();
        app.postEvent(*post(path, flags, clicks), true);
        m_view.mouseDown(*app.nextEvent(pf::LeftMouseDownMask, now(), pf::RunLoopMode::Default, true));
    }

    // Lets the last gesture's time pass: what it left in the queue (a click's release, the rest of a
    // drag the view did not follow) goes to the application's loop, which has nothing to do with it.
    void settle() const { drain(m_end); }

    void drag(const std::vector<pf::Point>& path, unsigned flags = 0, int clicks = 1)
    {
        press(path, flags, clicks);
        settle();
    }
    void click(pf::Point p, unsigned flags = 0, int clicks = 1) { drag({p}, flags, clicks); }
    void doubleClick(pf::Point p)
    {
        click(p);
        click(p, 0, 2);
    }

    // Types the characters into the view's window.
    void type(std::string characters, unsigned flags = 0) const
    {
        pf::Application::shared().sendEvent(
            *keyEvent(std::move(characters), m_view.window()->windowNumber(), now(), flags));
    }

    // A moment in which what the last command scheduled happens (a canvas growing to its graphics).
    static void pause(double seconds = 0.1) { drain(now() + seconds); }

    static double now() { return pf::RunLoop::current().now(); }

    // A mouse event at a point of the window's base coordinates.
    static pf::Ref<pf::Event> mouseEvent(
        pf::EventType type, pf::Point location, int window, double at, unsigned flags = 0, int clicks = 1)
    {
        pf::Event::MouseFields fields;
        fields.type = type;
        fields.location = location;
        fields.windowNumber = window;
        fields.timestamp = at;
        fields.modifierFlags = flags;
        fields.clickCount = clicks;
        return pf::Event::mouseEvent(fields);
    }

    static pf::Ref<pf::Event> keyEvent(std::string characters, int window, double at, unsigned flags = 0)
    {
        pf::Event::KeyFields fields;
        fields.characters = std::move(characters);
        fields.windowNumber = window;
        fields.timestamp = at;
        fields.modifierFlags = flags;
        return pf::Event::keyEvent(fields);
    }

private:
    pf::Ref<pf::Event> at(pf::EventType type, pf::Point p, double when, unsigned flags, int clicks) const
    {
        return mouseEvent(type, m_view.convertPointToView(p, nullptr), m_view.window()->windowNumber(), when,
            flags, clicks);
    }
    static void drain(double until)
    {
        while (pf::Application::shared().nextEvent(pf::AnyEventMask, until, pf::RunLoopMode::Default, true)) {
        }
    }

    pf::View& m_view;
    double m_interval;
    double m_end = 0;
};
