/*
 * Compares pf::format with fixed text for C conversions and for the object conversion %@, and
 * expects an exception when arguments run out or a conversion is refused.
 */
#include <gtest/gtest.h>
#include <pf/Array.h>
#include <pf/Exception.h>
#include <pf/Format.h>
#include <pf/String.h>

namespace {

TEST(Format, ConversionsFollowTheCLibrary)
{
    // The format calls run while the table is built, so one that throws ends the test before any
    // row is compared.
    struct Case {
        std::string expected, actual;
    };
    // %g drops trailing zeros, so a precision of 100 is only a cap: 72.0f prints as 72, while 0.1f
    // widened to double shows the float's exact value.
    const Case cases[] = {
        {"5", pf::format("%d", 5)},
        {"72", pf::format("%.100g", static_cast<double>(72.0f))},
        {"1.5", pf::format("%.100g", 1.5)},
        {"0.100000001490116119384765625", pf::format("%.100g", static_cast<double>(0.1f))},
        {"0.25 1E-10", pf::format("%.100G %G", 0.25, 1e-10)},
        {"Helvetica 12.0 pt.", pf::format("%s %.1f pt.", "Helvetica", 12.0)},
        {"+0.25in", pf::format("%+.3g%s", 0.25, "in")},
        {"  -7|ff|FF|17|x", pf::format("%4ld|%x|%X|%o|%c", -7L, 255u, 255, 15, 'x')},
        {"100%", pf::format("%d%%", 100)},
        {"[   ab]", pf::format("[%*s]", 5, "ab")},
        {"/tmp/temp42.draw", pf::format("/tmp/temp%d.%s", 42, std::string("draw"))},
        {"3000000000", pf::format("%u", 3000000000u)},
        {"-1", pf::format("%lld", -1LL)},
    };
    for (auto& c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

TEST(Format, ObjectsPrintTheirDescription)
{
    auto name = pf::String::make("Drawing");
    EXPECT_EQ(pf::format("Failed to open \"%@\" because:\n%@", name, pf::String::make("gone")),
        "Failed to open \"Drawing\" because:\ngone");
    EXPECT_EQ(pf::format("%@", static_cast<pf::Object*>(nullptr)), "(null)");
    EXPECT_EQ(pf::format("%@", pf::Array::make({name})), "(\n    Drawing\n)");
    EXPECT_EQ(pf::String::withFormat("%@%@\n", name, name)->str(), "DrawingDrawing\n");
}

TEST(Format, MissingArgumentsAndUnsupportedConversionsRaise)
{
    // The second %d has no argument left to read.
    EXPECT_THROW(pf::format("%d %d", 1), pf::Exception);
    EXPECT_THROW(pf::format("%n", 1), pf::Exception);
    // A lone % at the very end starts no conversion and is kept as text.
    EXPECT_EQ(pf::format("trailing %"), "trailing %");
}

} // namespace
