/*
 * Tests what the canvas inspectors have in common: finding the objects to inspect, referring to
 * the canvas view without owning it, recording changes, and sharing a panel. The objects come from
 * the canvas view's selection or, if nothing in the window answers, from the application's
 * delegate; canInspect gathers them and a show then displays them. Small classes defined here take
 * the place of a host's own inspectors and object supplier. Recorded changes are checked through
 * the ledger's titles and by undoing them. The rotation helpers are tested directly on graphics.
 */
#include "PanelsFixture.h"

#include <ZeltDraw/ZCGraphicEdit.h>
#include <ZeltDraw/ZCGroup.h>
#include <ZeltDrawPanels/ZCICanvasSizeInspector.h>
#include <ZeltDrawPanels/ZCIFillInspector.h>
#include <ZeltDrawPanels/ZCIInspectee.h>
#include <ZeltDrawPanels/ZCILineInspector.h>
#include <ZeltDrawPanels/ZCIPositionInspector.h>
#include <ZeltDrawPanels/ZCIRotationInspector.h>
#include <ZeltDrawPanels/ZCIShadowInspector.h>
#include <ZeltDrawPanels/ZCIStrokeInspector.h>
#include <ZeltPanels/ZITriTextField.h>
#include <editledger/CMObjectChange.h>
#include <gtest/gtest.h>
#include <pf/Array.h>
#include <pf/Button.h>
#include <pf/Dictionary.h>
#include <pf/Image.h>
#include <pf/Log.h>
#include <pf/Matrix.h>
#include <pf/NotificationCenter.h>
#include <pf/Window.h>

namespace {

// A canvas inspector that records what it was shown.
class RecordingInspector : public ZCICanvasInspector {
public:
    PF_CLASS();
    std::string interfaceFileName() const override { return {}; }
    // Asked again on each canInspect, which lets a test switch one inspector between a group's
    // components and the group as a whole.
    bool inspectsIntoGroups() const override { return intoGroups; }
    bool intoGroups{true};
};

pf::Class& RecordingInspector::classObject()
{
    // The class is defined on the first call, and later calls return the same object. The name
    // given here is the one that className and the base's log line report.
    static pf::Class& defined
        = pf::Class::define("PanelsTestRecordingInspector", &ZCICanvasInspector::classObject());
    return defined;
}

// A host's own inspector: it sets the line width of the inspected symbols through the base's
// change brackets.
class WidthInspector : public ZCICanvasInspector {
public:
    PF_CLASS();
    std::string interfaceFileName() const override { return {}; }
    // Overridden to do nothing because the base logs a line for an inspector that does not
    // implement it.
    void inspectObject(pf::Object&) override { }

    void changeWidth(float width)
    {
        // Two levels of change are nested: the outer one covers the inspected graphics, and an
        // inner one covers the style being altered. Each inner change is ended before the next
        // begins, and the outer one is ended last, so the whole becomes a single step to undo.
        std::vector<pf::Ref<ZCGraphic>> graphics = inspectedGraphics(true);
        ZCGraphicEdit change = startChangeForObjects(graphics);
        for (const pf::Ref<ZCGraphic>& g : graphics) {
            // The cast is unchecked, so this may be called only while every inspected graphic is a
            // symbol.
            ZCGraphicStyle& style = static_cast<ZCSymbolGraphic&>(*g).graphicStyle();
            CMChangeScope part = startChangeFor(style);
            style.setLineWidth(width);
            part.end();
        }
        change.end();
    }
};

pf::Class& WidthInspector::classObject()
{
    static pf::Class& defined
        = pf::Class::define("PanelsTestWidthInspector", &ZCICanvasInspector::classObject());
    return defined;
}

// What a host's document offers the inspectors in place of a canvas view: each answer is a new array
// that nothing but the answer holds.
class ObjectSupplier : public pf::Object {
public:
    PF_CLASS();
    pf::Ref<pf::Object> inspectableObjects(pf::Object*) { return pf::Array::make(objects); }
    std::vector<pf::Ref<pf::Object>> objects;
};

pf::Class& ObjectSupplier::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define("PanelsTestObjectSupplier", &pf::Object::classObject());
        // The inspectors know nothing of this C++ type and reach it by the selector, so without
        // this registration the supplier would not answer.
        c.addMethod("inspectableObjects:", &ObjectSupplier::inspectableObjects);
        return c;
    }();
    return defined;
}

} // namespace

