/*
 * Checks how a symbol graphic joins a shared shape with a style of its own: archiving, framing and
 * filling, shadows, hit tests, attached lines and undo. The fixture builds symbols on the canvas,
 * records what they draw, and wraps edits in a change scope so that they reach an edit ledger.
 * Drawing a symbol sets an inset and an inside flag on the shared shape, and some tests check that
 * both are back at their resting values afterwards.
 */
#include "ModelFixtures.h"

#include <ZeltDraw/SHShape.h>
#include <ZeltDraw/ZCSymbolGraphic.h>
#include <cmath>
#include <editledger/CMChangeScope.h>
#include <editledger/CMEditLedger.h>
#include <editledger/CMObjectChange.h>
#include <functional>
#include <pf/Assertion.h>
#include <pf/Exception.h>
#include <pf/Image.h>
#include <pf/Log.h>
#include <pf/PS.h>
#include <pf/PropertyList.h>
#include <pf/RecordingContext.h>
#include <pf/String.h>
#include <testsupport/LedgerFixture.h>

namespace {

// A line's vertex attached to a symbol: counts the updates the symbol sends it.
class CountingVertex final : public ZCGraphic, public ZCAttachedVertex {
public:
    // Declares classObject, which is defined below the class and registers it with the object
    // system.
    PF_CLASS();
    void countUpdate() { ++updates; }
    float position() const override { return 0; }
    ZCGraphic* ownerLine() const override { return nullptr; }
    ZCGraphic* graphicForSlope() const override { return nullptr; }
    void setPoint(pf::Point) override { }
    void setGraphic(ZCGraphic*) override { }
    void attachToGraphic(ZCGraphic&) override { }
    int updates{0};
};

// The class is defined once, on the first call, and later calls return the same object.
// countUpdate is registered under the name "update", so the message name and the C++ name differ.
pf::Class& CountingVertex::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define<CountingVertex>("CountingVertex", ZCGraphic::classObject());
        c.addMethod("update", &CountingVertex::countUpdate);
        return c;
    }();
    return defined;
}

class SymbolTest : public ModelTest {
protected:
    SymbolTest() { SHShapeManager::instance().instantiateAllKnownShapes(); }

    // Each call makes a new style, so changing one symbol's style leaves the others alone; the
    // shape, in contrast, is shared. The style is filled in before the graphic is made, and the
    // frame is set last.
    pf::Ref<ZCSymbolGraphic> symbol(
        const pf::Rect& frame, SHShape& shape = SHRectangle::instance(),
        const std::function<void(ZCSymbolStyle&)>& styled = [](ZCSymbolStyle&) {})
    {
        pf::Ref<ZCSymbolStyle> style = pf::make<ZCSymbolStyle>();
        styled(*style);
        pf::Ref<ZCSymbolGraphic> g
            = ZCSymbolGraphic::symbolGraphicWithCanvas(canvas.get(), &shape, style.get());
        g->setBounds(frame);
        return g;
    }

    // The operations are returned by value and so outlive the context that recorded them.
    static std::vector<pf::RecordedOperation> drawn(const std::function<void()>& draw)
    {
        pf::Ref<pf::RecordingContext> context = pf::RecordingContext::make();
        pf::GraphicsContext::Focus focus(*context);
        draw();
        return context->operations();
    }

    // Keeps the order of drawing and gives an empty list if the operation never occurred, so
    // comparing with an empty list proves its absence.
    static std::vector<std::vector<double>> operandsOf(
        const std::vector<pf::RecordedOperation>& ops, std::string_view name)
    {
        std::vector<std::vector<double>> found;
        for (const auto& op : ops)
            if (op.name == name)
                found.push_back(op.operands);
        return found;
    }

    // The scope has to be open before the change runs and is ended right after it, so the ledger
    // can be asked for its undo title as soon as this returns.
    void edit(pf::Object& object, const std::function<void()>& change)
    {
        pf::Ref<CMObjectChange> recorded = CMObjectChange::objectChangeWithObject(object);
        CMChangeScope scope(*recorded);
        change();
        scope.end();
    }

    // Declared before the locator, which takes its pointer: members are built in this order and
    // destroyed in reverse, so the ledger outlives the locator.
    pf::Ref<CMEditLedger> ledger = pf::make<CMEditLedger>();
    TestLedgerLocator locator{ledger.get()};
};

