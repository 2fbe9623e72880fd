// The clean-up commands of the canvas view: one undoable change per clean-up, in each style.
#include "BridgeFixture.h"

#include <ZeltArrange/ZCLManager.h>
#include <ZeltDraw/ZCGraphicsList.h>
#include <algorithm>
#include <pf/Number.h>
#include <pf/String.h>
#include <pf/UserDefaults.h>
#include <testsupport/ScratchDirectory.h>

namespace {

// A snapshot of the diagram's geometry. Comparison is exact, with no tolerance, so undo and redo
// must restore the very same numbers. GoogleTest finds PrintTo through the argument's type and
// uses it when a comparison fails.
struct Places {
    std::vector<pf::Rect> symbols;
    // The corners of each line in turn, its two ends included.
    std::vector<pf::Point> corners;
    bool operator==(const Places&) const = default;
    friend void PrintTo(const Places& p, std::ostream* out)
    {
        for (const pf::Rect& r : p.symbols)
            *out << "(" << r.origin.x << ", " << r.origin.y << ") ";
        *out << "bends";
        for (pf::Point c : p.corners)
            *out << " (" << c.x << ", " << c.y << ")";
    }
};

} // namespace

class CleanUpTest : public BridgeTest {
protected:
    // Six symbols of different sizes in a heap, joined by eight lines, three of them bent.
    CleanUpTest()
    {
        // Several frames overlap, the first two for example, so the test for overlaps cannot pass
        // unless the layout separates them.
        const pf::Rect frames[] = {{{10, 10}, {40, 30}}, {{30, 20}, {60, 20}}, {{50, 30}, {30, 30}},
            {{20, 60}, {50, 40}}, {{400, 300}, {40, 40}}, {{45, 45}, {70, 30}}};
        for (const pf::Rect& frame : frames)
            symbols.push_back(&symbol(frame));
        auto s = [&](int i) { return symbols[std::size_t(i)]; };
        // The order fixes the indexes in Places::corners. The first three lines have 4, 2 and 2
        // corners, so the line from 2 to 3 starts at index 8 and its bend is at 9.
        lines = {&line(s(0), s(1), {{100, 100}, {150, 120}}), &line(s(0), s(2)), &line(s(1), s(3)),
            &line(s(2), s(3), {{500, 20}}), &line(s(3), s(4)), &line(s(4), s(5)),
            &line(s(5), s(1), {{5, 390}}), &line(s(2), s(5))};
    }

    // The lines are left out on purpose: the clean-up has to find them through the symbols'
    // connections.
    void selectSymbols() { select({symbols.begin(), symbols.end()}); }

    // Walks the two vectors and not the canvas, so that two snapshots list the same things in the
    // same order.
    Places places() const
    {
        Places p;
        for (ZCGraphic* g : symbols)
            p.symbols.push_back(g->bounds());
        for (ZCLineGraphic* l : lines)
            for (const pf::Ref<ZCVertex>& v : l->corners())
                p.corners.push_back(v->point());
        return p;
    }

    // Plain pointers: the canvas the graphics were added to keeps them alive.
    std::vector<ZCSymbolGraphic*> symbols;
    std::vector<ZCLineGraphic*> lines;
};

