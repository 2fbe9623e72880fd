/*
 * Checks that edits of several graphics form one undoable step and that performing, undoing and
 * redoing it refresh views, inspectors and text layout once. Two views show the same canvas; the
 * first is current and has a delegate, the second has none. The helper `move` opens an outer
 * change scope and, within it, one scope per graphic, and the ledger then replays the result.
 * Further tests cover canvas snapshots mixed with existence changes, default shapes, and the
 * markers that open and close a field editor.
 */
#include "ModelFixtures.h"

#include <ZeltDraw/ZCCMGraphicMultipleChange.h>
#include <ZeltDraw/ZCCanvasSimilarObject.h>
#include <editledger/CMChangeScope.h>
#include <editledger/CMEditLedger.h>
#include <editledger/CMExistenceChange.h>
#include <editledger/CMObjectChange.h>
#include <testsupport/LedgerFixture.h>

namespace {

// Text that lays itself out again when asked.
class LaidOut final : public ZCGraphic {
public:
    PF_CLASS();
    // Not an override: it is found by the name registered in classObject, so the string there has
    // to match.
    void setTextBounds() { ++layouts; }
    void update() override { ++updates; }
    int layouts{0};
    int updates{0};
};

pf::Class& LaidOut::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define<LaidOut>("MultipleChangeTestLaidOut", ZCGraphic::classObject());
        c.addMethod("setTextBounds", &LaidOut::setTextBounds);
        return c;
    }();
    return defined;
}

// A canvas view that tells its delegate about its default shape.
class ShapeView final : public pf::Object, public ZCCanvasDisplayer {
public:
    pf::Object& displayerObject() override { return *this; }
    ZCCanvas* displayedCanvas() const override { return nullptr; }
    void doInvalidateRect(const pf::Rect&) override { }
    void doDrawInvalid() override { }
    void doDisableDrawInvalid() override { }
    void doReenableDrawInvalid() override { }
    void notifyDelegateDefaultShapeDidChange() override { ++shapeNotices; }
    void takeFirstResponder() override { ++firstResponder; }
    int shapeNotices{0};
    int firstResponder{0};
};

// Edited in its view while its field editor is open, as graphic text is.
class EditedText final : public pf::Object, public ZCEditedText {
public:
    void prepareFieldEditor() override
    {
        log.push_back("prepare");
        open = true;
    }
    void resignFieldEditor() override
    {
        log.push_back("resign");
        open = false;
    }
    // Answers null once the editor has resigned, so whoever needs the view must ask for it before
    // closing the editor.
    ZCCanvasDisplayer* editingView() const override { return open ? view.get() : nullptr; }
    pf::Object& editedTextObject() override { return *this; }
    std::vector<std::string> log;
    bool open{false};
    pf::Ref<ShapeView> view = pf::make<ShapeView>();
};

class MultipleChangeTest : public ModelTest {
protected:
    MultipleChangeTest()
    {
        for (auto& view : views)
            view = StandInView::showing(*canvas);
        // Giving a delegate to the first view alone lets tests tell updates sent to a delegate
        // from those a view handles itself.
        views[0]->viewDelegate = inspectors;
        canvas->setCurrentDisplayView(views[0].get());
    }

    // Moves the graphics by the vector as one step, the way the editor brackets an edit.
    void move(const std::vector<pf::Ref<ZCGraphic>>& graphics, pf::Point by)
    {
        pf::Ref<ZCCMGraphicMultipleChange> change
            = ZCCMGraphicMultipleChange::graphicMultipleChangeWithGraphics(
                graphics, "Undo Move", "Redo Move");
        CMChangeScope scope(*change, views[0].get());
        for (const pf::Ref<ZCGraphic>& g : graphics) {
            // The object change is opened before the graphic is touched, so it can hold the
            // position to return to.
            pf::Ref<CMObjectChange> part = CMObjectChange::objectChangeWithObject(*g);
            CMChangeScope partScope(*part, views[0].get());
            // Called before moveBy, while the graphic still has its old place, so that the area it
            // leaves is redrawn too.
            g->invalidateExtendedBounds();
            g->moveBy(by);
            // Inner scopes end before the outer one, which makes the individual moves part of its
            // single step.
            partScope.end();
        }
        scope.end();
    }

