// The spring parameters, their plain functions and the model-file section.
#include "GRSectionLines.h"
#include "GRTestFiles.h"
#include "gr/GRDigraph.h"
#include "gr/files/GRASCIIFile.h"
#include "gr/symmetric/GRSGraph.h"
#include "gr/symmetric/GRSModelFile.h"
#include "gr/symmetric/GRSTailor.h"
#include "gr/symmetric/plain/GRSymmetric.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

// The definition is compiled as C, so the C linkage here is what lets the linker match the name.
extern "C" int symmetricDefaultsFromC(void);

namespace {

class SymmetricSectionTest : public testing::Test {
protected:
    SymmetricSectionTest()
    {
        digraph.lastLayoutStyle(2);
        digraph.layoutStyle(GR_STYLE_SYMMETRIC);
    }

    // Writes through a fresh section bound to the fixture's one temporary file and answers its
    // lines: the header first, then keys and values in turn. Repeated calls reuse the path, so
    // each relies on the open replacing what the previous call wrote.
    std::vector<std::string> write()
    {
        GRSModelFile section(&digraph);
        return writtenLines(path, section, 0, [](GRSModelFile& s) {
            s.writeHeader();
            s.writeTailoring();
        });
    }

    // Hands key and value pairs to a fresh section; answers how many it knew.
    int read(const std::vector<std::string>& lines)
    {
        GRSModelFile section(&digraph);
        return readPairs(section, lines);
    }

    static std::string valueAfter(const std::vector<std::string>& lines, const std::string& key)
    {
        // Comparing i + 1 with the size keeps lines[i + 1] in range and also works for an empty
        // list, where size() - 1 would wrap around. The first match wins, and a key on the last
        // line counts as absent.
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
            if (lines[i] == key)
                return lines[i + 1];
        }
        return "(none)";
    }

    // Looks the tailor up through the digraph on every call, so the tests see the object that the
    // sections read and write.
    GRSTailor* tailor() { return pSTailor(pISGraph(&digraph)); }

    GRDigraph digraph{nullptr, 0};
    TempFile temp;
    // Members are initialised in the order of declaration, so this must stay below temp, whose
    // name it copies.
    const std::string path = temp.name();
};

TEST(GRSTailorTest, NewTailorIsUndirectedAndKeepsCoordinatesWithoutMarking)
{
    GRDigraph digraph(nullptr, 0);
    digraph.lastLayoutStyle(2);
    digraph.layoutStyle(GR_STYLE_SYMMETRIC);
    GRSTailor* tailor = pSTailor(pISGraph(&digraph));
    ASSERT_NE(tailor, nullptr);
    // Cleared by hand so that the check after the next construction can tell whether merely
    // building a tailor on the digraph marks it.
    digraph.needsRecalculation(0);
    GRSTailor another(&digraph);
    EXPECT_FALSE(digraph.needsRecalculation());
    EXPECT_EQ(tailor->undirected(), 1);
    EXPECT_EQ(getSaveCoordinates(tailor), 1);
    EXPECT_EQ(getSpringConstant(tailor), 1.0);
    EXPECT_EQ(getEpsilon(tailor), 1.0);
    EXPECT_EQ(getMaxNodeIterations(tailor), 20);
    EXPECT_EQ(getMaxMoveIterations(tailor), 10);
    EXPECT_EQ(getMaxNodesMovedMultiplier(tailor), 20);
    EXPECT_EQ(getShrinkagePercent(tailor), 0);
    EXPECT_EQ(getRegularNodeFramePercent(tailor), 50);
    EXPECT_EQ(getDummyNodeFramePercent(tailor), 25);
    EXPECT_EQ(getRandomSeed(tailor), 1);

    // The setter answers the value now in force, and unlike the construction above it marks the
    // digraph for recalculation.
    EXPECT_EQ(setRandomSeed(tailor, 7), 7);
    EXPECT_TRUE(digraph.needsRecalculation());
    EXPECT_EQ(setSaveCoordinates(tailor, 0), 0);
    // Saving coordinates and incremental layout move together: turning the first off reads back as
    // 0 from the second.
    EXPECT_EQ(tailor->incrementalLayout(), 0);
    GRSTailor copy(*tailor);
    EXPECT_EQ(copy.randomSeed(), 7);
    // A copy takes over the parameters but not the tie to a digraph.
    EXPECT_EQ(copy.pDigraph(), nullptr);
}

TEST(GRSTailorTest, NullTailorAnswersTheDefaults)
{
    // The C function answers 1 only when every default it checks holds.
    EXPECT_EQ(symmetricDefaultsFromC(), 1);
    // With no tailor to store into, a setter answers the default and not its argument: 3.0 goes in
    // and 1.0 comes out.
    EXPECT_EQ(setSpringConstant(nullptr, 3.0), 1.0);
    EXPECT_EQ(getMaxMoveIterations(nullptr), 10);
    EXPECT_EQ(setShrinkagePercent(nullptr, 50), 0);
    EXPECT_EQ(getSaveCoordinates(nullptr), 1);
    EXPECT_EQ(pSTailor(nullptr), nullptr);
    EXPECT_EQ(pISGraph(nullptr), nullptr);
}

