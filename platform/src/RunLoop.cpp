#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <pf/Exception.h>
#include <pf/ExceptionReport.h>
#include <pf/RunLoop.h>
#include <pf/Timer.h>
#include <thread>

namespace pf {

namespace {

constexpr unsigned bit(RunLoopMode mode)
{
    return 1u << static_cast<unsigned>(mode);
}

// The next time a repeating timer is due: one interval on, or the first whole interval still
// ahead when the run loop fell behind, so a late timer fires once rather than catching up.
double followingFireTime(double fired, double interval, double now)
{
    double next = fired + interval;
    if (next > now)
        return next;
    return fired + interval * (std::floor((now - fired) / interval) + 1);
}

} // namespace

double SteadyClock::now() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void SteadyClock::waitUntil(double time)
{
    double wait = time - now();
    if (wait > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

struct RunLoop::Queue {
    struct Key {
        double time;
        std::uint64_t sequence;
        bool operator<(const Key& other) const
        {
            return time < other.time || (time == other.time && sequence < other.sequence);
        }
    };
    // Either a timer or a delayed perform.
    struct Entry {
        Ref<Timer> timer;
        Ref<Object> target;
        std::optional<Selector> selector;
        Ref<Object> argument;
    };

    std::map<Key, Entry>::iterator firstDue(RunLoopMode mode)
    {
        auto entry = entries.begin();
        while (entry != entries.end() && !(modesOf(entry->second) & bit(mode)))
            ++entry;
        return entry;
    }

    static unsigned modesOf(const Entry& entry)
    {
        return entry.timer ? entry.timer->m_modes : bit(RunLoopMode::Default);
    }

    std::map<Key, Entry> entries;
    std::uint64_t nextSequence{0};
};

RunLoop& RunLoop::current()
{
    // Never destroyed: what it still holds at exit may belong to libraries already finalised.
    static RunLoop* runLoop = new RunLoop;
    return *runLoop;
}

RunLoop::RunLoop()
    : m_queue(std::make_unique<Queue>())
    , m_steadyClock(std::make_unique<SteadyClock>())
    , m_clock(m_steadyClock.get())
{
}

RunLoop::~RunLoop()
{
    for (auto& [key, entry] : m_queue->entries) {
        if (entry.timer)
            entry.timer->m_runLoop = nullptr;
    }
}

Clock* RunLoop::setClock(Clock* clock)
{
    m_furthest = std::max(m_furthest, m_clock->now());
    return std::exchange(m_clock, clock ? clock : m_steadyClock.get());
}

void RunLoop::addTimer(Timer& timer, RunLoopMode mode)
{
    if (!timer.isValid())
        return;
    if (timer.m_runLoop && timer.m_runLoop != this)
        raise(InvalidArgumentException, "A timer cannot run in two run loops");
    timer.m_modes |= bit(mode);
    if (timer.m_runLoop)
        return;
    timer.m_runLoop = this;
    timer.m_fireTime = now() + timer.interval();
    timer.m_sequence = m_queue->nextSequence++;
    m_queue->entries.emplace(
        Queue::Key{timer.m_fireTime, timer.m_sequence}, Queue::Entry{Ref(timer), {}, {}, {}});
}

Ref<Timer> RunLoop::scheduledTimer(double interval, bool repeats, std::function<void(Timer&)> action)
{
    Ref<Timer> timer = Timer::make(interval, repeats, std::move(action));
    addTimer(*timer);
    return timer;
}

void RunLoop::removeTimer(Timer& timer)
{
    if (timer.m_runLoop != this)
        return;
    timer.m_runLoop = nullptr;
    // Erasing may release the last reference to the timer: touch nothing of it afterwards.
    m_queue->entries.erase(Queue::Key{timer.m_fireTime, timer.m_sequence});
}

void RunLoop::performSelector(Object& target, Selector selector, Object* argument, double delay)
{
    Queue::Key key{now() + std::max(delay, 0.0), m_queue->nextSequence++};
    m_queue->entries.emplace(key, Queue::Entry{{}, Ref(target), selector, Ref(argument)});
}

void RunLoop::cancelPreviousPerformRequests(const Object& target, Selector selector, const Object* argument)
{
    // Released only after the queue is consistent again: a release may run a destructor that
    // cancels performs of its own.
    std::vector<Queue::Entry> cancelled;
    auto& entries = m_queue->entries;
    for (auto entry = entries.begin(); entry != entries.end();) {
        auto& request = entry->second;
        if (!request.timer && request.target.get() == &target && request.selector == selector
            && isEqual(request.argument.get(), argument)) {
            cancelled.push_back(std::move(request));
            entry = entries.erase(entry);
        } else {
            ++entry;
        }
    }
}

std::optional<double> RunLoop::nextFireTime(RunLoopMode mode) const
{
    auto entry = m_queue->firstDue(mode);
    if (entry == m_queue->entries.end())
        return std::nullopt;
    return entry->first.time;
}

InputSource* RunLoop::setInputSource(InputSource* source)
{
    return std::exchange(m_inputSource, source);
}

bool RunLoop::runOnce(RunLoopMode mode, double limit)
{
    if (m_inputSource) {
        auto next = nextFireTime(mode);
        if (m_inputSource->waitForInput(next ? std::min(*next, limit) : limit))
            return true;
    }
    auto due = m_queue->firstDue(mode);
    if (due == m_queue->entries.end() || due->first.time > limit) {
        if (!std::isinf(limit))
            m_clock->waitUntil(limit);
        return false;
    }
    double time = due->first.time;
    m_clock->waitUntil(time);
    // The entry leaves the queue before it fires, so that what it runs sees a queue without it and
    // a nested run cannot fire it again.
    Queue::Entry entry = std::move(due->second);
    m_queue->entries.erase(due);

    // What fails in the application's code is reported, and the run loop goes on.
    if (!entry.timer) {
        performReportingExceptions([&] { entry.target->perform(*entry.selector, entry.argument.get()); });
        return true;
    }

    Timer& timer = *entry.timer;
    timer.m_runLoop = nullptr;
    // A repeating timer goes back in whatever its action does, unless the action invalidated it.
    struct Requeue {
        RunLoop& runLoop;
        Ref<Timer> timer;
        double fired;
        ~Requeue()
        {
            if (!timer->repeats() || !timer->isValid() || timer->m_runLoop)
                return;
            timer->m_runLoop = &runLoop;
            timer->m_fireTime = followingFireTime(fired, timer->interval(), runLoop.now());
            timer->m_sequence = runLoop.m_queue->nextSequence++;
            runLoop.m_queue->entries.emplace(
                Queue::Key{timer->m_fireTime, timer->m_sequence}, Queue::Entry{timer, {}, {}, {}});
        }
    } requeue{*this, entry.timer, time};
    if (timer.isValid()) {
        // A one-shot timer is spent once it fires; its action goes with it.
        Timer::Action action = timer.repeats() ? timer.m_action : std::exchange(timer.m_action, nullptr);
        performReportingExceptions([&] { action(timer); });
    }
    return true;
}

void RunLoop::runUntil(double limit, RunLoopMode mode)
{
    while (runOnce(mode, limit)) { }
}

ManualClock::ManualClock(RunLoop& runLoop)
    : m_runLoop(runLoop)
    , m_previous(nullptr)
    // A whole second, so that the times tests add to it stay exact.
    , m_now(std::ceil(std::max(runLoop.now(), runLoop.m_furthest)))
{
    m_previous = m_runLoop.setClock(this);
}

ManualClock::~ManualClock()
{
    m_runLoop.setClock(m_previous);
}

void ManualClock::waitUntil(double time)
{
    if (std::isinf(time) || std::isnan(time))
        raise(InternalInconsistencyException, "A manual clock cannot wait until %g", time);
    m_now = std::max(m_now, time);
}

void ManualClock::advance(double seconds, RunLoopMode mode)
{
    m_runLoop.runUntil(m_now + std::max(seconds, 0.0), mode);
}

} // namespace pf
