/*
 * Checks how errors are raised, reported and logged: pf::raise formats a reason into an exception,
 * a failed assertion goes through a handler that can be replaced, and log lines go to the
 * innermost LogCapture. The default handler both logs and raises, so its test needs a capture and
 * a catch together.
 */
#include <gtest/gtest.h>
#include <pf/Assertion.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/Log.h>
#include <pf/Number.h>
#include <pf/String.h>

namespace {

TEST(Exception, RaiseFormatsTheReason)
{
    try {
        pf::raise(pf::GenericException, "An error occured when breaking lock on lockfile:%s.", "/tmp/lock");
        // Reached only if raise returns, which would otherwise let the test pass without a check.
        FAIL();
    } catch (const pf::Exception& e) {
        EXPECT_EQ(e.name(), "NSGenericException");
        EXPECT_EQ(e.reason(), "An error occured when breaking lock on lockfile:/tmp/lock.");
        EXPECT_STREQ(e.what(), e.reason().c_str());
        EXPECT_EQ(e.userInfo(), nullptr);
    }
}

TEST(Exception, CarriesUserInformation)
{
    auto info = pf::MutableDictionary::make();
    info->setObject(pf::String::make("x"), "key");
    pf::Exception e("SleepyGraphics", "Unable to awaken all graphics in canvas", info);
    pf::Exception copy = e;
    EXPECT_EQ(copy.name(), "SleepyGraphics");
    // The copy refers to the same dictionary, not to an equal one.
    EXPECT_EQ(copy.userInfo(), info.get());
}

TEST(Assertion, DefaultHandlerLogsAndRaisesWithFileAndLine)
{
    pf::LogCapture capture;
    try {
        pf::handleAssertionFailure({"-[ZIInspector addInspector:]", "src/ZIInspector.cpp", 60,
            "A non-inspector was added to the inspector array"});
        FAIL();
    } catch (const pf::Exception& e) {
        EXPECT_EQ(e.name(), pf::InternalInconsistencyException);
        EXPECT_EQ(e.reason(), "A non-inspector was added to the inspector array");
        // The directory is taken off: "src/ZIInspector.cpp" is kept as "ZIInspector.cpp", in the
        // log line too.
        EXPECT_EQ(e.userInfo()->objectForKey("file")->description(), "ZIInspector.cpp");
        EXPECT_EQ(pf::dynamicCast<pf::Number>(e.userInfo()->objectForKey("line"))->intValue(), 60);
    }
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0],
        "Assertion failure in -[ZIInspector addInspector:], ZIInspector.cpp:60: A non-inspector was added to "
        "the "
        "inspector array");
}

TEST(Assertion, ReportOnlyFailuresLogAndReturn)
{
    pf::LogCapture capture;
    // With no method given, the message names the file and line alone.
    pf::reportAssertionFailure({{}, "ZCGraphic", 12, "Asking a unreal change for its undo string."});
    EXPECT_EQ(capture.lines(),
        std::vector<std::string>{
            "Assertion failure in ZCGraphic:12: Asking a unreal change for its undo string."});
}

TEST(Assertion, AssertionNamesTheCallingFileAndAReplacedHandlerMayReturn)
{
    std::vector<pf::AssertionFailure> seen;
    auto previous = pf::setAssertionHandler(
        [&](const pf::AssertionFailure& failure, bool) { seen.push_back(failure); });
    pf::assertion(true, "never");
    pf::assertion(false, "Nested awake loops detected!");
    // The handler refers to the local vector, so it is taken out before the test can end. The last
    // check shows that the former one, which raises, is back.
    pf::setAssertionHandler(previous);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].file, "ExceptionTest.cpp");
    EXPECT_GT(seen[0].line, 0);
    EXPECT_EQ(seen[0].description, "Nested awake loops detected!");
    EXPECT_THROW(pf::assertion(false), pf::Exception);
}

TEST(Log, CaptureRestoresThePreviousSink)
{
    pf::LogCapture outer;
    {
        pf::LogCapture inner;
        pf::log("Warning: %d unique IDs never resolved", 3);
        EXPECT_EQ(inner.lines(), std::vector<std::string>{"Warning: 3 unique IDs never resolved"});
    }
    // The inner capture ended with its block, so this line goes to the outer one, which received
    // nothing of the earlier warning.
    pf::log("Need to implement inspectObject: in %@.", pf::String::make("ZCIFill"));
    EXPECT_EQ(outer.lines(), std::vector<std::string>{"Need to implement inspectObject: in ZCIFill."});
}

} // namespace