TEST_F(CleanUpTest, EachStyleLaysOutTheDiagramAsOneChangeThatUndoesAndRedoesExactly)
{
    // Listed by canvas style number, in step with the names below.
    const char* const actions[]
        = {"cleanUpHierarchical:", "cleanUpCircular:", "cleanUpOrthogonal:", "cleanUpSymmetrical:"};
    const char* const names[] = {"hierarchical", "circular", "orthogonal", "symmetric"};
    for (int style = 0; style < 4; ++style) {
        SCOPED_TRACE(names[style]);
        // Each round starts from the same heap, because the round before ends with an undo.
        const Places heap = places();
        selectSymbols();
        view->perform(pf::Selector(actions[style]), nullptr);
        const Places laidOut = places();
        EXPECT_EQ(ledger->undoMenuTitle(), "Undo Layout");
        ASSERT_NE(laidOut, heap);

        // Starting j at i + 1 compares each pair once and no symbol with itself.
        for (std::size_t i = 0; i < symbols.size(); ++i)
            for (std::size_t j = i + 1; j < symbols.size(); ++j)
                EXPECT_FALSE(pf::intersectsRect(laidOut.symbols[i], laidOut.symbols[j])) << i << " and " << j;
        for (ZCLineGraphic* l : lines) {
            for (ZCVertex* end : {l->tailVertex(), l->headVertex()}) {
                // The negative inset widens the frame by one unit on each side, so an end lying on
                // the border still counts as attached.
                pf::Rect on = pf::insetRect(end->graphic()->bounds(), -1, -1);
                EXPECT_TRUE(pf::pointInRect(end->point(), on)) << end->point().x << ", " << end->point().y;
            }
        }
        // Starts above any expected position, so the first symbol replaces it. The manager
        // measures heights down from the top of the layout, so none should be negative.
        float top = 1e9f;
        for (const pf::Rect& r : laidOut.symbols)
            top = std::min(top, r.origin.y);
        EXPECT_GE(top, 0);

        // Undo must bring back the bends as well, although the layout first sends them to the
        // origin.
        ledger->undo(nullptr);
        EXPECT_EQ(places(), heap);
        ledger->redo(nullptr);
        EXPECT_EQ(places(), laidOut);
        // The same heap is always laid out the same way.
        ledger->undo(nullptr);
        // Nothing is selected anew here, so this run uses the selection as undo and redo left it.
        view->perform(pf::Selector(actions[style]), nullptr);
        EXPECT_EQ(places(), laidOut);

        // A picture of the result, to look at.
        pf::Rect all = ZCCanvasView::computeBoundOfList(canvas->graphicsList().array());
        // At least 600 by 400 plus a margin of 10, so a small layout still gets a full picture.
        window->setContentSize({std::max(all.origin.x + all.size.width, 600.0f) + 10,
            std::max(all.origin.y + all.size.height, 400.0f) + 10});
        view->setFrameSize(window->contentView()->bounds().size);
        view->clearSelection();
        window->display();
        // One picture per style in the test's temporary directory; nothing is checked against it.
        window->writePNG(testing::TempDir() + "cleanup-" + names[style] + ".png");
        // Takes back the second clean-up. The sizes are then set again because the manager lays
        // out within the view's bounds, and the picture has changed them.
        ledger->undo(nullptr);
        window->setContentSize({300, 200});
        view->setFrameSize({600, 400});
    }
}

TEST_F(CleanUpTest, OnlyTheSelectionMovesAndLinesToTheRestFollowAtTheirSelectedEnd)
{
    const Places heap = places();
    // Symbols 1 and 2 have lines to 3 and 5, which are not selected. Those lines join the layout,
    // but their far symbols must not.
    select({symbols[0], symbols[1], symbols[2]});
    view->perform(pf::Selector("cleanUpHierarchical:"), nullptr);
    const Places after = places();
    for (std::size_t i = 3; i < symbols.size(); ++i)
        EXPECT_EQ(after.symbols[i], heap.symbols[i]) << i;
    // Shows that the layout really ran; otherwise the loop above would pass with nothing moved.
    EXPECT_NE(after.symbols[0], heap.symbols[0]);
    // The bend of the line from 2 to 3 was laid out with 2.
    EXPECT_NE(lines[3]->cornerAtIndex(1).point(), heap.corners[9]);
}