    void forgetDamage()
    {
        // Drops finished flushes; damage still pending in a view is kept.
        for (auto& view : views)
            view->flushed.clear();
    }

    pf::Ref<CMEditLedger> ledger = pf::make<CMEditLedger>();
    // Must be declared after `ledger`, whose pointer it takes during initialisation; it is also
    // destroyed before the ledger.
    TestLedgerLocator locator{ledger.get()};
    pf::Ref<StandInView> views[2];
    pf::Ref<InspectorDelegate> inspectors = pf::make<InspectorDelegate>();
};

TEST_F(MultipleChangeTest, AnEditIsOneStepRedrawnOnceInEveryView)
{
    pf::Ref<LaidOut> a = graphic<LaidOut>(pf::makeRect(0, 0, 10, 10));
    pf::Ref<ZCGraphic> b = graphic(pf::makeRect(100, 0, 10, 10));
    canvas->addGraphic(*a);
    canvas->addGraphic(*b);
    forgetDamage();
    move({a, b}, {0, 50});
    EXPECT_EQ(ledger->undoMenuTitle(), "Undo Move");
    EXPECT_EQ(a->layouts, 1);
    EXPECT_EQ(a->updates, 1);
    EXPECT_EQ(inspectors->updates, std::vector<pf::Object*>{views[0].get()});
    // Old and new places together span x 0 to 110 and y 0 to 60. A margin of 4 on each side gives
    // origin (-4, -4) and size 118 by 68.
    for (auto& view : views)
        EXPECT_EQ(view->flushed, (std::vector<pf::Rect>{pf::makeRect(-4, -4, 118, 68)}));

    struct Step {
        void (CMEditLedger::*command)(pf::Object*);
        float y;
    } steps[] = {{&CMEditLedger::undo, 0}, {&CMEditLedger::redo, 50}};
    for (const Step& step : steps) {
        forgetDamage();
        (ledger.get()->*step.command)(nullptr);
        EXPECT_EQ(a->bounds().origin.y, step.y);
        EXPECT_EQ(b->bounds().origin.y, step.y);
        for (auto& view : views)
            EXPECT_EQ(view->flushed.size(), 1u);
    }
    // One update each for the edit, the undo and the redo; the layout count below follows the same
    // sum.
    EXPECT_EQ(inspectors->updates.size(), 3u);
    EXPECT_EQ(a->layouts, 3);
}

TEST_F(MultipleChangeTest, WithoutGraphicsOrACurrentViewNothingIsRefreshed)
{
    pf::Ref<ZCCMGraphicMultipleChange> empty
        = ZCCMGraphicMultipleChange::graphicMultipleChangeWithGraphics({});
    empty->refresh();
    EXPECT_TRUE(inspectors->updates.empty());

    pf::Ref<ZCGraphic> g = graphic(pf::makeRect(0, 0, 10, 10));
    canvas->addGraphic(*g);
    canvas->setCurrentDisplayView(nullptr);
    move({g}, {1, 1});
    EXPECT_TRUE(inspectors->updates.empty());
    // The second view is still redrawn without a current view; that concerns the inspectors alone.
    // The count of 1 also shows that addGraphic did not flush by itself.
    EXPECT_EQ(views[1]->flushed.size(), 1u);
    canvas->setCurrentDisplayView(views[1].get());
    ledger->undo(nullptr);
    EXPECT_TRUE(inspectors->updates.empty());
    // The second view is current now and has no delegate, so the update reaches the view itself.
    EXPECT_EQ(views[1]->ownInspectorUpdates, 1);
    EXPECT_EQ(views[0]->ownInspectorUpdates, 0);

    pf::Ref<ZCGraphic> loose = ZCGraphic::graphicWithCanvas(nullptr);
    // The result is dropped; what counts is the flag, which refresh has to leave set even for a
    // graphic without a canvas.
    loose->extendedBounds();
    ZCCMGraphicMultipleChange::graphicMultipleChangeWithGraphics({loose})->refresh();
    EXPECT_TRUE(loose->flags() & ZCGraphic::CalcExtendedBound);
}

