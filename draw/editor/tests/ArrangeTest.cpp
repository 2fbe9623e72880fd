// Aligning, styles through the named boards, and find and replace across the canvas.
#include "EditorFixture.h"

#include <ZeltDraw/ZCGradedSymbolGraphic.h>
#include <ZeltDraw/ZCGraphicStyle.h>
#include <ZeltDraw/ZCGrid.h>
#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCVertex.h>
#include <ZeltShell/TextSearch.h>
#include <functional>
#include <pf/Archiver.h>
#include <pf/Color.h>
#include <pf/Data.h>
#include <pf/Pasteboard.h>
#include <pf/PropertyList.h>
#include <pf/String.h>

using ArrangeTest = EditorTest;

TEST_F(ArrangeTest, RowsAndColumnsShareTheChosenEdgeAndSpreadEvenly)
{
    // The grid is off so that the origins below come from the alignment alone; 10 and 140, for
    // instance, are no multiples of 9, the step to which the grid test further down snaps.
    view->grid().setGridEnabled(false);
    struct Case {
        const char* action;
        int point;
        // Frame origins in the order a, b, d, which is also the order of selection.
        std::vector<pf::Point> expected;
    };
    // Three boxes at x 0, 100 and 300, widths 20, 40, 20, heights 20, 40, 10.
    const Case cases[] = {
        {"alignRow:", 0, {{0, 10}, {140, 10}, {300, 10}}},
        {"alignHorizontal:", 6, {{0, 20}, {100, 0}, {300, 30}}},
        {"alignHorizontal:", 3, {{0, 10}, {100, 0}, {300, 15}}},
        {"alignVertical:", 2, {{20, 10}, {0, 50}, {20, 70}}},
    };
    // The row lines the tops up at 10 and evens the gaps: the span from 0 to 320 less widths of 80
    // leaves 240, so 120 a gap, which puts b at 20 + 120 = 140. The other cases change one axis
    // and keep the other. Point 6 makes y plus height 40 for the three (20 + 20, 0 + 40, 30 + 10),
    // point 3 puts their middles at 20, and point 2 makes x plus width 40.
    for (const Case& c : cases) {
        canvas->graphicsList().removeAllObjects();
        ZCSymbolGraphic& a = symbol({{0, 10}, {20, 20}});
        ZCSymbolGraphic& b = symbol({{100, 50}, {40, 40}});
        ZCSymbolGraphic& d = symbol({{300, 70}, {20, 10}});
        view->clearSelection();
        for (ZCGraphic* g : {&a, &b, &d})
            view->addGraphicToSelection(*g);
        view->setAlignmentPoint(c.point);
        view->perform(pf::Selector(c.action), nullptr);
        std::vector<pf::Point> got;
        for (ZCGraphic* g : {&a, &b, &d})
            got.push_back(g->frameBounds().origin);
        EXPECT_EQ(got, c.expected) << c.action << " " << c.point;
        EXPECT_EQ(ledger->undoMenuTitle(), "Undo Align");
        ledger->undo(nullptr);
        // Checking b is enough to see that the undo worked, because b is moved in each of the four
        // cases.
        EXPECT_EQ(b.frameBounds().origin, (pf::Point{100, 50}));
    }
}

TEST_F(ArrangeTest, AlignToGridSnapsEvenOneGraphicAndRowsNeedTwo)
{
    ZCSymbolGraphic& a = symbol({{10, 14}, {20, 20}});
    view->addGraphicToSelection(a);
    // A single graphic has nothing to line up with, so no step may be recorded. The ledger is then
    // still empty, which ties the title checked below to the grid command.
    view->alignRow(nullptr);
    EXPECT_FALSE(ledger->canUndo());
    view->alignToGrid(nullptr);
    // With a step of 9, 10 goes back to 9, and 14 goes on to 18, which is 4 away where 9 is 5
    // away.
    EXPECT_EQ(a.frameBounds().origin, (pf::Point{9, 18}));
    EXPECT_EQ(ledger->undoMenuTitle(), "Undo Align");
}