TEST_F(PanelsTest, AnObjectSupplierOtherThanACanvasViewServesEveryInspector)
{
    ZCSymbolGraphic& g = symbol({{10, 10}, {30, 30}}, false);
    ZCLineGraphic& l = line({{0, 0}, {50, 50}}, false);
    auto supplier = pf::make<ObjectSupplier>();
    // The order matters below, where the first inspected object is expected to be the symbol. A
    // line is included so that the line inspector has something to show as well.
    supplier->objects = {pf::Ref<pf::Object>(&g), pf::Ref<pf::Object>(&l)};
    // Nothing in the key window answers: the application's delegate does.
    window->makeFirstResponder(window.get());
    app().setDelegate(supplier.get());

    // Held in a variable of its own because it is used again after the loop, with the objects it
    // gathered there.
    auto position = inspector<ZCIPositionInspector>();
    for (const pf::Ref<ZCICanvasInspector>& each : std::initializer_list<pf::Ref<ZCICanvasInspector>>{
             inspector<ZCIFillInspector>(), inspector<ZCIStrokeInspector>(), inspector<ZCIShadowInspector>(),
             inspector<ZCILineInspector>(), inspector<ZCIRotationInspector>(), position}) {
        SCOPED_TRACE(each->className());
        EXPECT_TRUE(show(*each));
        EXPECT_FALSE(each->inspectedObjects().empty());
        EXPECT_EQ(each->canvasView(), nullptr);
    }
    ASSERT_EQ(position->inspectedObjects().size(), 2u);
    EXPECT_EQ(position->inspectedObjects()[0].get(), &g);
    // Without a view the changes are still made.
    position->xField()->setStringValue("70");
    // Sends the inspector the pair of notifications a text field gives around typing. The change
    // is made between them, and the symbol moves from x 10 to x 70.
    position->controlTextDidBeginEditing(
        *pf::Notification::make("NSControlTextDidBeginEditingNotification", position->xField()));
    position->controlTextDidEndEditing(
        *pf::Notification::make("NSControlTextDidEndEditingNotification", position->xField()));
    EXPECT_FLOAT_EQ(g.bounds().origin.x, 70);
    // Cleared while the supplier still exists, so the application is not left with a delegate that
    // this test owned.
    app().setDelegate(nullptr);
}

TEST_F(PanelsTest, AGroupIsInspectedAsItsComponentsUnlessTheInspectorTakesItWhole)
{
    // The symbols start at x 10, 50 and 90. Grouping leaves one selected graphic, which counts as
    // three inspected objects when the inspector looks into groups and as one when it does not.
    for (int i = 0; i < 3; ++i)
        symbol({{10.0f + 40 * i, 10}, {30, 30}});
    view->group(nullptr);
    ASSERT_EQ(view->selectedGraphics().size(), 1u);
    ZCGraphic* group = view->selectedGraphics().front().get();
    ASSERT_TRUE(dynamic_cast<ZCGroup*>(group));
    auto inspector = pf::make<RecordingInspector>();
    EXPECT_TRUE(inspector->canInspect());
    EXPECT_EQ(inspector->inspectedObjects().size(), 3u);
    inspector->intoGroups = false;
    EXPECT_TRUE(inspector->canInspect());
    ASSERT_EQ(inspector->inspectedObjects().size(), 1u);
    EXPECT_EQ(inspector->inspectedObjects()[0].get(), group);
    EXPECT_EQ(inspector->canvasView(), view.get());
}

TEST_F(PanelsTest, NothingSelectedLeavesNothingToInspectAndTheBaseLogsForAMissingShow)
{
    auto inspector = pf::make<RecordingInspector>();
    inspector->setView(pf::make<pf::View>(pf::Rect{{0, 0}, {10, 10}}).get());
    EXPECT_FALSE(inspector->canInspect());
    symbol({{10, 10}, {30, 30}});
    // Capturing starts after the symbol is made, so the single expected line comes from the show.
    pf::LogCapture log;
    EXPECT_TRUE(show(*inspector));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "Need to implement inspectObject: in PanelsTestRecordingInspector.");
}

TEST_F(PanelsTest, InspectorsHoldTheCanvasViewWeaklyAndChangeNothingOnceItIsGone)
{
    ZCSymbolGraphic& g = symbol({{10, 10}, {30, 30}});
    auto stroke = inspector<ZCIStrokeInspector>();
    ASSERT_TRUE(show(*stroke));
    // The window, the superview and the fixture each let go of the view; after that a strong
    // reference in the inspector would be the one thing keeping it alive.
    window->setContentView(nullptr);
    view->removeFromSuperview();
    view = nullptr;
    EXPECT_EQ(stroke->canvasView(), nullptr);
    // The change has no view to find a document by, so nothing is recorded.
    stroke->thicknessCell()->setFloatValue(7);
    stroke->changeThickness(stroke->thicknessCell());
    EXPECT_FALSE(ledger->canUndo());
    // The width is still the 1 it had before, not the 7 typed into the cell, so the command did
    // not touch the graphic either.
    EXPECT_FLOAT_EQ(g.graphicStyle().lineWidth(), 1);
}