TEST_F(CleanUpTest, ThePlainCommandTakesItsStyleFromTheUserDefault)
{
    ScratchDefaults scratch;
    struct Case {
        pf::Ref<pf::Object> value;
        int style;
    };
    // After the four names come the other paths: numeric text, also outside 0 to 3, is returned
    // unchanged, text without a number gives 0, and a number object gives its value.
    const Case cases[] = {
        {nullptr, 0},
        {pf::String::make("ZCLHierarchical"), 0},
        {pf::String::make("ZCLCircular"), 1},
        {pf::String::make("ZCLOrthogonal"), 2},
        {pf::String::make("ZCLSymmetrical"), 3},
        {pf::String::make("3"), 3},
        {pf::String::make("7"), 7},
        {pf::String::make("-1"), -1},
        {pf::String::make("zigzag"), 0},
        {pf::Number::withInt(1), 1},
    };
    for (const Case& c : cases) {
        // A null value stands for the unset default, so the key is removed.
        if (c.value)
            pf::UserDefaults::standard().setObject(c.value, "ZWDefaultCleanUpStyle");
        else
            pf::UserDefaults::standard().removeObjectForKey("ZWDefaultCleanUpStyle");
        EXPECT_EQ(ZCLCleanUp::defaultStyle(), c.style) << c.style;
    }
}

// A style the canvas does not know, or an empty selection, still records the change, and moves
// nothing: not even the bends, which start from the origin only when a layout runs.
TEST_F(CleanUpTest, AnUnknownStyleOrAnEmptySelectionRecordsALayoutThatMovesNothing)
{
    ScratchDefaults scratch;
    const Places heap = places();
    // One value on either side of the known range.
    for (const char* style : {"7", "-1"}) {
        pf::UserDefaults::standard().setObject(pf::String::make(style), "ZWDefaultCleanUpStyle");
        selectSymbols();
        view->perform(pf::Selector("cleanUp:"), nullptr);
        EXPECT_EQ(ledger->undoMenuTitle(), "Undo Layout") << style;
        EXPECT_EQ(places(), heap) << style;
        // Undoing a change that moved nothing must also leave the diagram as it was.
        ledger->undo(nullptr);
        EXPECT_EQ(places(), heap) << style;
    }
    // Here a known style does run, on a digraph without nodes; with no lines found, there are no
    // bends to send to the origin.
    view->clearSelection();
    view->perform(pf::Selector("cleanUpCircular:"), nullptr);
    EXPECT_EQ(ledger->undoMenuTitle(), "Undo Layout");
    EXPECT_EQ(places(), heap);
}

TEST_F(CleanUpTest, ALayoutLargerThanTheViewGrowsThePageCountsAndUndoShrinksThemBack)
{
    // Small pages make the counts easy to follow: a layout 450 high needs 5 of them. The size is
    // set outside the clean-up, so undo leaves it alone.
    canvas->setPageSize({100, 100});
    // A chain of ten levels is taller than the view.
    ZCGraphic* previous = symbols.back();
    // Ten symbols 40 high already take 400 when stacked, before any space between levels.
    for (int i = 0; i < 10; ++i) {
        ZCSymbolGraphic& next = symbol({{float(10 * i), 5}, {40, 40}});
        line(previous, &next);
        previous = &next;
    }
    // Takes the lines along with the symbols, unlike the other tests, so lines also arrive as
    // selected graphics.
    std::vector<ZCGraphic*> everything;
    for (const pf::Ref<ZCGraphic>& g : canvas->graphicsList())
        everything.push_back(g.get());
    select(everything);
    view->perform(pf::Selector("cleanUpHierarchical:"), nullptr);
    pf::Rect all = ZCCanvasView::computeBoundOfList(canvas->graphicsList().array());
    EXPECT_GT(all.size.height, 400);
    // The pages must cover the layout, and more than 4 are needed because it is higher than 400.
    EXPECT_GE(canvas->verticalPages() * 100.0f, all.size.height);
    EXPECT_GT(canvas->verticalPages(), 4);
    // The counts return because the edit holds a snapshot of the canvas as well as the graphics.
    ledger->undo(nullptr);
    EXPECT_EQ(canvas->verticalPages(), 1);
    EXPECT_EQ(canvas->horizontalPages(), 1);
}
