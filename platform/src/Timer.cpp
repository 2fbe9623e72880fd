#include <pf/Class.h>
#include <pf/RunLoop.h>
#include <pf/Timer.h>

namespace pf {

Ref<Timer> Timer::make(double interval, bool repeats, Action action)
{
    return pf::make<Timer>(interval, repeats, std::move(action));
}

Timer::Timer(double interval, bool repeats, Action action)
    : m_interval(repeats ? std::max(interval, 0.0001) : std::max(interval, 0.0))
    , m_repeats(repeats)
    , m_action(std::move(action))
{
}

Timer::~Timer() = default;

PF_DEFINE_CLASS_WITHOUT_FACTORY(Timer, Object);

void Timer::invalidate()
{
    // The action may hold the last reference to this timer's owner, which may invalidate us again.
    Ref protect(*this);
    Action action = std::move(m_action);
    m_action = nullptr;
    if (m_runLoop)
        m_runLoop->removeTimer(*this);
}

} // namespace pf