TEST_F(PanelsTest, TheViewChooserShowsTheOneApplicableViewOrItsMultipleOrNoneView)
{
    auto chooser = inspector<ZCIViewChooser>();
    auto stroke = inspector<ZCIStrokeInspector>();
    auto lines = inspector<ZCILineInspector>();
    // The stroke inspector applies to symbols and to lines, the line inspector to lines alone. An
    // empty selection therefore gives no candidate, the symbol gives one, and adding the line
    // gives two.
    chooser->addSubinspector(*stroke);
    chooser->addSubinspector(*lines);
    pf::View* original = chooser->view();
    ASSERT_TRUE(original && chooser->multipleView() && chooser->noneView());
    // Taken before the first inspection, because from then on view() returns whichever view has
    // been swapped in.
    pf::View* host = original->superview();

    chooser->beginInspection();
    EXPECT_EQ(chooser->view(), chooser->noneView());
    symbol({{10, 10}, {30, 30}});
    chooser->beginInspection();
    EXPECT_EQ(chooser->view(), stroke->view());
    line({{0, 0}, {50, 50}});
    chooser->beginInspection();
    EXPECT_EQ(chooser->view(), chooser->multipleView());
    EXPECT_EQ(chooser->view()->superview(), host) << "each view takes the place of the one before";
}

TEST_F(PanelsTest, ThePanelShowsTheFirstInspectorThatCanInspectOnItsFirstShow)
{
    // With nothing selected the graphic inspectors cannot inspect; the canvas size inspector can.
    auto owner = pf::make<ZCIInspectorPanelOwner>();
    owner->showPanel(nullptr);
    ZIViewSwapper* swapper = owner->swapper();
    ASSERT_TRUE(swapper);
    pf::Matrix* cells = swapper->selectionMatrix();
    EXPECT_FALSE(cells->cellAtRow(0, 0)->isEnabled()) << "fill";
    ASSERT_TRUE(swapper->currentOwner());
    EXPECT_EQ(swapper->currentOwner()->className(), "ZCICanvasSizeInspector");
    // The lit cell and the page shown must agree: column 8 belongs to the canvas size inspector.
    EXPECT_EQ(cells->selectedCell(), cells->cellAtRow(0, 8));
    EXPECT_TRUE(owner->panel()->isVisible());
}

TEST_F(PanelsTest, TheChoosersCellsNarrowerThanTheirTitlesShowPicturesTheChosenOneLit)
{
    auto owner = pf::make<ZCIInspectorPanelOwner>();
    owner->showPanel(nullptr);
    pf::Matrix* cells = owner->swapper()->selectionMatrix();
    for (int column = 0; column < cells->numberOfColumns(); ++column) {
        auto* cell = dynamic_cast<pf::ButtonCell*>(cells->cellAtRow(0, column));
        ASSERT_TRUE(cell);
        SCOPED_TRACE(cell->title());
        ASSERT_TRUE(cell->image());
        // The picture alone is drawn because the title does not fit; the title stays on the cell
        // and serves here to name a failing column.
        EXPECT_EQ(cell->imagePosition(), pf::ImagePosition::ImageOnly);
        // Two separate limits: the picture must fit its cell, and the cell's right edge must stay
        // within the matrix.
        EXPECT_LE(cell->image()->size().width, cells->cellSize().width);
        EXPECT_LE(cells->cellFrameAt(0, column).maxX(), cells->bounds().size.width) << "cut off at the right";
        // The value is a mask, so one bit is tested and others may be set beside it.
        EXPECT_TRUE(cell->showsStateBy() & pf::cellmask::ChangeBackground) << "the chosen page does not show";
    }
}

// The inspection methods of graphics.

TEST_F(PanelsTest, AGraphicTurnsByItsAngleAndALockedOneCannotTurn)
{
    ZCSymbolGraphic& g = symbol({{10, 10}, {30, 30}});
    EXPECT_EQ(ZCIRotationInspectee::theta(g), 0);
    ZCIRotationInspectee::rotateTo(g, 30);
    EXPECT_EQ(ZCIRotationInspectee::theta(g), 30);
    // Automatic rotation is not offered for a symbol, whereas the attached line end in the next
    // test has it.
    EXPECT_FALSE(ZCIRotationInspectee::canAutoRotate(g));
    EXPECT_TRUE(ZCIRotationInspectee::canRotate(g));
    g.lock();
    EXPECT_FALSE(ZCIRotationInspectee::canRotate(g));
}

