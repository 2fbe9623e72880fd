#pragma once

#include <pf/Class.h>
#include <pf/View.h>
#include <pf/Window.h>
#include <testsupport/AppKitFixture.h>
#include <testsupport/Hand.h>
#include <vector>

// An object that records the senders of the actions it answers: "act:", "other:", "changeFont:" and
// "changeColor:".
class ActionRecorder : public pf::Object {
public:
    PF_CLASS();

    void act(pf::Object* sender) { record("act:", sender); }
    void other(pf::Object* sender) { record("other:", sender); }
    void changeFont(pf::Object* sender) { record("changeFont:", sender); }
    void changeColor(pf::Object* sender) { record("changeColor:", sender); }

    struct Received {
        std::string action;
        pf::Object* sender;
    };
    std::vector<Received> received;

private:
    void record(std::string action, pf::Object* sender) { received.push_back({std::move(action), sender}); }
};

inline pf::Class& ActionRecorder::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define("ActionRecorder", &pf::Object::classObject());
        c.addMethod("act:", &ActionRecorder::act);
        c.addMethod("other:", &ActionRecorder::other);
        c.addMethod("changeFont:", &ActionRecorder::changeFont);
        c.addMethod("changeColor:", &ActionRecorder::changeColor);
        return c;
    }();
    return defined;
}

// A key window of 300 by 200 points for controls, and mouse gestures on its views.
class ControlTest : public AppKitTest {
protected:
    ControlTest()
    {
        window = pf::Window::make({{100, 100}, {300, 200}});
        window->makeKeyAndOrderFront(nullptr);
        target = pf::make<ActionRecorder>();
    }

    template <class T> T& add(pf::Ref<T> view)
    {
        window->contentView()->addSubview(*view);
        return *view;
    }

    // Presses the mouse at the first point (the view's coordinates), drags it through the others and
    // lets go at the last one; the application sends the press and the view tracks the rest. Unless
    // told, the whole gesture comes at one moment of the manual clock.
    void press(pf::View& view, const std::vector<pf::Point>& path, GestureOptions options = {.interval = 0})
    {
        Hand(view).press(Gesture(path, options));
    }
    void typeKeys(std::string characters) { Hand(*window->contentView()).type(std::move(characters)); }

    static pf::Point base(pf::View& view, pf::Point point) { return view.convertPointToView(point, nullptr); }

    pf::Ref<pf::Window> window;
    pf::Ref<ActionRecorder> target;
};
