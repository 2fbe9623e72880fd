/*
 * Drives the run loop with a clock moved by hand, so delays, timers and modes are tested without
 * waiting. Recorders write the messages they get, and their own destruction, into a log that the
 * tests compare as text; this shows both when something fired and when the loop let go of its
 * target. The fixture takes the loop's time as zero, and the times in the log count from there.
 * The loop is the current one and outlives a test, so what a test schedules has to fire, be
 * cancelled or be invalidated before the locals it uses are gone.
 */
#include <gtest/gtest.h>
#include <limits>
#include <pf/Class.h>
#include <pf/Format.h>
#include <pf/RunLoop.h>
#include <pf/String.h>
#include <pf/Timer.h>
#include <string>
#include <vector>

namespace {

// Notes every message it is sent, with the time it came, into a shared log.
class Recorder final : public pf::Object {
public:
    PF_CLASS();

    Recorder(std::string name, std::vector<std::string>& log)
        : m_name(std::move(name))
        , m_log(log)
    {
    }
    // The release is logged so that a test can see how long the loop kept the object. The log must
    // therefore outlive the recorders that refer to it.
    ~Recorder() override { m_log.push_back(m_name + " freed"); }

    void update(pf::Object* argument) { note("update:", argument); }
    void updateNow(pf::Object* argument) { note("updateNow:", argument); }

private:
    void note(const std::string& message, pf::Object* argument)
    {
        double at = pf::RunLoop::current().now() - start;
        m_log.push_back(pf::format(
            "%s %s%@ at %.2f", m_name, message, argument ? argument : pf::String::make("nil").get(), at));
    }

    std::string m_name;
    std::vector<std::string>& m_log;

public:
    static inline double start = 0;
};

pf::Class& Recorder::classObject()
{
    // The static is set up once, so the class is defined a single time however often it is asked
    // for. The names added here are the ones the tests pass to performSelector.
    static pf::Class& defined = []() -> pf::Class& {
        auto& c = pf::Class::define("RunLoopTestRecorder", &pf::Object::classObject());
        c.addMethod("update:", &Recorder::update);
        c.addMethod("updateNow:", &Recorder::updateNow);
        return c;
    }();
    return defined;
}

class RunLoopTest : public testing::Test {
protected:
    // Members are constructed before this body runs, so the manual clock is already in place when
    // the zero time is read.
    RunLoopTest() { Recorder::start = loop.now(); }

    pf::Ref<Recorder> recorder(std::string name) { return pf::make<Recorder>(std::move(name), log); }