TEST_F(ArrangeTest, StylesTravelThroughTheirNamedBoards)
{
    ZCSymbolGraphic& a = symbol({{0, 0}, {20, 20}});
    ZCSymbolGraphic& b = symbol({{40, 0}, {20, 20}});
    ZCSymbolGraphic& locked = symbol({{80, 0}, {20, 20}});
    locked.lock();
    // The width must differ from the one a new symbol has: the checks on the locked symbol, and on
    // b after the undo, rest on that difference.
    a.graphicStyle().setLineWidth(7);
    view->addGraphicToSelection(a);
    EXPECT_TRUE(view->canCopySymbolStyle());
    EXPECT_FALSE(view->canCopyLineStyle());
    view->copySymbolStyle(nullptr);
    EXPECT_TRUE(pf::Pasteboard::named(ZCSymbolStylePboard)->hasType(ZCanvasSymbolStylePboardType));
    view->addGraphicToSelection(b);
    // The locked symbol is selected as well, so the paste itself has to pass it over.
    view->addGraphicToSelection(locked);
    // Several selected graphics offer no single style to copy, yet they can still receive one.
    EXPECT_FALSE(view->canCopyStyle());
    EXPECT_TRUE(view->canPasteSymbolStyle());
    view->pasteSymbolStyle(nullptr);
    EXPECT_EQ(b.graphicStyle().lineWidth(), 7);
    EXPECT_NE(locked.graphicStyle().lineWidth(), 7);
    ledger->undo(nullptr);
    EXPECT_NE(b.graphicStyle().lineWidth(), 7);

    // In the connect mode the default line's style is the one copied; the generic copy leaves the
    // symbol board with the line type only.
    view->clearSelection();
    view->setGraphicsMode(ZCMode::Connect);
    EXPECT_TRUE(view->canCopyStyle());
    view->copyStyle(nullptr);
    EXPECT_EQ(pf::Pasteboard::named(ZCSymbolStylePboard)->types(),
        std::vector<std::string>{std::string(ZCanvasLineStylePboardType)});
}