TEST_F(SymmetricSectionTest, ParametersRoundTrip)
{
    GRSTailor* t = tailor();
    // Every value set here differs from its default, so a parameter that is not written or not
    // read back shows up as a mismatch.
    t->springConstant(2.5);
    t->epsilon(0.25);
    t->maxNodeIterations(7);
    t->maxMoveIterations(4);
    t->maxNodesMovedMultiplier(9);
    t->shrinkagePercent(30);
    t->regularNodeFramePercent(40);
    t->dummyNodeFramePercent(15);
    t->randomSeed(-3);
    t->saveCoordinates(0);
    const std::vector<std::string> lines = write();
    // The header check and the begin() + 1 below both need at least one line.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "// Symmetric Layout");
    EXPECT_EQ(valueAfter(lines, "// springConstant"), "2.500000");
    EXPECT_EQ(valueAfter(lines, "// randomSeed"), "-3");
    EXPECT_EQ(valueAfter(lines, "// incrementalLayout"), "FALSE");

    GRSTailor fresh(nullptr);
    *t = fresh;
    // Confirms that the assignment reset the digraph's own tailor in place. Without it the checks
    // after reading could pass on values left over from before.
    ASSERT_EQ(t->springConstant(), 1.0);
    // The header has no value of its own. Dropping it puts keys at even positions and values at
    // odd ones, as read() expects.
    const std::vector<std::string> body(lines.begin() + 1, lines.end());
    // Every pair written must be recognised: 22 remaining lines would have to give 11.
    EXPECT_EQ(read(body), int(body.size() / 2));
    EXPECT_EQ(t->springConstant(), 2.5);
    EXPECT_EQ(t->epsilon(), 0.25);
    EXPECT_EQ(t->maxNodeIterations(), 7);
    EXPECT_EQ(t->maxMoveIterations(), 4);
    EXPECT_EQ(t->maxNodesMovedMultiplier(), 9);
    EXPECT_EQ(t->shrinkagePercent(), 30);
    EXPECT_EQ(t->regularNodeFramePercent(), 40);
    EXPECT_EQ(t->dummyNodeFramePercent(), 15);
    EXPECT_EQ(t->randomSeed(), -3);
    EXPECT_EQ(t->saveCoordinates(), 0);
}

TEST_F(SymmetricSectionTest, OlderKeywordsAreUnderstood)
{
    // All three keywords count as known, but only the first has an effect checked here: it turns
    // incremental layout off. The 3.0 given as the equation constant does not reach the spring
    // constant, which stays at 1.0.
    EXPECT_EQ(read({"// saveCoordinates", "FALSE", "// degreeBasedSpacing", "TRUE",
                  "// degreeBasedSpacingEquationConstant", "3.0"}),
        3);
    EXPECT_EQ(tailor()->incrementalLayout(), 0);
    EXPECT_EQ(tailor()->springConstant(), 1.0);
}

// Both reals take any finite decimal number and write it back so that it
// reads as the same number: "%f" where that keeps it, the shortest exact
// text where it would not.
TEST_F(SymmetricSectionTest, EveryFiniteNumberRoundTrips)
{
    struct Case {
        const char* text;
        double value;
        // Null leaves the written text unchecked; the value must still survive the round trip.
        const char* written;
    };
    // "%f" keeps six decimals, so 1e-7 would become 0.000000 and 0.0000012345 would become
    // 0.000001; those rows expect the shortest exact text. The largest double has to stay last,
    // because the checks after the loop expect the parameter to hold it.
    const Case cases[] = {
        {"1e20", 1e20, "100000000000000000000.000000"},
        {"2.5", 2.5, "2.500000"},
        {"-2.5e3", -2500.0, "-2500.000000"},
        {"0.1", 0.1, "0.100000"},
        {"1e-7", 1e-7, "1e-07"},
        {"0.0000012345", 0.0000012345, "1.2345e-06"},
        {"4.9e-324", 4.9e-324, "5e-324"},
        {"1.7976931348623157e308", 1.7976931348623157e308, nullptr},
    };
    for (const char* key : {"// springConstant", "// epsilon"}) {
        const bool spring = std::string(key) == "// springConstant";
        auto value = [&] { return spring ? tailor()->springConstant() : tailor()->epsilon(); };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(key) + " " + c.text);
            EXPECT_EQ(read({key, c.text}), 1);
            EXPECT_EQ(value(), c.value);
            const std::string written = valueAfter(write(), key);
            if (c.written) {
                EXPECT_EQ(written, c.written);
            }
            // Overwrites the parameter in between, so that the final comparison can only succeed
            // if the written text itself was read back.
            EXPECT_EQ(read({key, "3"}), 1);
            EXPECT_EQ(read({key, written}), 1);
            EXPECT_EQ(value(), c.value);
        }
        // No finite number: the parameter keeps its value.
        for (const char* text : {"inf", "-inf", "nan", "1e999"}) {
            SCOPED_TRACE(text);
            // The key still counts as recognised although its value is refused; 1e999 belongs here
            // because it is beyond the range of a double.
            EXPECT_EQ(read({key, text}), 1);
            EXPECT_EQ(value(), 1.7976931348623157e308);
        }
    }
}

} // namespace
