/*
 * Checks that a shared view makes its style views on first use, one per style, and copies them
 * style by style. The tagged classes stand in for real views: the shared one counts and names what
 * it makes, and the style view records what it was copied from.
 */
#include "gr/GRSharedView.h"

#include "gr/GRStyleView.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// A style view that records what it copied, so copies can be traced.
class TaggedView : public GRStyleView {
public:
    TaggedView(GRSharedView* shared, std::string tag)
        : GRStyleView(shared)
        , tag(std::move(tag))
    {
    }
    void vCopy(GRObject* other) override
    {
        // The cast requires the source to be a TaggedView too; a null source leaves the tag alone.
        if (other)
            tag = "copy of " + static_cast<TaggedView*>(other)->tag;
    }
    std::string tag;
};

class TaggedSharedView : public GRSharedView {
public:
    explicit TaggedSharedView(GRObject* subject, std::string name = "v")
        : GRSharedView(subject)
        , name(std::move(name))
    {
    }
    GRStyleView* newStyleView(int style) override
    {
        ++made;
        // The tag joins name and style, so style 2 of a view named s becomes s2.
        return new TaggedView(this, name + std::to_string(style));
    }
    std::string name;
    int made = 0;
};

std::string tagOf(const GRSharedView& shared, int style)
{
    // Queries instead of asking for the view, because pStyleView would make the missing one.
    auto* view = static_cast<TaggedView*>(shared.pQueryStyleView(style));
    return view ? view->tag : "";
}

TEST(GRSharedView, MakesAStyleViewOnceOnFirstUse)
{
    GRObject subject;
    TaggedSharedView shared(&subject);
    EXPECT_EQ(shared.pQueryStyleView(0), nullptr);
    GRStyleView* view = shared.pStyleView(0);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(shared.pStyleView(0), view);
    EXPECT_EQ(shared.made, 1);
    EXPECT_EQ(view->pSharedView(), &shared);
    EXPECT_EQ(view->pSubject(), &subject);
    EXPECT_EQ(shared.pQueryStyleView(1), nullptr);
}

TEST(GRSharedView, StylesOutsideTheTableAnswerNullAndMakeNothing)
{
    TaggedSharedView shared(nullptr);
    // One below the range, the first value past it, and one far outside.
    for (int style : {-1, 4, 100}) {
        EXPECT_EQ(shared.pStyleView(style), nullptr);
        EXPECT_EQ(shared.pQueryStyleView(style), nullptr);
    }
    EXPECT_EQ(shared.made, 0);
}

TEST(GRSharedView, CopyFillsTheStylesTheSourceHasAndKeepsTheOthers)
{
    TaggedSharedView source(nullptr, "s");
    TaggedSharedView target(nullptr, "t");
    source.pStyleView(0);
    source.pStyleView(2);
    target.pStyleView(3);
    // Styles 0 and 2 are made in the target and filled from the source, 1 is missing on both sides
    // and stays missing, and 3 keeps its own view.
    target.vCopy(&source);
    EXPECT_EQ(tagOf(target, 0), "copy of s0");
    EXPECT_EQ(tagOf(target, 1), "");
    EXPECT_EQ(tagOf(target, 2), "copy of s2");
    EXPECT_EQ(tagOf(target, 3), "t3");
    EXPECT_EQ(target.pSubject(), nullptr);

    // Copying onto itself must do nothing; otherwise the tag would read copy of copy of s0.
    target.vCopy(&target);
    EXPECT_EQ(tagOf(target, 0), "copy of s0");
    target.vCopy(nullptr);
    EXPECT_EQ(tagOf(target, 3), "t3");
}

} // namespace