    pf::RunLoop& loop = pf::RunLoop::current();
    pf::ManualClock clock;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(RunLoopTest, DelayedPerformsFireInOrderEachAtItsTime)
{
    auto a = recorder("a");
    auto b = recorder("b");
    loop.performSelector(*a, "update:", nullptr, 0.1);
    loop.performSelector(*b, "updateNow:", pf::String::make("now").get(), 0.05);
    loop.performSelector(*a, "updateNow:", nullptr, 0.1);
    clock.advance(0.05);
    EXPECT_EQ(log, (Log{"b updateNow:now at 0.05"}));
    // The clock goes far past 0.1, yet the entries say 0.10: advancing stops at the due times on
    // the way. The two requests due together fire in the order they were made.
    clock.advance(1);
    EXPECT_EQ(log, (Log{"b updateNow:now at 0.05", "a update:nil at 0.10", "a updateNow:nil at 0.10"}));
}

TEST_F(RunLoopTest, CancellingBeforeSchedulingCoalescesABurst)
{
    auto inspector = recorder("inspector");
    for (int request = 0; request < 10; ++request) {
        loop.cancelPreviousPerformRequests(*inspector, "updateNow:", inspector.get());
        loop.performSelector(*inspector, "updateNow:", inspector.get(), 0.05);
        // Ten steps of 0.004 end at 0.04, before even the first request would be due at 0.05. The
        // last request is made at 0.036 and fires at 0.086, which the log rounds to 0.09.
        clock.advance(0.004);
    }
    clock.advance(0.05);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(log[0].ends_with(" at 0.09")) << log[0];
}

TEST_F(RunLoopTest, CancelMatchesTargetSelectorAndEqualArgument)
{
    struct Case {
        const char* name;
        bool sameTarget;
        const char* selector;
        const char* argument; // null for no argument
        bool cancels;
    } cases[] = {
        {"all three", true, "update:", "x", true},
        {"an equal but distinct argument", true, "update:", "x", true},
        {"another argument", true, "update:", "y", false},
        {"no argument for one", true, "update:", nullptr, false},
        {"another selector", true, "updateNow:", "x", false},
        {"another target", false, "update:", "x", false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // The recorders of the round before logged their release when it ended, and that must not
        // count as a message in this one.
        log.clear();
        auto target = recorder("target");
        auto other = recorder("other");
        loop.performSelector(*target, "update:", pf::String::make("x").get(), 0.1);
        // The argument is made anew, so a match rests on equal values and not on the same object.
        auto argument = each.argument ? pf::String::make(each.argument) : nullptr;
        loop.cancelPreviousPerformRequests(each.sameTarget ? *target : *other, each.selector, argument.get());
        clock.advance(0.2);
        // Both recorders are still alive here, so an empty log can only mean that the message was
        // cancelled.
        EXPECT_EQ(log.empty(), each.cancels);
    }
    log.clear();
    auto target = recorder("target");
    loop.performSelector(*target, "update:", nullptr, 0.1);
    loop.cancelPreviousPerformRequests(*target, "update:", nullptr);
    clock.advance(0.2);
    EXPECT_TRUE(log.empty()) << "a null argument matches null";
}

TEST_F(RunLoopTest, PerformsKeepTheirTargetUntilTheyFire)
{
    // The test's own reference ends with this statement, so the pending request alone keeps the
    // recorder.
    loop.performSelector(*recorder("temporary"), "update:", nullptr, 0.1);
    EXPECT_TRUE(log.empty());
    clock.advance(0.1);
    EXPECT_EQ(log, (Log{"temporary update:nil at 0.10", "temporary freed"}));

    log.clear();
    Recorder* cancelled = nullptr;
    {
        auto made = recorder("cancelled");
        cancelled = made.get();
        loop.performSelector(*made, "update:", nullptr, 0.1);
    }
    EXPECT_TRUE(log.empty());
    // The raw pointer is still good because the pending request holds the recorder. Cancelling
    // frees it, and the pointer must not be used afterwards.
    loop.cancelPreviousPerformRequests(*cancelled, "update:", nullptr);
    EXPECT_EQ(log, (Log{"cancelled freed"}));
}

TEST_F(RunLoopTest, PerformsWaitWhileTheLoopRunsInAnotherMode)
{
    auto target = recorder("target");
    loop.performSelector(*target, "update:", nullptr, 0.05);
    loop.runFor(1, pf::RunLoopMode::EventTracking);
    loop.runFor(1, pf::RunLoopMode::ModalPanel);
    EXPECT_TRUE(log.empty());
    // The two runs in other modes took the time to 2.00 without firing the request. Advancing by
    // nothing still runs the default mode, which delivers what is overdue.
    clock.advance(0);
    EXPECT_EQ(log, (Log{"target update:nil at 2.00"}));
}

TEST_F(RunLoopTest, RepeatingTimerFiresInEveryModeItWasAddedTo)
{
    std::vector<double> fired;
    auto timer
        = pf::Timer::make(29.5, true, [&](pf::Timer&) { fired.push_back(loop.now() - Recorder::start); });
    loop.addTimer(*timer, pf::RunLoopMode::Default);
    loop.addTimer(*timer, pf::RunLoopMode::ModalPanel);
    loop.addTimer(*timer, pf::RunLoopMode::EventTracking);
    clock.advance(30);
    // One schedule is shared by the modes: the timer fired at 29.5 and is next due at 59, inside
    // this run from 30 to 60, then at 88.5 in the run after it.
    loop.runFor(30, pf::RunLoopMode::ModalPanel);
    loop.runFor(30, pf::RunLoopMode::EventTracking);
    EXPECT_EQ(fired, (std::vector<double>{29.5, 59, 88.5}));
    timer->invalidate();
    clock.advance(100);
    EXPECT_EQ(fired.size(), 3u);
    EXPECT_FALSE(timer->isValid());
}

TEST_F(RunLoopTest, TimersHoldWhatTheirActionCapturesUntilInvalidated)
{
    int fired = 0;
    pf::Ref<pf::Timer> oneShot;
    {
        auto target = recorder("one-shot target");
        oneShot = loop.scheduledTimer(1, false, [target, &fired](pf::Timer&) { ++fired; });
    }
    // Both timers count into the same variable: the one-shot makes it 1, and the repeating timer
    // makes it 2, 3 and 4 at one, two and three seconds, then stops itself.
    auto target = recorder("repeating target");
    auto repeating = loop.scheduledTimer(1, true, [target, &fired](pf::Timer& timer) {
        if (++fired == 4)
            timer.invalidate();
    });
    // With this reference gone the action's copy is the last one. The test still holds both timers
    // at the end, so the log shows that a finished timer drops its action.
    target = nullptr;
    clock.advance(10);
    EXPECT_EQ(fired, 4);
    EXPECT_FALSE(oneShot->isValid()) << "a one-shot timer is spent once it fired";
    EXPECT_EQ(log, (Log{"one-shot target freed", "repeating target freed"}));
}

TEST_F(RunLoopTest, WhatFiresMayScheduleMore)
{
    std::vector<std::string> order;
    loop.scheduledTimer(0.1, false, [&](pf::Timer&) {
        order.push_back("first");
        // A delay of zero is due at once but waits behind "second", which was already due, and it
        // still fires within the same advance.
        loop.scheduledTimer(0, false, [&](pf::Timer&) { order.push_back("scheduled by first"); });
    });
    loop.scheduledTimer(0.1, false, [&](pf::Timer&) { order.push_back("second"); });
    clock.advance(0.1);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "scheduled by first"}));
    EXPECT_FALSE(loop.nextFireTime(pf::RunLoopMode::Default));
    // With no timer left, an endless limit must return false and not wait.
    EXPECT_FALSE(loop.runOnce(pf::RunLoopMode::Default, std::numeric_limits<double>::infinity()));
}

