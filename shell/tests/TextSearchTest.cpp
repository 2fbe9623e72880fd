/*
 * Runs a table of cases through four finders that share one signature, so a row can choose its
 * finder by name. A finder writes the match through two pointers, or -1 to both when there is
 * none. The last test checks the two lower-level scanners, which answer pointers into the text
 * instead of offsets.
 */
#include <ZeltShell/TextSearch.h>
#include <gtest/gtest.h>
#include <string>

namespace {

using Finder = bool (*)(const char*, const char*, int, int, bool, int*, int*);

// One row: the call's arguments, then the expected result. The end is exclusive, so "b" found at 3
// in "abcb" is 3 to 4.
struct Case {
    const char* finder;
    const char* pattern;
    const char* text;
    int start;
    int end;
    bool fold;
    int foundStart; // -1: nothing found
    int foundEnd;
};

// A name that is none of the first three selects the backward regex finder, so a misspelt row
// would test that one without complaint.
Finder finderNamed(const std::string& name)
{
    if (name == "forward")
        return findForwardText;
    if (name == "backward")
        return findBackwardText;
    if (name == "forward regex")
        return findForwardRegex;
    return findBackwardRegex;
}

// Offsets are characters; "é" is two bytes.
const Case cases[] = {
    {"forward", "b", "abcb", 2, 4, false, 3, 4},
    {"forward", "b", "abcb", 0, 4, false, 1, 2},
    {"backward", "b", "abcb", 0, 4, false, 3, 4},
    {"backward", "b", "abcb", 0, 3, false, 1, 2},
    {"forward regex", "b", "abcb", 2, 4, false, 3, 4},
    {"backward regex", "a", "aaa", 0, 2, false, 1, 2},
    {"backward regex", "aa", "aaaa", 0, 4, false, 2, 4},
    {"backward regex", "b", "abcb", 3, 3, false, 1, 2}, // start is not used
    // Case folding in all four.
    {"forward", "abc", "xABC", 0, 4, true, 1, 4},
    {"backward", "abc", "xABC", 0, 4, true, 1, 4},
    {"forward regex", "abc", "xABC", 0, 4, true, 1, 4},
    {"backward regex", "abc", "xABC", 0, 4, true, 1, 4},
    {"forward", "abc", "xABC", 0, 4, false, -1, -1},
    // Empty patterns find the range's ends.
    {"forward", "", "abcd", 1, 3, false, 1, 1},
    {"backward", "", "abcd", 1, 3, false, 3, 3},
    // A literal match must lie wholly in the range; an expression only has to begin in it.
    {"forward", "cd", "abcd", 0, 3, false, -1, -1},
    {"backward", "abcd", "abc", 0, 3, false, -1, -1},
    {"forward regex", "cd+", "abcdd", 0, 3, false, 2, 5},
    {"forward regex", "d", "abcd", 0, 3, false, -1, -1},
    {"backward regex", "d", "abcd", 0, 3, false, -1, -1},
    {"forward regex", "(", "a(", 0, 2, false, -1, -1},
    {"backward regex", "(", "a(", 0, 2, false, -1, -1},
    // Ranges outside the text are limited to it.
    {"forward", "b", "abcb", -5, 100, false, 1, 2},
    {"backward", "b", "abcb", -5, 100, false, 3, 4},
    {"forward regex", "b", "abcb", 10, 20, false, -1, -1},
    {"forward regex", "x*", "ab", 0, 100, false, 0, 0},
    {"forward regex", "x*$", "ab", 1, 100, false, -1, -1},
    {"backward regex", "x*", "ab", 0, 100, false, 1, 1},
    {"backward", "", "abcd", 2, 1, false, -1, -1},
    // Characters, not bytes.
    {"forward", "é", "aébé", 2, 4, false, 3, 4},
    {"backward", "b", "aébé", 0, 4, false, 2, 3},
    {"forward regex", "b.", "aébé", 0, 4, false, 2, 4},
    {"backward regex", "é", "aébé", 0, 4, false, 3, 4},
    {"forward regex", "É", "aé", 0, 2, true, 1, 2},
};

// For expressions the range limits where a match may begin, and its end is not a starting place.
// Backward "x*" in "ab" therefore finds the empty match at 1, not 2, and forward "x*$" from 1
// finds nothing, since the text ends only at 2. Backward "aa" in "aaaa" tries the latest start
// first: 3 is too late, 2 gives 2 to 4.
TEST(TextSearch, FindsForwardAndBackwardPlainAndRegular)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.finder) + " \"" + c.pattern + "\" in \"" + c.text + "\" from "
            + std::to_string(c.start) + " to " + std::to_string(c.end));
        // 99 is no expected result, so a finder that leaves its outputs untouched on failure is
        // caught.
        int start = 99;
        int end = 99;
        bool found = finderNamed(c.finder)(c.pattern, c.text, c.start, c.end, c.fold, &start, &end);
        EXPECT_EQ(found, c.foundStart >= 0);
        EXPECT_EQ(start, c.foundStart);
        EXPECT_EQ(end, c.foundEnd);
    }
}

TEST(TextSearch, ANullTextFindsNothing)
{
    for (const char* name : {"forward", "backward", "forward regex", "backward regex"}) {
        int start = 99;
        int end = 99;
        // The text is null although the range claims one character, so the null check has to come
        // before the range is used, and the outputs must still be set to -1.
        EXPECT_FALSE(finderNamed(name)("a", nullptr, 0, 1, false, &start, &end)) << name;
        EXPECT_EQ(start, -1);
        EXPECT_EQ(end, -1);
    }
}

TEST(TextSearch, ScannersAnswerTheFirstAndLastPosition)
{
    const char* text = "abAB";
    // The third argument is the text's length. Unfolded, "ab" occurs only at 0, so both directions
    // answer the same place; folded, the last match is "AB" at 2.
    EXPECT_EQ(match("ab", text, 4, false), text);
    EXPECT_EQ(reverse_match("ab", text, 4, false), text);
    EXPECT_EQ(reverse_match("ab", text, 4, true), text + 2);
    // A length of 1 is shorter than the pattern, so nothing may match even though the bytes after
    // it would.
    EXPECT_EQ(match("ab", text, 1, false), nullptr);
    EXPECT_EQ(match("", text, 4, false), text);
    // An empty pattern matches at the end when searching backward, one past the last character,
    // and at the start when searching forward.
    EXPECT_EQ(reverse_match("", text, 4, false), text + 4);
}

} // namespace