// Callers dereference the result without a check, so the text has to describe a dictionary.
pf::Ref<pf::Dictionary> plist(const char* text)
{
    return pf::dynamicCast<pf::Dictionary>(pf::propertyListFromText(text));
}

TEST_F(SymbolTest, ArchivesKeepTheStyleBesideTheGraphicKeysAndTheShapeByName)
{
    pf::Ref<ZCSymbolGraphic> plain = symbol(pf::makeRect(0, 0, 40, 20));
    pf::Ref<pf::MutableDictionary> archive = plain->archiveDictionary();
    // The default shape and a style flag that is off are left out of the archive. Reading a
    // missing shape as the rectangle, checked below, makes up for that.
    EXPECT_EQ(archive->objectForKey("shape"), nullptr);
    EXPECT_EQ(archive->objectForKey("framed"), nullptr);

    pf::Ref<ZCSymbolGraphic> styled
        = symbol(pf::makeRect(5, 5, 40, 20), SHHexagon::instance(), [](ZCSymbolStyle& s) {
              s.setFramed(true);
              s.setFilled(true);
              s.setShadowed(true);
              s.setLineWidth(3);
          });
    archive = styled->archiveDictionary();
    EXPECT_EQ(pf::dynamicCast<pf::String>(archive->objectForKey("shape"))->view(), "Hexagon");
    // Style keys such as "framed" and "width" share one dictionary with the graphic's own "type"
    // and "bounds".
    for (const char* key : {"framed", "filled", "shadowed", "width", "type", "bounds"})
        EXPECT_NE(archive->objectForKey(key), nullptr) << key;

    const pf::Class* symbolClass = ZCGraphic::classForDictionary(*archive);
    ASSERT_EQ(symbolClass, &ZCSymbolGraphic::classObject());
    auto read = pf::dynamicCast<ZCSymbolGraphic>(
        ZCGraphic::graphicOfClass(*symbolClass, canvas.get(), false, *archive));
    // Archiving the copy again has to give an equal dictionary, which catches a key that is
    // written but not read back.
    EXPECT_TRUE(read->archiveDictionary()->isEqual(*archive));
    EXPECT_EQ(&read->shape(), &SHHexagon::instance());
    EXPECT_TRUE(read->graphicStyle().isFramed());

    // A missing shape and an unknown one both become the rectangle, so an archive that names a
    // shape nobody knows can still be opened.
    struct Case {
        const char* archive;
        SHShape* shape;
    } cases[] = {
        {"{type = symbol;}", &SHRectangle::instance()},
        {"{type = symbol; shape = Cylinder;}", &SHCylinder::instance()},
        {"{type = symbol; shape = Blob;}", &SHRectangle::instance()},
    };
    for (const Case& c : cases) {
        auto g = pf::dynamicCast<ZCSymbolGraphic>(ZCGraphic::graphicOfClass(
            ZCSymbolGraphic::classObject(), canvas.get(), false, *plist(c.archive)));
        EXPECT_EQ(&g->shape(), c.shape) << c.archive;
    }
}

TEST_F(SymbolTest, TheOldInitialiserWithAnImageSaysSoAndIgnoresTheImage)
{
    pf::Ref<ZCSymbolStyle> style = pf::make<ZCSymbolStyle>();
    style->setFramed(true);
    pf::Ref<ZCSymbolGraphic> g = pf::make<ZCSymbolGraphic>();
    // Starts just before the call, so the captured lines are those of the initialiser. The image
    // passed to it leads to one message and nothing else.
    pf::LogCapture log;
    g->initWithCanvas(canvas.get(), &SHHexagon::instance(), style.get(), pf::Image::make({16, 16}).get(),
        true, *plist("{bounds = {w = 40; h = 20;};}"));
    EXPECT_EQ(log.lines(),
        std::vector<std::string>{"image: is no longer supported in ZCSymbolGraphic. Please fix your code."});
    EXPECT_EQ(&g->shape(), &SHHexagon::instance());
    EXPECT_EQ(&g->graphicStyle(), style.get());
    // The archive gives only a width and a height, and the origin comes out as 0, 0.
    EXPECT_EQ(g->bounds(), pf::makeRect(0, 0, 40, 20));
    EXPECT_GT(g->uniqueID(), 0);
}