// A clock that ran ahead and went leaves what it scheduled in the run loop; the next clock goes on
// from where it stopped, so what is asked for in 0.05 s comes in 0.05 s and not after the old time.
TEST(ManualClockTest, ANewClockGoesOnFromWhereAnEarlierOneStopped)
{
    pf::RunLoop& loop = pf::RunLoop::current();
    std::vector<std::string> fired;
    pf::Ref<pf::Timer> left;
    double stopped = 0;
    {
        pf::ManualClock first;
        first.advance(30);
        // Due at 30.05 on the first clock. Had the second clock begun at an earlier time, this
        // timer would lie far ahead and not fire within its 0.05.
        left = loop.scheduledTimer(
            0.05, false, [&](pf::Timer&) { fired.push_back("left by the first clock"); });
        stopped = loop.now();
    }
    pf::ManualClock second;
    EXPECT_GE(loop.now(), stopped);
    pf::Ref<pf::Timer> asked
        = loop.scheduledTimer(0.05, false, [&](pf::Timer&) { fired.push_back("asked on the second"); });
    second.advance(0.05);
    EXPECT_EQ(fired, (std::vector<std::string>{"left by the first clock", "asked on the second"}));
    // The actions refer to locals of this test, so neither timer may stay active in the loop.
    left->invalidate();
    asked->invalidate();
}

} // namespace