// The style board holds the style itself, archived: a paste gives the targets every value of it,
// a graded symbol's end colour and graded fill too. What is no archived style pastes nothing.
TEST_F(ArrangeTest, APastedStyleBringsEveryValueOfTheStyleCopied)
{
    auto graded = [&](pf::Rect frame) -> ZCGradedSymbolGraphic& {
        pf::Ref<ZCGradedSymbolGraphic> g = ZCGraphic::graphicWithCanvas<ZCGradedSymbolGraphic>(canvas.get());
        g->setBounds(frame);
        canvas->addGraphic(*g);
        return *g;
    };
    // Comparing the archived dictionaries as text covers every value the style archives, so the
    // test needs no list of getters that would have to grow with the style.
    auto text = [](const ZCGraphicStyle& style) { return pf::propertyListText(*style.archiveDictionary()); };
    pf::Ref<pf::Pasteboard> board = pf::Pasteboard::named(ZCSymbolStylePboard);
    // Declares the symbol style type whatever the bytes are, so that the cases with unusable data
    // look like a style until the data is read.
    auto put = [board](const pf::Data& data) {
        board->declareTypes({std::string(ZCanvasSymbolStylePboardType)}, nullptr);
        board->setData(data, ZCanvasSymbolStylePboardType);
    };
    // What puts the style on the board, with the source selected.
    struct Case {
        // A label for the failure trace. It hides the pasteboard of the same name only inside this
        // struct; the lambdas below still use the outer board and put.
        const char* board;
        std::function<void(const ZCGradedSymbolStyle&)> put;
        bool pastes;
    };
    const Case cases[] = {
        {"copied from a graded symbol", [&](const ZCGradedSymbolStyle&) { view->copySymbolStyle(nullptr); },
            true},
        {"archived by another program",
            [&](const ZCGradedSymbolStyle& style) { put(*pf::archivedDataWithRootObject(style)); }, true},
        {"the style's dictionary as text",
            [&](const ZCGradedSymbolStyle& style) { put(*pf::Data::withString(text(style))); }, false},
        {"no archive", [&](const ZCGradedSymbolStyle&) { put(*pf::Data::withString("a picture")); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board);
        canvas->graphicsList().removeAllObjects();
        // Without the reset, the undo step of an earlier case would answer canUndo() for a case
        // that must record nothing.
        ledger->reset(nullptr);
        ZCGradedSymbolGraphic& source = graded({{0, 0}, {40, 40}});
        ZCGradedSymbolStyle& style = source.gradedStyle();
        style.setLineWidth(3);
        style.setFramed(true);
        style.setFilled(true);
        style.setFillColor(*pf::Color::deviceRGB(0.2f, 0.4f, 0.6f, 1));
        style.setEndFillColor(*pf::Color::deviceRGB(1, 0, 0.5f, 1));
        style.setNewFillType(10);
        ZCGradedSymbolGraphic& target = graded({{100, 0}, {40, 40}});
        const std::string before = text(target.gradedStyle());
        // If the two styles were equal at the start, a paste that did nothing would pass.
        ASSERT_NE(text(style), before);
        view->clearSelection();
        view->addGraphicToSelection(source);
        c.put(style);
        if (c.pastes) {
            pf::Ref<pf::Object> held;
            EXPECT_NO_THROW(
                held = pf::unarchiveObjectWithData(*board->dataForType(ZCanvasSymbolStylePboardType)));
            EXPECT_TRUE(dynamic_cast<ZCGradedSymbolStyle*>(held.get()))
                << "the board holds the style, of its class";
        }
        view->clearSelection();
        view->addGraphicToSelection(target);
        // Expected in the refused cases too: the declared type alone allows the command, and the
        // paste finds out whether the data holds a style.
        ASSERT_TRUE(view->canPasteSymbolStyle());
        view->pasteSymbolStyle(nullptr);
        // A refused paste leaves the target's style as it was and adds no step to the ledger.
        EXPECT_EQ(text(target.gradedStyle()), c.pastes ? text(style) : before);
        EXPECT_EQ(ledger->canUndo(), c.pastes);
        if (c.pastes) {
            // A fill of its own, painted with the target's colours.
            EXPECT_NE(target.gradedStyle().fill(), style.fill());
            ledger->undo(nullptr);
            EXPECT_EQ(text(target.gradedStyle()), before);
        }
    }
}

namespace {

// A symbol with a line of text that it searches with the shell's functions; the match is its
// selection.
class FindableSymbol : public ZCSymbolGraphic, public ZCFindable {
public:
    bool willSelectText() const override { return true; }
    // Bit 1 of the flags searches forward, bit 2 starts at the selection, and bit 4 stops at it,
    // for the stretch left over after wrapping. With "one cat" and the selection 4 to 7, flags 1
    // search 0 to 7, flags 3 search 7 to 7 and flags 5 search 0 to 4. Backward, flags 2 search 0
    // to 4 and flags 4 search 7 to 7.
    bool checkSpelling(bool, pf::Object* text, bool ignoreCase, bool regex, int flags) override
    {
        // Counted before the pattern is looked at, so a call that finds nothing counts as well;
        // the wrapping test relies on this.
        ++asked;
        auto* pattern = dynamic_cast<pf::String*>(text);
        if (!pattern)
            return false;
        bool forward = flags & 1;
        int start = flags & 2 ? (forward ? selection.second : 0) : 0;
        int end = flags & 2 ? (forward ? int(words.size()) : selection.first) : int(words.size());
        if (flags & 4)
            forward ? end = selection.first : start = selection.second;
        const char* p = pattern->cString();
        bool found = regex ? (forward ? findForwardRegex : findBackwardRegex)(
                         p, words.c_str(), start, end, ignoreCase, &selection.first, &selection.second)
                           : (forward ? findForwardText : findBackwardText)(
                               p, words.c_str(), start, end, ignoreCase, &selection.first, &selection.second);
        return found;
    }
    // Replaces the first match and answers whether there was one. The three switches are ignored,
    // so case counts and the pattern is plain text.
    bool replaceAll(std::string_view pattern, std::string_view replacement, bool, bool, bool) override
    {
        std::size_t at = words.find(pattern);
        // An empty pattern would be found at 0 and put the replacement in front of the text, so it
        // is turned away first.
        if (pattern.empty() || at == std::string::npos)
            return false;
        words.replace(at, pattern.size(), replacement);
        return true;
    }
    std::string words;
    std::pair<int, int> selection{0, 0};
    int asked{0};
};

} // namespace

TEST_F(ArrangeTest, FindWalksTheTextsInReadingOrderBothWays)
{
    auto findable = [&](pf::Rect r, std::string words) {
        pf::Ref<FindableSymbol> g = pf::make<FindableSymbol>();
        g->initWithCanvas(canvas.get());
        g->setBounds(r);
        g->words = std::move(words);
        canvas->addGraphic(*g);
        return g;
    };
    pf::Ref<FindableSymbol> top = findable({{0, 0}, {40, 20}}, "one cat");
    pf::Ref<FindableSymbol> middle = findable({{0, 50}, {40, 20}}, "no match");
    pf::Ref<FindableSymbol> bottom = findable({{0, 100}, {40, 20}}, "two cats");
    struct Case {
        int flags;
        bool regex;
        const char* pattern;
        FindableSymbol* finder;
    };
    // "cat" is in the top and bottom texts, so the direction decides which one answers. The
    // expressions each fit a single text: "cats" at the bottom and "one" at the top, which the
    // backward search reaches last.
    for (Case c : {Case{1, false, "cat", top.get()}, Case{0, false, "cat", bottom.get()},
             Case{1, true, "c[a-z]+s", bottom.get()}, Case{0, true, "o.e", top.get()}}) {
        // No match begins at -1, so a changed selection tells which graphic the match was written
        // to.
        for (FindableSymbol* g : {top.get(), middle.get(), bottom.get()})
            g->asked = 0, g->selection = {-1, -1};
        pf::Ref<pf::String> pattern = pf::String::make(c.pattern);
        EXPECT_TRUE(view->checkSpelling(false, pattern.get(), false, c.regex, c.flags)) << c.pattern;
        EXPECT_NE(c.finder->selection.first, -1) << c.pattern;
    }
    // Wrapping from the selected middle graphic: the rest of the canvas, then from the top.
    view->addGraphicToSelection(*middle);
    for (FindableSymbol* g : {top.get(), middle.get(), bottom.get()})
        g->asked = 0;
    pf::Ref<pf::String> nothing = pf::String::make("zebra");
    // The pattern is in none of the texts, so the search has to go the whole way round. The middle
    // graphic is asked twice, once from its selection onward and once for the part before it, and
    // the others once.
    EXPECT_FALSE(view->checkSpelling(false, nothing.get(), false, false, 1 | 2 | 4));
    EXPECT_EQ(top->asked, 1);
    EXPECT_EQ(middle->asked, 2);
    EXPECT_EQ(bottom->asked, 1);

    // Replace-all answers whether anything was replaced; an empty pattern replaces nothing.
    EXPECT_TRUE(view->replaceAll("cat", "dog", false, false, false));
    EXPECT_EQ(top->words, "one dog");
    EXPECT_EQ(bottom->words, "two dogs");
    EXPECT_FALSE(view->replaceAll("", "x", false, false, false));
    // The middle graphic is still the selected one and has no "dog" in its text. With the last
    // switch on, the answer is false and the top text keeps its "dog".
    EXPECT_FALSE(view->replaceAll("dog", "cow", false, false, true));
    EXPECT_EQ(top->words, "one dog");
}