TEST_F(SymbolTest, AFrameIsCappedAtHalfTheLargerSide)
{
    // Half the larger side is the limit: 50 for 100 by 10, so a width of 30 stays, though it
    // exceeds the height. For 40 by 20 the limit is 20. Without a frame the width is left as it
    // is.
    struct Case {
        bool framed;
        pf::Rect frame;
        float width;
    } cases[] = {
        {true, pf::makeRect(0, 0, 100, 10), 30},
        {true, pf::makeRect(0, 0, 40, 20), 20},
        {false, pf::makeRect(0, 0, 100, 10), 30},
        {false, pf::makeRect(0, 0, 40, 20), 30},
    };
    for (const Case& c : cases) {
        pf::Ref<ZCSymbolGraphic> g = symbol(c.frame, SHRectangle::instance(), [&](ZCSymbolStyle& s) {
            s.setFramed(c.framed);
            s.setLineWidth(30);
        });
        EXPECT_EQ(g->adjustedLineWidth(), c.width) << c.framed << " " << c.frame.width();
    }
}

TEST_F(SymbolTest, TheFrameLiesInsideTheOutlineAndTheFillInsideTheFrame)
{
    // The stroke runs along the middle of the frame, so it is inset by half the line width and the
    // fill by all of it: 2 and 4 for a width of 4. A width of 0 is laid out as if it were 1, which
    // gives 0.5 and 1.
    struct Case {
        float lineWidth;
        pf::Rect frame;
        std::vector<std::vector<double>> strokes;
        std::vector<std::vector<double>> fills;
    } cases[] = {
        {0, pf::makeRect(0, 0, 100, 50), {{0.5, 0.5, 99, 49}}, {{1, 1, 98, 48}}},
        {4, pf::makeRect(0, 0, 100, 50), {{2, 2, 96, 46}}, {{4, 4, 92, 42}}},
        // Inset by 15, the outline of a frame 10 high is empty.
        {30, pf::makeRect(0, 0, 100, 10), {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lineWidth);
        pf::Ref<ZCSymbolGraphic> g = symbol(c.frame, SHRectangle::instance(), [&](ZCSymbolStyle& s) {
            s.setFramed(true);
            s.setFilled(true);
            s.setLineWidth(c.lineWidth);
        });
        std::vector<pf::RecordedOperation> ops = drawn([&] { g->drawGraphic(); });
        EXPECT_EQ(operandsOf(ops, "rectstroke"), c.strokes);
        EXPECT_EQ(operandsOf(ops, "rectfill"), c.fills);
        // The clip to the full bounds is recorded once in each case, even when nothing is painted.
        EXPECT_EQ(operandsOf(ops, "rectclip"),
            (std::vector<std::vector<double>>{{0, 0, c.frame.width(), c.frame.height()}}));
        // Drawing changed these on the shared rectangle. If they were not reset, the next symbol
        // with this shape would be drawn too small.
        EXPECT_EQ(SHRectangle::instance().inset(), 0);
        EXPECT_FALSE(SHRectangle::instance().isInside());
    }
}

TEST_F(SymbolTest, AnInvisibleOutlineShowsOnlyDuringAGesture)
{
    // The default style has neither frame nor fill, so outside a gesture not a single operation is
    // recorded.
    pf::Ref<ZCSymbolGraphic> g = symbol(pf::makeRect(0, 0, 100, 50), SHCircle::instance());
    EXPECT_TRUE(drawn([&] { g->drawGraphic(); }).empty());
    g->startMove();
    std::vector<pf::RecordedOperation> ops = drawn([&] { g->drawGraphic(); });
    // Ends the gesture before the ASSERT, which may leave the function early.
    g->finishMove();
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(ops[0].name, "setgray");
    EXPECT_NEAR(ops[0].operands[0], 2.0 / 3, 1e-6);
    EXPECT_EQ(ops[1].operands, (std::vector<double>{0}));
    EXPECT_EQ(ops[2].name, "ustroke");

    g->lock();
    ops = drawn([&] { g->drawKnobs(pf::makeRect(0, 0, 500, 500)); });
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(ops[2].name, "ustroke");
    // The hairline inset of a width 1 frame.
    EXPECT_EQ(ops[2].operands[4], 50);
    EXPECT_EQ(ops[2].operands[5], 0.5);
    EXPECT_EQ(SHCircle::instance().inset(), 0);
}

TEST_F(SymbolTest, TheShadowKeepsItsPageOffsetWhateverTheRotationAndFlips)
{
    // Where the centre of the shadow's fill lands on the page.
    auto filledShadowCentre = [&](int angle, bool flipped) {
        pf::Ref<ZCSymbolGraphic> g
            = symbol(pf::makeRect(0, 0, 60, 60), SHRectangle::instance(), [](ZCSymbolStyle& s) {
                  s.setShadowed(true);
                  s.setFilled(true);
                  s.setShadowVector({10, 4});
              });
        g->setRotationAngle(angle);
        g->setHorizontalFlip(flipped);
        std::vector<pf::RecordedOperation> ops = drawn([&] {
            bool saved = g->applyTransformationsInRect(g->bounds());
            g->drawShadowInRect(g->bounds(), g->bounds());
            // The result tells whether the graphics state was saved. Restoring without a matching
            // save would upset the state stack.
            if (saved)
                pf::ps::grestore();
        });
        // The operands are in the symbol's own coordinates, and the matrix recorded with the
        // operation takes their centre to the page.
        for (const auto& op : ops)
            if (op.name == "rectfill")
                return op.matrix.apply({static_cast<float>(op.operands[0] + op.operands[2] / 2),
                    static_cast<float>(op.operands[1] + op.operands[3] / 2)});
        // Returned if no fill was recorded; the comparisons below then fail, as they expect 40 and
        // 34.
        return pf::Point{-1, -1};
    };
    pf::Point plain = filledShadowCentre(0, false);
    // The centre (30, 30) of the 60 by 60 frame, moved by the shadow vector (10, 4).
    EXPECT_NEAR(plain.x, 40, 1e-4);
    EXPECT_NEAR(plain.y, 34, 1e-4);
    pf::Point turned = filledShadowCentre(90, true);
    EXPECT_NEAR(turned.x, plain.x, 1e-4);
    EXPECT_NEAR(turned.y, plain.y, 1e-4);
}

TEST_F(SymbolTest, HitsAreTestedAgainstTheOutlineInTheUnflippedFrame)
{
    pf::Ref<ZCSymbolGraphic> diamond = symbol(pf::makeRect(0, 0, 100, 50), SHDiamond::instance());
    EXPECT_FALSE(diamond->hit({2, 2}));
    EXPECT_TRUE(diamond->hit({50, 25}));

    // The triangle's tip is on the left. At x = 5 it reaches only from y = 22.5 to 27.5, so (5, 5)
    // misses. Flipped, the same point is looked up at (95, 5), where the triangle reaches from
    // 1.25 to 48.75.
    pf::Ref<ZCSymbolGraphic> triangle = symbol(pf::makeRect(0, 0, 100, 50), SHHorizontalTriangle::instance());
    EXPECT_FALSE(triangle->hit({5, 5}));
    triangle->setHorizontalFlip(true);
    EXPECT_TRUE(triangle->hit({5, 5}));
    EXPECT_FALSE(triangle->hit({95, 5}));
}

TEST_F(SymbolTest, AttachedLinesFollowShapeAndFlipChangesOnce)
{
    pf::Ref<ZCSymbolGraphic> g = symbol(pf::makeRect(0, 0, 100, 50));
    pf::Ref<CountingVertex> vertex = pf::make<CountingVertex>();
    g->addConnection(*vertex);
    g->setShape(SHCircle::instance());
    EXPECT_EQ(vertex->updates, 1);
    // The first flip sends an update. The second sets the value already there, as does the
    // vertical one, so neither sends another and the count ends at 2.
    g->setHorizontalFlip(true);
    g->setHorizontalFlip(true);
    g->setVerticalFlip(false);
    EXPECT_EQ(vertex->updates, 2);

    g->removeConnection(*vertex);

    // A crossing is found in the unflipped frame and mirrored back: on the mirrored triangle the
    // line leaves through a slanted side instead of the base.
    g->setShape(SHHorizontalTriangle::instance());
    g->setHorizontalFlip(false);
    pf::Point base = g->findCrossing(0.2f, {1, 1});
    // From the centre (50, 25) the base is 50 away, and 50 * 0.2 = 10 gives y = 35.
    EXPECT_NEAR(base.x, 100, 1e-4);
    EXPECT_NEAR(base.y, 35, 1e-4);
    g->setHorizontalFlip(true);
    pf::Point side = g->findCrossing(0.2f, {1, 1});
    // Mirrored back, (60, 35) is (40, 35). There the triangle is 40 / 4 = 10 high on either side
    // of y = 25, so the point lies on its slanted side.
    EXPECT_NEAR(side.x, 60, 1e-4);
    EXPECT_NEAR(side.y, 35, 1e-4);
}

TEST_F(SymbolTest, ShapeChangesUndoUnderTheirOwnTitle)
{
    pf::Ref<ZCSymbolGraphic> g = symbol(pf::makeRect(0, 0, 100, 50));
    edit(*g, [&] { g->setShape(SHParallelogram::instance()); });
    EXPECT_EQ(ledger->undoMenuTitle(), "Undo Shape Change");
    ledger->undo(nullptr);
    EXPECT_EQ(&g->shape(), &SHRectangle::instance());
    EXPECT_EQ(ledger->redoMenuTitle(), "Redo Shape Change");
    ledger->redo(nullptr);
    EXPECT_EQ(&g->shape(), &SHParallelogram::instance());

    // A move after the shape change gets its own title, so the shape's title does not stick to
    // later edits.
    edit(*g, [&] { g->moveTo({30, 30}); });
    EXPECT_EQ(ledger->undoMenuTitle(), "Undo Move");
}

TEST_F(SymbolTest, ADroppedColourFillsTheStyleUndoably)
{
    pf::Ref<ZCSymbolGraphic> g = symbol(pf::makeRect(0, 0, 100, 50));
    ASSERT_TRUE(g->willAcceptColorDrop());
    // Called without the edit helper: the drop has to record its own change for the undo below to
    // work.
    g->dropColor(*pf::Color::calibratedRGB(1, 0, 0, 1));
    EXPECT_TRUE(g->graphicStyle().isFilled());
    EXPECT_TRUE(g->graphicStyle().fillColor().isEqual(*pf::Color::calibratedRGB(1, 0, 0, 1)));
    ledger->undo(nullptr);
    EXPECT_FALSE(g->graphicStyle().isFilled());
}

TEST_F(SymbolTest, TheStyleAGraphicHoldsStaysAliveWhenSetAgainAndMustBeASymbolStyle)
{
    pf::Ref<ZCSymbolGraphic> g = symbol(
        pf::makeRect(0, 0, 100, 50), SHRectangle::instance(), [](ZCSymbolStyle& s) { s.setLineWidth(5); });
    // Passes the graphic its own style. Releasing the old style before holding the new one could
    // destroy the very object being set, and the width of 5 shows that it survived.
    g->setGraphicStyle(g->graphicStyle());
    EXPECT_EQ(g->graphicStyle().lineWidth(), 5);

    pf::Ref<ZCGraphicStyle> plain = pf::make<ZCGraphicStyle>();
    // The plain base style is refused with an exception, and the style set before stays in place.
    EXPECT_THROW(g->setGraphicStyle(*plain), pf::Exception);
    EXPECT_EQ(g->graphicStyle().lineWidth(), 5);
}

TEST_F(SymbolTest, SizingToTheNaturalAspectRatioMakesASquare)
{
    pf::Ref<ZCSymbolGraphic> g = symbol(pf::makeRect(0, 0, 20, 10));
    g->sizeToNaturalAspectRatio();
    EXPECT_EQ(g->bounds().width(), g->bounds().height());
}

TEST_F(SymbolTest, AShadowWidensTheExtendedBounds)
{
    pf::Ref<ZCSymbolGraphic> g
        = symbol(pf::makeRect(10, 10, 100, 50), SHRectangle::instance(), [](ZCSymbolStyle& s) {
              s.setShadowed(true);
              s.setShadowVector({10, -6});
          });
    // The qualified call skips the override and gives the bounds without a shadow, as the measure
    // for the comparison.
    pf::Rect base = g->ZCGraphic::computeExtendedBounds();
    pf::Rect extended = g->computeExtendedBounds();
    // A shadow to the right and down leaves the left edge alone and lowers the origin by 3. The
    // width grows by 7 and the height by 3, and adding 1 before floor keeps a fraction from being
    // cut off.
    EXPECT_EQ(extended.origin, (pf::Point{base.minX(), base.minY() - 3}));
    EXPECT_EQ(extended.size, (pf::Size{std::floor(base.width() + 7 + 1), std::floor(base.height() + 3 + 1)}));
    // The shadow's rectangle is the bounds moved by (10, -6), so the union starts at (10, 4) and
    // measures 110 by 56.
    EXPECT_EQ(g->drawBounds(), pf::unionRect(g->bounds(), pf::makeRect(20, 4, 100, 50)));
}

} // namespace