TEST_F(MultipleChangeTest, ASnapshotAndAnExistenceChangeInOneStepAddTheGraphicOnce)
{
    pf::Ref<ZCGraphic> old = graphic(pf::makeRect(0, 0, 10, 10));
    canvas->addGraphic(*old);
    pf::Ref<ZCGraphic> added = graphic(pf::makeRect(20, 20, 10, 10));
    pf::Ref<ZCCMGraphicMultipleChange> change = ZCCMGraphicMultipleChange::graphicMultipleChangeWithGraphics(
        {added, old}, "Undo Paste", "Redo Paste");
    CMChangeScope scope(*change, views[0].get());
    // This snapshot of the canvas spans the addition below, so the new graphic is recorded twice:
    // in the canvas's state and in the existence change.
    pf::Ref<CMObjectChange> stacking = CMObjectChange::objectChangeWithObject(*canvas,
        *ZCCanvasSimilarObject::canvasSimilarObject(), *ZCCanvasSimilarObject::canvasSimilarObject());
    CMChangeScope stackingScope(*stacking, views[0].get());
    pf::Ref<CMExistenceChange> existence = CMExistenceChange::existenceChangeToAddObject(*added);
    CMChangeScope existenceScope(*existence, views[0].get());
    existenceScope.end();
    canvas->moveGraphic(*old, 0);
    stackingScope.end();
    scope.end();
    EXPECT_TRUE(change->isRealChange());
    EXPECT_EQ(canvas->graphicsList().count(), 2u);
    for (int round = 0; round < 2; ++round) {
        ledger->undo(nullptr);
        EXPECT_EQ(canvas->graphicsList().count(), 1u);
        ledger->redo(nullptr);
        // Redo must not apply both records: the count returns to 2, not 3. The second round shows
        // that undo and redo leave nothing behind that would add up.
        ASSERT_EQ(canvas->graphicsList().count(), 2u);
        EXPECT_EQ(&canvas->graphicsList().objectAtIndex(0), old.get());
    }
}

TEST_F(MultipleChangeTest, UndoingADefaultShapeChangeTellsTheView)
{
    pf::Ref<ShapeView> view = pf::make<ShapeView>();
    pf::Ref<ZCGraphic> g = graphic(pf::makeRect(0, 0, 10, 10));
    pf::Ref<ZCDefaultShapeMultipleChange> change
        = ZCDefaultShapeMultipleChange::graphicMultipleChangeWithGraphics(
            {g}, *view, "Undo Shape", "Redo Shape");
    CMChangeScope scope(*change);
    pf::Ref<CMObjectChange> part = CMObjectChange::objectChangeWithObject(*g);
    CMChangeScope partScope(*part);
    g->sizeTo({20, 20});
    partScope.end();
    scope.end();
    // Making the change does not notify the view; undo and redo each do, which brings the count to
    // 1 and then 2.
    EXPECT_EQ(view->shapeNotices, 0);
    ledger->undo(nullptr);
    EXPECT_EQ(view->shapeNotices, 1);
    ledger->redo(nullptr);
    EXPECT_EQ(view->shapeNotices, 2);
}

TEST_F(MultipleChangeTest, EditingMarkersOpenAndCloseTheFieldEditor)
{
    pf::Ref<EditedText> text = pf::make<EditedText>();
    pf::Ref<ZCGraphic> g = graphic(pf::makeRect(0, 0, 10, 10));
    pf::make<ZCStartEditingChange>(*text)->doChange();
    move({g}, {5, 0});
    pf::make<ZCEndEditingChange>(*text)->doChange();
    EXPECT_EQ(text->log, (std::vector<std::string>{"prepare", "resign"}));
    // The closing marker is the latest entry, yet the menu still names the move: markers do not
    // show up as steps of their own in the title.
    EXPECT_EQ(ledger->undoMenuTitle(), "Undo Move");
    text->log.clear();
    ledger->undo(nullptr);
    // Undoing the end of editing opens the editor again, and undoing its start closes it, the
    // reverse of what doChange did.
    EXPECT_EQ(text->log, (std::vector<std::string>{"prepare"}));
    ledger->undo(nullptr);
    EXPECT_EQ(text->log, (std::vector<std::string>{"prepare", "resign"}));
    EXPECT_EQ(text->view->firstResponder, 1);
    // Two undos were enough to take back three entries: the start marker, the move and the end
    // marker.
    EXPECT_FALSE(ledger->canUndo());
    text->log.clear();
    ledger->redo(nullptr);
    EXPECT_EQ(text->log, (std::vector<std::string>{"prepare"}));
}

} // namespace
