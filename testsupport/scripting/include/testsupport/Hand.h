#pragma once

#include <functional>
#include <pf/Application.h>
#include <pf/Event.h>
#include <pf/RunLoop.h>
#include <pf/Timer.h>
#include <pf/View.h>
#include <pf/Window.h>
#include <string>
#include <utility>
#include <vector>

// What every event of a gesture carries, and its pace: `hand.drag(path, {.flags = Shift})`,
// `hand.click(p, {.clicks = 2})`.
struct GestureOptions {
    unsigned flags = 0; // the modifier keys held throughout
    int clicks = 1; // the click count of its mouse events
    double interval = 0.05; // seconds from one event to the next, on the manual clock
};

// A gesture as a user makes it on a view: a press, then what follows it (drags, releases, further
// presses, keys typed), at points in the view's coordinates, each step `interval` seconds after the
// one before. The common one is a path: the press at its first point, drags through the others and
// the release at its last.
class Gesture {
public:
    explicit Gesture(const std::vector<pf::Point>& path, GestureOptions options = {})
        : Gesture(Start{}, path.front(), options)
    {
        for (std::size_t i = 1; i < path.size(); ++i)
            drag(path[i]);
        release(path.back());
    }

    // A press at the point, for the steps that follow it to be added.
    static Gesture pressAt(pf::Point p, GestureOptions options = {}) { return Gesture(Start{}, p, options); }

    Gesture& drag(pf::Point p) { return add(pf::EventType::LeftMouseDragged, p); }
    Gesture& release(pf::Point p) { return add(pf::EventType::LeftMouseUp, p); }
    // A release with other keys held than the rest of the gesture.
    Gesture& release(pf::Point p, unsigned flags) { return add(pf::EventType::LeftMouseUp, p, flags); }
    // A further press, counted as the gesture's clicks unless told.
    Gesture& press(pf::Point p, int clicks = 0)
    {
        return add(pf::EventType::LeftMouseDown, p, m_options.flags, clicks);
    }
    Gesture& type(std::string characters)
    {
        m_steps.push_back(
            {pf::EventType::KeyDown, {}, m_options.flags, m_options.clicks, std::move(characters)});
        return *this;
    }

    struct Step {
        pf::EventType type;
        pf::Point point; // a mouse event's
        unsigned flags;
        int clicks;
        std::string characters; // a key's
    };
    const std::vector<Step>& steps() const { return m_steps; }
    double interval() const { return m_options.interval; }

private:
    struct Start { };
    Gesture(Start, pf::Point press, GestureOptions options)
        : m_options(options)
    {
        add(pf::EventType::LeftMouseDown, press);
    }
    Gesture& add(pf::EventType type, pf::Point p) { return add(type, p, m_options.flags); }
    // A click count of 0 stands for the gesture's.
    Gesture& add(pf::EventType type, pf::Point p, unsigned flags, int clicks = 0)
    {
        m_steps.push_back({type, p, flags, clicks ? clicks : m_options.clicks, {}});
        return *this;
    }

    GestureOptions m_options;
    std::vector<Step> m_steps;
};

// A user's hand on one view: it plays gestures through the application's event queue and types
// into the view's window. On a manual clock a gesture takes no time of its own: what follows the
// press is posted ahead, and the tracking code's waits move the clock on to it.
class Hand {
public:
    // Where a gesture's press goes: through the application, to the view the window finds under the
    // pointer, or to the view itself once it has come through the queue (so the application knows
    // where the pointer is), for a view larger than its window, whose hit test would miss it.
    enum Delivery { ThroughWindow, ToView };

    explicit Hand(pf::View& view, Delivery delivery = ThroughWindow)
        : m_view(view)
        , m_delivery(delivery)
    {
    }

    // Plays the gesture and lets its time pass.
    void play(const Gesture& gesture)
    {
        press(gesture);
        settle();
    }
    void drag(const std::vector<pf::Point>& path, GestureOptions options = {})
    {
        play(Gesture(path, options));
    }
    void click(pf::Point p, GestureOptions options = {}) { play(Gesture({p}, options)); }
    // Plays the gesture, holding still once the tracking code has taken the step (its index among
    // the gesture's steps, the press being 0) until it waits for the next: `look` sees the window
    // then, the button still down. Answers whether it looked.
    bool playLookingAfter(const Gesture& gesture, std::size_t step, const std::function<void()>& look)
    {
        bool looked = false;
        pf::Ref<pf::Timer> stop
            = pf::Timer::make((static_cast<double>(step) + 0.5) * gesture.interval(), false, [&](pf::Timer&) {
                  looked = true;
                  look();
              });
        pf::RunLoop::current().addTimer(*stop, pf::RunLoopMode::EventTracking);
        press(gesture);
        stop->invalidate();
        settle();
        return looked;
    }
    void doubleClick(pf::Point p)
    {
        click(p);
        click(p, {.clicks = 2});
    }

    // Delivers the gesture's press once the rest is posted; what the view did not follow stays in
    // the queue.
    void press(const Gesture& gesture)
    {
        pf::Application& app = pf::Application::shared();
        pf::Ref<pf::Event> first = post(gesture);
        if (m_delivery == ThroughWindow) {
            app.sendEvent(*first);
        } else {
            app.postEvent(*first, true);
            m_view.mouseDown(*app.nextEvent(pf::LeftMouseDownMask, now(), pf::RunLoopMode::Default, true));
        }
    }

    // Posts every step of the gesture after its press and answers the press, for the caller to
    // deliver.
    pf::Ref<pf::Event> post(const Gesture& gesture)
    {
        pf::Application& app = pf::Application::shared();
        const std::vector<Gesture::Step>& steps = gesture.steps();
        m_end = now();
        for (std::size_t i = 1; i < steps.size(); ++i)
            app.postEvent(*event(steps[i], m_end += gesture.interval()));
        return event(steps.front(), now());
    }

    // Lets the last gesture's time pass: what it left in the queue (a click's release, the rest of a
    // drag the view did not follow) goes to the application's loop, which has nothing to do with it.
    void settle() const { drain(m_end); }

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
    pf::Ref<pf::Event> event(const Gesture::Step& step, double when) const
    {
        int window = m_view.window()->windowNumber();
        if (step.type == pf::EventType::KeyDown)
            return keyEvent(step.characters, window, when, step.flags);
        return mouseEvent(
            step.type, m_view.convertPointToView(step.point, nullptr), window, when, step.flags, step.clicks);
    }
    static void drain(double until)
    {
        while (pf::Application::shared().nextEvent(pf::AnyEventMask, until, pf::RunLoopMode::Default, true)) {
        }
    }

    pf::View& m_view;
    Delivery m_delivery;
    double m_end = 0;
};
