/*
 * Checks how the canvas view consults its delegate about modes, zoom, rulers, cursors and palette
 * editing, and what it does when there is none. A delegate takes part by adopting hook interfaces,
 * and the delegates here adopt different sets, which shows how the view chooses between hooks.
 * RecordingDelegate logs calls in the order they arrive, while EndingDelegate counts them. A test
 * installs its delegate before acting on the view and empties the log where only later calls
 * matter.
 */
#include "EditorFixture.h"

#include <algorithm>
#include <pf/Color.h>
#include <string>

namespace {

// Records the hooks it adopts; vetoes what it is told to.
class RecordingDelegate : public pf::Object,
                          public ZCCanvasViewDelegate,
                          public ZCModeHooks,
                          public ZCZoomHooks,
                          public ZCRulerRectHooks {
public:
    void cvInspectorUpdate(pf::Object&) override { heard.push_back("inspector"); }
    bool cvModeWillChangeTo(ZCCanvasView&, int mode) override
    {
        // Logged before the answer is given, so a vetoed change still leaves its "will" entry.
        heard.push_back("will " + std::to_string(mode));
        return mode != veto;
    }
    void cvModeDidChangeTo(ZCCanvasView&, int mode, bool sticky) override
    {
        heard.push_back("did " + std::to_string(mode) + (sticky ? " sticky" : ""));
    }
    // Zero means no opinion and passes the request on. Any other value replaces it, negative ones
    // included.
    float cvWillZoomTo(ZCCanvasView&, float requested) override { return zoomTo ? zoomTo : requested; }
    void cvRulerHighlightRect(ZCCanvasView&, const pf::Rect& r) override
    {
        // An empty rectangle at x 0 is what the view sends to clear the rulers. An empty one
        // elsewhere is logged as an ordinary highlight.
        heard.push_back(pf::isEmptyRect(r) && r.origin.x == 0 ? "highlight zero" : "highlight");
    }
    std::vector<std::string> heard;
    // Matches none of the modes used here, so nothing is vetoed until a test sets it.
    int veto{-1};
    float zoomTo{0};
};

// Adopts both ruler hooks so that a test can see which one the view calls. It also keeps the
// address of the last cursor it was offered, to be compared with the view's own.
class EndingDelegate : public pf::Object,
                       public ZCRulerEndHooks,
                       public ZCRulerRectHooks,
                       public ZCCursorHooks {
public:
    void cvRulerEndHighlightRect(ZCCanvasView&) override { ++ends; }
    void cvRulerHighlightRect(ZCCanvasView&, const pf::Rect&) override { ++highlights; }
    void cvUpdateCursorTo(ZCCanvasView&, pf::Cursor& cursor) override { this->cursor = &cursor; }
    int ends{0};
    int highlights{0};
    pf::Cursor* cursor{nullptr};
};

class DelegateTest : public EditorTest {
protected:
    // Made for each test but not installed, so that a test can also run without a delegate.
    pf::Ref<RecordingDelegate> delegate = pf::make<RecordingDelegate>();
};

TEST_F(DelegateTest, ModeChangesAskAndTellAndCanBeVetoed)
{
    view->setDelegate(delegate.get());
    view->setGraphicsMode(ZCMode::Create);
    view->setGraphicsMode(ZCMode::Create);
    // Create is mode 3. Choosing it again asks once more and reports it as sticky, but does not
    // update the inspectors a second time.
    EXPECT_EQ(delegate->heard,
        (std::vector<std::string>{"will 3", "inspector", "did 3", "will 3", "did 3 sticky"}));

    delegate->heard.clear();
    // Zoom is mode 4. After the refusal neither an inspector update nor a "did" entry follows.
    delegate->veto = ZCMode::Zoom;
    view->zoomMode();
    EXPECT_EQ(view->canvasMode(), ZCMode::Create);
    EXPECT_EQ(delegate->heard, std::vector<std::string>{"will 4"});
}

TEST_F(DelegateTest, WithoutADelegateTheViewAnswersItself)
{
    view->setGraphicsMode(ZCMode::Connect);
    EXPECT_EQ(view->canvasMode(), ZCMode::Connect);
    EXPECT_EQ(window->firstResponder(), view.get());
    view->zoomTo(3);
    EXPECT_EQ(view->zoom(), 3);
}

TEST_F(DelegateTest, EveryPressUpdatesTheInspectorsAndSoDoesTheChangeItMade)
{
    symbol({{18, 18}, {36, 36}});
    view->setDelegate(delegate.get());
    // Nothing lies at (200, 150), so the one update comes from the press alone. The drag below
    // starts inside the symbol and moves it, which adds a second update to that of its press.
    click({200, 150});
    EXPECT_EQ(std::ranges::count(delegate->heard, "inspector"), 1);
    delegate->heard.clear();
    drag({{30, 30}, {48, 30}});
    EXPECT_EQ(std::ranges::count(delegate->heard, "inspector"), 2);
}

TEST_F(DelegateTest, TheDelegateMayChangeEveryZoom)
{
    view->setDelegate(delegate.get());
    delegate->zoomTo = 4;
    view->zoomTo(2);
    EXPECT_EQ(view->zoom(), 4);
    // A delegate answering a factor that cannot scale changes nothing.
    delegate->zoomTo = -1;
    view->zoomTo(2);
    EXPECT_EQ(view->zoom(), 4);
}

TEST_F(DelegateTest, TheEndOfABandOrResizeClearsTheRulersOneWayOrTheOther)
{
    ZCSymbolGraphic& g = symbol({{36, 36}, {36, 36}});
    view->setDelegate(delegate.get());
    // Starts on empty canvas and so drags a selection band. This delegate has no end hook, so the
    // rulers are cleared by sending it the zero rectangle.
    drag({{200, 150}, {220, 170}});
    EXPECT_EQ(std::ranges::count(delegate->heard, "highlight zero"), 1);

    pf::Ref<EndingDelegate> ending = pf::make<EndingDelegate>();
    view->setDelegate(ending.get());
    view->clearSelection();
    view->addGraphicToSelection(g);
    // (72, 72) is the corner of g opposite its origin, 36 + 36 each way, so this drag resizes it.
    // The end hook is called once and the highlight hook stays silent.
    drag({{72, 72}, {90, 90}});
    EXPECT_EQ(ending->ends, 1);
    EXPECT_EQ(ending->highlights, 0);
}

TEST_F(DelegateTest, ADelegateTakingTheCursorTakesTheCursorRectangles)
{
    pf::Ref<EndingDelegate> ending = pf::make<EndingDelegate>();
    view->setDelegate(ending.get());
    view->setGraphicsMode(ZCMode::Zoom);
    EXPECT_EQ(ending->cursor, &ZCCanvasView::zoomCursor());
    view->discardCursorRects();
    view->resetCursorRects();
    // While the delegate looks after the cursor, the view sets up no cursor rectangle, or the
    // window would change the cursor too.
    EXPECT_EQ(window->cursorAt(base(*view, {50, 50})), nullptr);

    view->setDelegate(nullptr);
    // The view first takes the cursor back from the departed delegate, then the window rebuilds
    // its rectangles from it.
    view->updateCursor();
    window->resetCursorRects();
    EXPECT_EQ(window->cursorAt(base(*view, {50, 50})), &ZCCanvasView::zoomCursor());
}

TEST_F(DelegateTest, PaletteEditModeCanBeVetoedByItsHooks)
{
    // A delegate needs no more than the hooks it cares about: this one adopts the palette
    // interface alone.
    struct Refusing : pf::Object, ZCPaletteHooks {
        bool cvPaletteWillBeginEditMode(ZCCanvasView&) override { return false; }
    };
    canvas->setPalette(true);
    pf::Ref<Refusing> refusing = pf::make<Refusing>();
    view->setDelegate(refusing.get());
    view->setPaletteEditable(true);
    EXPECT_FALSE(view->isPaletteEditable());
    // Compared by address, since the background is expected to be the shared colour object itself:
    // light grey while editing is off, white once it is on.
    EXPECT_EQ(&view->backgroundColor(), &pf::Color::lightGray());
    view->setDelegate(nullptr);
    view->setPaletteEditable(true);
    EXPECT_TRUE(view->isPaletteEditable());
    EXPECT_EQ(&view->backgroundColor(), &pf::Color::white());
}

} // namespace
