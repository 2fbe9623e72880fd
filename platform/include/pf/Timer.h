#pragma once

#include <cstdint>
#include <functional>
#include <pf/Object.h>

namespace pf {

class RunLoop;

// An action the run loop runs after an interval, once or every interval. The run loop keeps the
// timer while it is scheduled; the action keeps whatever it captures (a target captured by Ref
// stays alive until the timer is invalidated).
class Timer final : public Object {
public:
    using Action = std::function<void(Timer&)>;

    // A timer that is not scheduled yet: RunLoop::addTimer starts it. A repeating timer's interval
    // is at least a tenth of a millisecond.
    static Ref<Timer> make(double interval, bool repeats, Action);

    PF_CLASS();

    double interval() const { return m_interval; }
    bool repeats() const { return m_repeats; }
    bool isValid() const { return static_cast<bool>(m_action); }
    // When it fires next, on its run loop's clock; meaningful while it is scheduled.
    double fireTime() const { return m_fireTime; }

    // Stops the timer for good and lets go of its action and what the action holds.
    void invalidate();

    Timer(double interval, bool repeats, Action);
    ~Timer() override;

private:
    friend class RunLoop;

    double m_interval;
    bool m_repeats;
    Action m_action;
    double m_fireTime{0};
    RunLoop* m_runLoop{nullptr};
    std::uint64_t m_sequence{0};
    unsigned m_modes{0};
};

} // namespace pf
