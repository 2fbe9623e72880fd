#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <pf/Forward.h>
#include <pf/Selector.h>

namespace pf {

class Timer;

enum class RunLoopMode : std::uint8_t { Default, ModalPanel, EventTracking };

// The time line the run loop schedules on, in seconds. Only differences mean something.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
    // Returns once now() has reached the time.
    virtual void waitUntil(double time) = 0;
};

// The clock of applications: monotonic, and waiting sleeps.
class SteadyClock final : public Clock {
public:
    double now() const override;
    void waitUntil(double time) override;
};

// Input from outside the process, such as a display's event stream, that the run loop waits on
// beside its timers. Handling input queues events; it runs none of the application's code.
class InputSource {
public:
    virtual ~InputSource() = default;
    // Handles what input is ready, waiting for some until the clock reaches `limit` (which may be
    // infinite). Answers whether anything was handled; false means the limit was reached.
    virtual bool waitForInput(double limit) = 0;
};

// Holds the timers and the delayed performs of the one thread, and fires them when it runs in a
// mode they belong to. Delayed performs belong to the default mode only. Things due at the same
// time fire in the order they were scheduled. An exception of any kind that a timer's action or a
// delayed perform throws is reported (pf/ExceptionReport.h) and goes no further: the run loop and a
// repeating timer go on.
class RunLoop {
public:
    static RunLoop& current();

    RunLoop();
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    Clock& clock() const { return *m_clock; }
    // Installs a clock (null: the steady clock) and answers the one it replaces. Times already
    // scheduled keep their values, so a new clock should go on from the old one's present. The run
    // loop remembers the furthest present of the clocks it replaced.
    Clock* setClock(Clock*);
    double now() const { return m_clock->now(); }

    // Adds the timer in the mode; a timer may be in several modes. The first addition starts it:
    // it first fires an interval later. The run loop holds the timer until it is invalidated.
    void addTimer(Timer&, RunLoopMode = RunLoopMode::Default);
    // A new timer, added in the default mode.
    Ref<Timer> scheduledTimer(double interval, bool repeats, std::function<void(Timer&)> action);

    // Sends the named message with the argument to the target once `delay` seconds have passed and
    // the run loop runs in the default mode. Target and argument are held until then.
    void performSelector(Object& target, Selector, Object* argument, double delay);
    // Withdraws the pending performs of the selector to the very target whose argument is equal
    // (isEqual) to the given one; a null argument matches only null.
    void cancelPreviousPerformRequests(const Object& target, Selector, const Object* argument);

    // The input source waited on while nothing is due (null: none, so waiting only sleeps). Answers
    // the one it replaces.
    InputSource* setInputSource(InputSource*);
    InputSource* inputSource() const { return m_inputSource; }

    // Waits in the mode for the next thing due in it, but not past `limit`, and fires it; input that
    // arrives meanwhile is handled first. Answers whether something fired or input was handled;
    // false at once when nothing is due in the mode, the limit is infinite and there is no input
    // source.
    bool runOnce(RunLoopMode, double limit);
    // Fires, in order and each at its own time, everything due in the mode up to `limit`.
    void runUntil(double limit, RunLoopMode = RunLoopMode::Default);
    void runFor(double seconds, RunLoopMode mode = RunLoopMode::Default) { runUntil(now() + seconds, mode); }
    // When the next thing due in the mode fires; nothing when nothing waits.
    std::optional<double> nextFireTime(RunLoopMode) const;

private:
    friend class Timer;
    friend class ManualClock;
    struct Queue;

    void removeTimer(Timer&);

    std::unique_ptr<Queue> m_queue;
    std::unique_ptr<SteadyClock> m_steadyClock;
    Clock* m_clock;
    InputSource* m_inputSource{nullptr};
    // A manual clock that went may have run ahead of the steady clock given back in its place.
    double m_furthest{0};
};

// The clock of tests: time stands still until advanced. It installs itself in a run loop, going on
// from that run loop's present or from the furthest present of the clocks it had, whichever is
// later, and gives the previous clock back when it goes. So a run loop's time never runs back behind
// what an earlier manual clock left scheduled: a request coalesced onto such a leftover would wait
// for it long after its own time.
class ManualClock final : public Clock {
public:
    explicit ManualClock(RunLoop& = RunLoop::current());
    ~ManualClock() override;
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    double now() const override { return m_now; }
    void waitUntil(double time) override;
    // Moves time forward, firing in order, each at its own time, what falls due in the mode.
    void advance(double seconds, RunLoopMode = RunLoopMode::Default);

private:
    RunLoop& m_runLoop;
    Clock* m_previous;
    double m_now;
};

} // namespace pf