TEST_F(PanelsTest, ALineEndTurnsAroundItsOutlineAndEveryWholeAngleRoundTrips)
{
    ZCLineGraphic& l = line({{0, 0}, {100, 0}});
    ZCVertex& end = *l.headVertex();
    ZCSymbolGraphic& target = symbol({{100, -20}, {40, 40}}, false);
    end.attachToGraphic(target);
    end.setPosition(0.5f);
    // The position along the outline is a fraction of a full turn: 0.5 reads as 180 degrees, and
    // turning to 90 stores 0.25.
    EXPECT_EQ(ZCIRotationInspectee::theta(end), 180);
    ZCIRotationInspectee::rotateTo(end, 90);
    EXPECT_FLOAT_EQ(end.position(), 0.25f);
    // A float holding angle / 360 times 360 falls just short for some angles (113 among them).
    for (int angle = 0; angle < 360; ++angle) {
        // Cutting off the fraction alone would show 112 for 113, so theta has to make up for the
        // small loss without changing any whole angle.
        ZCIRotationInspectee::rotateTo(end, angle);
        ASSERT_EQ(ZCIRotationInspectee::theta(end), angle);
    }
    end.setPosition(0.999f);
    // 0.999 of a turn is 359.64 degrees and shows as 359: the correction for float error must not
    // grow into rounding up, which would give 360.
    EXPECT_EQ(ZCIRotationInspectee::theta(end), 359);

    EXPECT_TRUE(ZCIRotationInspectee::canAutoRotate(end));
    // Automatic rotation ties the end to the target's centre, where there is no position on the
    // outline to measure, and the angle reads 0.
    ZCIRotationInspectee::autoRotate(end);
    EXPECT_TRUE(ZCIRotationInspectee::isAutoRotating(end));
    EXPECT_EQ(ZCIRotationInspectee::theta(end), 0);
    ZCIRotationInspectee::rotateTo(end, 90);
    EXPECT_TRUE(end.isConnectionToCenter()) << "a centred end ignores an angle";

    pf::Ref<ZCVertex> free = ZCGraphic::graphicWithCanvas<ZCVertex>(canvas.get());
    // A vertex attached to nothing has no outline to move along.
    EXPECT_FALSE(ZCIRotationInspectee::canRotate(*free));
}

TEST_F(PanelsTest, TurningALineEndIsTitledRotate)
{
    ZCLineGraphic& l = line({{0, 0}, {100, 0}});
    ZCVertex& end = *l.headVertex();
    end.attachToGraphic(symbol({{100, -20}, {40, 40}}, false));
    end.setPosition(0);
    // Started before the turn so that it can bring back position 0, and ended after it, when the
    // step appears in the undo title. The redo title stays bare until something has been undone.
    pf::Ref<CMObjectChange> change = ZCIRotationInspectee::startRotationChange(end);
    ZCIRotationInspectee::rotateTo(end, 45);
    change->endChange();
    EXPECT_EQ(ledger->undoMenuTitle(), "Undo Rotate");
    EXPECT_EQ(ledger->redoMenuTitle(), "Redo");
    ledger->undo(nullptr);
    EXPECT_EQ(ledger->redoMenuTitle(), "Redo Rotate");
    EXPECT_FLOAT_EQ(end.position(), 0);
}

TEST_F(PanelsTest, AHostsInspectorRecordsAStyleChangeThroughTheInspectorsChangeBrackets)
{
    ZCSymbolGraphic& a = symbol({{10, 10}, {30, 30}});
    ZCSymbolGraphic& b = symbol({{60, 10}, {30, 30}});
    auto host = pf::make<WidthInspector>();
    ASSERT_TRUE(host->canInspect());
    host->changeWidth(5);
    EXPECT_FLOAT_EQ(a.graphicStyle().lineWidth(), 5);
    EXPECT_FLOAT_EQ(b.graphicStyle().lineWidth(), 5);
    EXPECT_EQ(ledger->undoMenuTitle(), "Undo Style Change");
    // A single undo restores both widths to 1, which shows that the two style changes were joined.
    EXPECT_TRUE(undoOnce());
    EXPECT_FLOAT_EQ(a.graphicStyle().lineWidth(), 1);
    EXPECT_FLOAT_EQ(b.graphicStyle().lineWidth(), 1);
    EXPECT_EQ(ledger->redoMenuTitle(), "Redo Style Change");
    ledger->redo(nullptr);
    EXPECT_FLOAT_EQ(a.graphicStyle().lineWidth(), 5);

    // The multiple change covers the graphics it was given and is open until it is ended.
    std::vector<pf::Ref<ZCGraphic>> graphics = host->inspectedGraphics(true);
    ZCGraphicEdit change = host->startChangeForObjects(graphics);
    EXPECT_EQ(change.change().graphics(), graphics);
    // Nothing was altered, but the change must still be ended or it would stay open in the ledger.
    change.end();
}
