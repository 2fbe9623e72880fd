/*
 * Checks ZCLineGraphic: its end decorations, its geometry, its corners and attachments, and the
 * archive forms it reads and writes. Drawing is judged by the operations a recording context
 * receives, and archives by reading a canvas back and looking graphics up by their ids. The corner
 * list runs from the tail to the head, which the expected points and indexes rely on. The
 * OldFormTest cases feed hand-made records in which a line's ends are described by connection
 * dictionaries instead of attached vertices.
 */
#include "LineFixtures.h"

#include <ZeltBase/TextArchive.h>
#include <ZeltDraw/ZCConnection.h>
#include <ZeltDraw/ZCSymbolGraphic.h>
#include <algorithm>
#include <cmath>
#include <editledger/CMChangeScope.h>
#include <editledger/CMEditLedger.h>
#include <editledger/CMObjectChange.h>
#include <limits>
#include <pf/Array.h>
#include <pf/Assertion.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/Number.h>
#include <pf/PropertyList.h>
#include <pf/String.h>
#include <testsupport/LedgerFixture.h>

namespace {

using LineGraphicTest = LineTest;

// Builds an archive record by hand, so a test can leave out keys or put in values that the model
// would not write itself.
pf::Ref<pf::MutableDictionary> dictionary(
    std::initializer_list<std::pair<const char*, pf::Ref<pf::Object>>> entries)
{
    pf::Ref<pf::MutableDictionary> d = pf::MutableDictionary::withCapacity(entries.size());
    for (const auto& [key, value] : entries)
        d->setObject(value, key);
    return d;
}

// Answers a plain object reference, so that strings can stand beside arrays and dictionaries in
// the entries above.
pf::Ref<pf::Object> text(const char* s)
{
    return pf::String::make(s);
}

TEST_F(LineGraphicTest, EachEndTypeMakesRoomAndPullsTheStrokeBack)
{
    // For an arrow on a line from x 0 to 100, the bounds reach 100 + 9.2 + 0.5 = 109.7 and the
    // stroke ends at 100 - 7.7 = 92.3. Two arrows take exactly twice both values. The diamonds
    // pull the stroke back further than the margin they need.
    struct Case {
        int type;
        float margin; // around the head corner, before half the width
        float pullBack;
    } cases[] = {
        {ZCLineEndType::None, 0, 0},
        {ZCLineEndType::Arrow, 9.2f, 7.7f},
        {ZCLineEndType::TwoArrows, 18.4f, 15.4f},
        {ZCLineEndType::Dot, 8, 4},
        {ZCLineEndType::HollowArrow, 9.2f, 7.7f},
        {ZCLineEndType::SolidDot, 8, 4},
        {ZCLineEndType::SolidDiamond, 9.2f, 10.7f},
        {ZCLineEndType::HollowDiamond, 9.2f, 10.7f},
        {ZCLineEndType::HollowDiamondHollowDot, 12.2f, 13.7f},
        {ZCLineEndType::HollowDiamondSolidDot, 12.2f, 13.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        pf::Ref<ZCLineGraphic> line = lineThrough({{0, 50}, {100, 50}});
        // The path was computed before the head type is set, and the bounds and the drawing must
        // take up the new type without another update.
        line->setHeadType(c.type);
        EXPECT_NEAR(line->drawBounds().maxX(), 100 + c.margin + 0.5f, 1e-4);
        std::vector<pf::RecordedOperation> ops = drawn(*line);
        std::vector<pf::Point> path = strokedPath(ops);
        ASSERT_EQ(path.size(), 2u);
        EXPECT_NEAR(path.back().x, 100 - c.pullBack, 1e-4);
        EXPECT_EQ(path.front(), (pf::Point{0, 50})) << "the undecorated tail is not pulled back";
        bool decorated
            = std::ranges::any_of(ops, [](const pf::RecordedOperation& op) { return op.name == "ufill"; });
        EXPECT_EQ(decorated, c.type != 0);
    }
}

TEST_F(LineGraphicTest, DecorationShapesFollowTheLineWidth)
{
    // The setting made through one call of instance is seen by the next, so each shape is a shared
    // object and its end point has to be set before its box is read. The arrow and the diamond lie
    // behind the point, with their right edge on it, while the dot is centred on it.
    ZCLEArrow::instance().setEndPoint({0, 0}, 0.5f);
    EXPECT_EQ(ZCLEArrow::instance().boundingBox(), (std::array<float, 4>{-9.2f, -4.5f, 0, 4.5f}));
    ZCLEDiamond::instance().setEndPoint({0, 0}, 2);
    EXPECT_EQ(ZCLEDiamond::instance().boundingBox(), (std::array<float, 4>{-20, -6, 0, 6}));
    ZCLEDot::instance().setEndPoint({0, 0}, 1);
    EXPECT_EQ(ZCLEDot::instance().boundingBox(), (std::array<float, 4>{-4, -4, 4, 4}));

    pf::Ref<ZCLineGraphic> line = lineThrough({{0, 0}, {10, 0}});
    EXPECT_FLOAT_EQ(line->arrowOffset(0), 1) << "the line width, at least 1";
    EXPECT_FLOAT_EQ(line->arrowOffset(10), 0);
    line->graphicStyle().setLineWidth(2);
    // The 16.8 is twice 8.4, the distance between the two heads of a width 2 line in the test
    // below.
    EXPECT_NEAR(line->getArrowOffsetVector(0, 1, 2).x, -16.8f, 1e-4);
}

TEST_F(LineGraphicTest, ArrowHeadsPointOutOfTheLineAlongItsLastStretch)
{
    for (int shape : {ZCLineGraphic::Curved, ZCLineGraphic::Straight, ZCLineGraphic::Orthogonal}) {
        SCOPED_TRACE(shape);
        // The line runs straight along y, so in all three shapes its last stretch points the same
        // way and the tips must stay at x 0.
        pf::Ref<ZCLineGraphic> line = lineThrough({{0, 0}, {0, 100}}, shape);
        line->graphicStyle().setLineWidth(2);
        line->setHeadType(ZCLineEndType::TwoArrows);
        std::vector<pf::RecordedOperation> fills;
        for (const pf::RecordedOperation& op : drawn(*line))
            if (op.name == "ufill")
                fills.push_back(op);
        ASSERT_EQ(fills.size(), 2u);
        // Operands: the bounding box, then the tip; the second head's tip lies 8.4 behind the first.
        for (std::size_t i = 0; i < 2; ++i) {
            // The operands are in the decoration's own coordinates. The matrix recorded with the
            // operation carries them to the canvas, which is where the turn towards the line's
            // direction shows.
            pf::Point tip = fills[i].matrix.apply(
                {static_cast<float>(fills[i].operands[4]), static_cast<float>(fills[i].operands[5])});
            EXPECT_NEAR(tip.x, 0, 1e-4);
            EXPECT_NEAR(tip.y, i == 0 ? 100 : 91.6f, 1e-4);
        }
    }
}

TEST_F(LineGraphicTest, AHollowDotLeavesTheFrameColourForTheHeadArrow)
{
    pf::Ref<ZCLineGraphic> line = lineThrough({{0, 0}, {100, 0}});
    // An opaque red frame is recorded as setrgbcolor, which keeps it apart from the dot's white,
    // recorded as setgray.
    line->graphicStyle().setFrameColor(*pf::Color::deviceRGB(1, 0, 0, 1));
    line->setTailType(ZCLineEndType::Dot);
    line->setHeadType(ZCLineEndType::Arrow);
    std::vector<std::string> names;
    for (const pf::RecordedOperation& op : drawn(*line))
        names.push_back(op.name);
    // The first ustroke is the line itself, and the decorations follow it. The check comes before
    // stroke + 1 is used, as stepping past the end would be undefined.
    auto stroke = std::ranges::find(names, "ustroke");
    ASSERT_NE(stroke, names.end());
    // The dot: white, fill, frame colour, width 1, outline; then the arrow in the colour left set.
    std::vector<std::string> after(stroke + 1, names.end());
    std::vector<std::string> fills;
    for (const std::string& name : after)
        if (name == "ufill" || name == "ustroke" || name == "setrgbcolor" || name == "setgray")
            fills.push_back(name);
    // No colour is set between the dot's outline and the last ufill, so the arrow is filled with
    // the frame colour that the dot left behind. If the dot left its white set, the arrow would
    // come out white.
    EXPECT_EQ(fills, (std::vector<std::string>{"setgray", "ufill", "setrgbcolor", "ustroke", "ufill"}));
}

TEST_F(LineGraphicTest, ADecoratedLineWithoutTwoCornersDrawsNothing)
{
    pf::Ref<ZCLineGraphic> line = ZCGraphic::graphicWithCanvas<ZCLineGraphic>(canvas.get());
    line->addCorner(*vertexAt({5, 5}));
    line->setHeadType(ZCLineEndType::Arrow);
    line->setTailType(ZCLineEndType::TwoArrows);
    line->update();
    // One corner gives no path, and drawGraphic then passes over the decorations quietly. The next
    // test calls drawArrows directly, where the same state is an error.
    EXPECT_EQ(line->line(), nullptr);
    EXPECT_TRUE(drawn(*line).empty());
}

TEST_F(LineGraphicTest, DecorationsOfALineWithoutTwoCornersFailAnAssertion)
{
    struct Case {
        const char* name;
        int tail, head;
        bool fails;
    } cases[] = {
        {"no decoration", ZCLineEndType::None, ZCLineEndType::None, false},
        {"a tail", ZCLineEndType::Dot, ZCLineEndType::None, true},
        {"a head", ZCLineEndType::None, ZCLineEndType::Arrow, true},
        {"both", ZCLineEndType::TwoArrows, ZCLineEndType::Arrow, true},
    };
    // The assertion depends on a decoration being set: with neither end decorated, drawArrows has
    // nothing to place and does not need a path.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pf::Ref<ZCLineGraphic> line = ZCGraphic::graphicWithCanvas<ZCLineGraphic>(canvas.get());
        line->addCorner(*vertexAt({5, 5}));
        line->setTailType(c.tail);
        line->setHeadType(c.head);
        line->update();
        pf::Ref<pf::RecordingContext> context = pf::RecordingContext::make();
        pf::GraphicsContext::Focus focus(*context);
        std::vector<std::string> failures;
        // This handler notes the failure and returns, so drawArrows runs on past its assertion and
        // must still draw nothing.
        pf::AssertionHandler previous = pf::setAssertionHandler(
            [&](const pf::AssertionFailure& f, bool) { failures.push_back(f.description); });
        line->drawArrows(pf::Color::black());
        // The handler refers to the local failures list, so it must be taken out before that list
        // goes away. The former handler also has to be back for the check below, where the
        // assertion ends in an exception.
        pf::setAssertionHandler(previous);
        EXPECT_EQ(failures,
            c.fails ? std::vector<std::string>{"Must have a line in -[ZCLineGraphic drawArrows:]"}
                    : std::vector<std::string>{});
        EXPECT_TRUE(context->operations().empty());
        if (c.fails) {
            EXPECT_THROW(line->drawArrows(pf::Color::black()), pf::Exception);
        }
    }
}

TEST_F(LineGraphicTest, PositionsAlongTheLineAreAlwaysPointsOfIt)
{
    pf::Ref<ZCLineGraphic> line = lineThrough({{0, 0}, {10, 0}, {10, 30}});
    // Positions here go by length: the line is 10 + 30 = 40 long, so 0.5 is 20 along, which is the
    // first 10 and then 10 up the second segment. Values below 0 or above 1 give the ends, as do
    // the infinities, and a NaN gives the start.
    struct Case {
        float t;
        pf::Point expected;
    } cases[] = {
        {0.5f, {10, 10}},
        {-1, {0, 0}},
        {2, {10, 30}},
        {std::numeric_limits<float>::quiet_NaN(), {0, 0}},
        {std::numeric_limits<float>::infinity(), {10, 30}},
        {-std::numeric_limits<float>::infinity(), {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        pf::Point p = line->pointForPosition(c.t);
        EXPECT_NEAR(p.x, c.expected.x, 1e-4);
        EXPECT_NEAR(p.y, c.expected.y, 1e-4);
    }
    EXPECT_EQ(line->centerPoint(), (pf::Point{10, 10}));
    EXPECT_EQ(line->segmentContainingPosition(0.5f), 1);
    // The point is the corner shared by segments 0 and 1, so its distance to both is zero.
    EXPECT_EQ(line->segmentNearestPoint({10, 0}), 0) << "of equally near segments the lower wins";
    // Segment 1 goes from (10, 0) to (10, 30), and its slope is given as a vector of length 1.
    EXPECT_EQ(line->slopeOfSegment(1), (pf::Point{0, 1}));
    EXPECT_EQ(line->perpendicularSlopeOfSegment(1), (pf::Point{1, 0}));

    pf::Ref<ZCLineGraphic> single = ZCGraphic::graphicWithCanvas<ZCLineGraphic>(canvas.get());
    single->addCorner(*vertexAt({5, 5}));
    // A single corner makes no segment, so the answer is -1, while a position still gives the one
    // corner there is.
    EXPECT_EQ(single->segmentNearestPoint({0, 0}), -1);
    EXPECT_EQ(single->pointForPosition(0.5f), (pf::Point{5, 5}));
}

TEST_F(LineGraphicTest, AClickOnACornerKnobBelongsToTheVertex)
{
    pf::Ref<ZCLineGraphic> line = lineThrough({{0, 0}, {100, 0}, {200, 0}});
    EXPECT_TRUE(line->hit({50, 1}));
    // The point lies exactly on the line, but the middle corner's knob is there, so hit leaves it
    // to hitVertex. A point 1 off the line still hits and one 20 off does not.
    EXPECT_FALSE(line->hit({100, 0}));
    EXPECT_TRUE(line->hitVertex({100, 0}));
    EXPECT_FALSE(line->hit({50, 20}));
}

TEST_F(LineGraphicTest, ADroppedVertexSplitsTheSegmentItLandsOnInOneUndoableChange)
{
    pf::Ref<CMEditLedger> ledger = pf::make<CMEditLedger>();
    TestLedgerLocator locator{ledger.get()};
    pf::Ref<ZCLineGraphic> line = lineThrough({{0, 0}, {100, 0}, {100, 100}});
    // The vertex lies 1 off the first segment and belongs to no line yet.
    pf::Ref<ZCVertex> v = vertexAt({50, 1});
    // Ending the move puts the vertex into the line between the corners at x 0 and x 100, so it
    // gets index 1 and the count goes from 3 to 4. No change scope is opened here, so finishMove
    // does its own recording, and one undo takes the corner out again.
    v->finishMove();
    ASSERT_EQ(line->cornerCount(), 4u);
    EXPECT_EQ(&line->cornerAtIndex(1), v.get());
    EXPECT_EQ(v->line(), line.get());
    ledger->undo(nullptr);
    EXPECT_EQ(line->cornerCount(), 3u);
    EXPECT_TRUE(line->isValid());
}

TEST_F(LineGraphicTest, EndsAnswerTheirGraphicsAndMoveOnlyWhenFree)
{
    pf::Ref<ZCGraphic> g = graphic(pf::makeRect(-10, -10, 20, 20));
    pf::Ref<ZCLineGraphic> line = lineThrough({{0, 0}, {100, 0}});
    EXPECT_TRUE(line->willGraphicMove());
    line->headVertex()->attachTo(g.get());
    line->tailVertex()->attachTo(g.get());
    EXPECT_FALSE(line->willGraphicMove());
    // Both ends hold the same graphic, so the one opposite to it is that graphic again.
    EXPECT_EQ(line->graphicOppositeGraphic(g.get()), g.get());
    // With two corners the slope at the tail depends on the other end, so the answer is what the
    // head is attached to. With four corners, below, it is the neighbouring corner: index 1 for
    // the tail and index 2 for the head.
    EXPECT_EQ(line->graphicForSlopeToVertex(*line->tailVertex()), g.get());

    pf::Ref<ZCLineGraphic> four = lineThrough({{0, 0}, {10, 0}, {20, 0}, {30, 0}});
    EXPECT_EQ(four->graphicForSlopeToVertex(*four->tailVertex()), &four->cornerAtIndex(1));
    EXPECT_EQ(four->graphicForSlopeToVertex(*four->headVertex()), &four->cornerAtIndex(2));
}

TEST_F(LineGraphicTest, ShapeChangesReplaceThePathAndEndChangesNameTheirUndo)
{
    pf::Ref<CMEditLedger> ledger = pf::make<CMEditLedger>();
    TestLedgerLocator locator{ledger.get()};
    pf::Ref<ZCLineGraphic> line = lineThrough({{0, 0}, {100, 40}});
    // Setting the shape the line already has must keep this path object, while another shape puts
    // a new one in its place.
    ZCLine* straight = line->line();
    line->setLineShape(ZCLineGraphic::Straight);
    EXPECT_EQ(line->line(), straight);
    line->setLineShape(ZCLineGraphic::Orthogonal);
    EXPECT_TRUE(line->line()->isKindOf(ZCOrthogonalLine::classObject()));

    // The change object is made before the edit, as it needs the old state to compare with, and
    // the title is read after the scope has ended.
    pf::Ref<CMObjectChange> change = CMObjectChange::objectChangeWithObject(*line);
    CMChangeScope scope(*change);
    line->setTailType(ZCLineEndType::HollowArrow);
    scope.end();
    EXPECT_EQ(ledger->undoMenuTitle(), "Undo Endpoint Change");
    ledger->undo(nullptr);
    EXPECT_EQ(line->tailType(), ZCLineEndType::None);
    EXPECT_EQ(ledger->redoMenuTitle(), "Redo Endpoint Change");
    for (const pf::Ref<ZCVertex>& corner : line->corners())
        EXPECT_EQ(corner->line(), line.get()) << "copying values leaves the owners alone";
}

TEST_F(LineGraphicTest, ANewLineArchivesItsCornersOnly)
{
    pf::Ref<ZCLineGraphic> line = ZCGraphic::graphicWithCanvas<ZCLineGraphic>(canvas.get());
    pf::Ref<pf::MutableDictionary> d = line->archiveDictionary();
    auto* corners = dynamic_cast<pf::Array*>(d->objectForKey("corners"));
    ASSERT_NE(corners, nullptr);
    EXPECT_EQ(corners->count(), 0u);
    // Values that are still at their defaults are left out of the archive, and the cases below
    // show that a missing lineShape reads as straight.
    for (const char* key : {"lineShape", "headType", "tailType", "preconnection", "postconnection"})
        EXPECT_EQ(d->objectForKey(key), nullptr) << key;

    // A name that is not known does not fail: "Sideways" reads as shape 1.
    struct Case {
        const char* name;
        int shape;
    } cases[] = {{nullptr, ZCLineGraphic::Straight}, {"Curved", ZCLineGraphic::Curved}, {"Sideways", 1}};
    for (const Case& c : cases) {
        pf::Ref<pf::MutableDictionary> archived = dictionary({{"type", text("primitive line")}});
        if (c.name)
            archived->setObject(text(c.name), "lineShape");
        pf::Ref<ZCLineGraphic> read
            = ZCGraphic::graphicWithCanvas<ZCLineGraphic>(canvas.get(), false, *archived);
        EXPECT_EQ(read->lineShape(), c.shape);
    }
}

TEST_F(LineGraphicTest, ACanvasWithAttachedLinesReadsBackEqual)
{
    pf::Ref<StandInPlain> box = graphic<StandInPlain>(pf::makeRect(100, 100, 40, 20));
    canvas->addGraphic(*box);
    pf::Ref<ZCLineGraphic> line = lineThrough({{0, 0}, {50, 50}, {200, 200}}, ZCLineGraphic::Curved);
    line->setHeadType(ZCLineEndType::HollowDiamondSolidDot);
    line->graphicStyle().setLineWidth(3);
    line->headVertex()->attachTo(box.get());
    // The head's point is noted after attaching, because an attached end is placed by its graphic
    // and no longer stays where it was made.
    pf::Point head = line->headVertex()->point();

    pf::Ref<ZCCanvas> read = ZCCanvas::canvasWithDictionary(*canvas->archiveDictionary());
    // Ids survive the archive, so the copy is found in the new canvas under the id of the first
    // line.
    auto* copy = dynamic_cast<ZCLineGraphic*>(read->graphicsList().graphicWithID(line->uniqueID()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->cornerCount(), 3u);
    EXPECT_EQ(copy->lineShape(), ZCLineGraphic::Curved);
    EXPECT_EQ(copy->headType(), ZCLineEndType::HollowDiamondSolidDot);
    EXPECT_EQ(copy->graphicStyle().lineWidth(), 3);
    ASSERT_NE(copy->headGraphic(), nullptr);
    // The head must be attached to the box of the canvas that was read and not to the one in the
    // fixture's canvas.
    EXPECT_EQ(copy->headGraphic(), read->graphicsList().graphicWithID(box->uniqueID()));
    EXPECT_EQ(copy->headVertex()->point(), head);
    EXPECT_EQ(copy->bounds(), line->bounds());
    EXPECT_EQ(copy->headVertex()->line(), copy);
    EXPECT_EQ(copy->headGraphic()->connectionCount(), 1u);
}

// A line that names one corner twice holds it once, so that its attached end does not move a
// little at every write and read.
TEST_F(LineGraphicTest, ARepeatedCornerIsHeldOnceAndReadsTheSameAfterEveryWrite)
{
    pf::Ref<ZCGraphic> symbol = ZCGraphic::graphicOfClass(ZCSymbolGraphic::classObject(), canvas.get(), false,
        *dictionary({{"type", text("symbol")}, {"shape", text("Ellipse")}}));
    symbol->setBounds(pf::makeRect(300, 100, 40, 20));
    canvas->addGraphic(*symbol);
    pf::Ref<ZCLineGraphic> line = lineThrough({{0, 0}, {150, 70}});
    // The attached tail is the sensitive part: its point is worked out from the symbol and the
    // direction to the next corner, so a wrong corner list would shift it at each reading.
    line->tailVertex()->attachTo(symbol.get());
    pf::Ref<pf::MutableDictionary> archive = canvas->archiveDictionary();
    pf::Ref<pf::Array> graphics = archive->objectForKeyAs<pf::Array>("graphics");
    pf::Ref<pf::MutableArray> damaged = pf::MutableArray::withCapacity(graphics->count());
    for (std::size_t i = 0; i < graphics->count(); ++i) {
        pf::Ref<pf::MutableDictionary> g = pf::MutableDictionary::make();
        // The archived dictionaries are copied into mutable ones, so the changes below go into the
        // copies and not into the archive's own entries.
        g->addEntriesFromDictionary(dynamic_cast<pf::Dictionary&>(*graphics->objectAtIndex(i)));
        // The symbol's archived place lies 40 points from where its corner was attached.
        if (intForKey(*g, "id", -1) == symbol->uniqueID())
            setRect(*g, pf::makeRect(340, 100, 40, 20), "bounds", {});
        if (intForKey(*g, "id", -1) == line->uniqueID()) {
            // The list becomes tail, head, head: three entries for two vertices, from which the
            // read line must keep two corners.
            int head = line->headVertex()->uniqueID();
            g->setObject(pf::Array::make({pf::Number::withInt(line->tailVertex()->uniqueID()),
                             pf::Number::withInt(head), pf::Number::withInt(head)}),
                "corners");
        }
        damaged->addObject(g);
    }
    archive->setObject(damaged, "graphics");

    std::string texts[3];
    // Each round reads what the round before it wrote. The first text already comes from a line
    // with the repeat removed, so all three texts have to be equal.
    for (std::string& written : texts) {
        pf::Ref<ZCCanvas> read = ZCCanvas::canvasWithDictionary(*archive);
        auto* copy = dynamic_cast<ZCLineGraphic*>(read->graphicsList().graphicWithID(line->uniqueID()));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->cornerCount(), 2u);
        written = pf::propertyListText(*read->archiveDictionary());
        archive = pf::dynamicCast<pf::MutableDictionary>(pf::propertyListFromText(written));
    }
    EXPECT_EQ(texts[1], texts[0]);
    EXPECT_EQ(texts[2], texts[1]);
}

// Reads archives in which a line's end is described by a connection record, with fixed ids so that
// the records can name their graphics. The record and its key are given by the test, and a null
// record leaves the key out.
class OldFormTest : public LineTest {
protected:
    // A canvas archive of a graphic 12, a line 20 with corners 21 and 22 and the end record; the
    // line behind its corners wakes first, in front of them last.
    pf::Ref<ZCCanvas> readOldForm(
        pf::Ref<pf::Object> record, const char* key = "preconnection", bool lineInFront = false)
    {
        // The box covers x 100 to 120 and y 0 to 20, so its centre is at (110, 10), level with
        // both corners.
        pf::Ref<StandInPlain> box = graphic<StandInPlain>(pf::makeRect(100, 0, 20, 20));
        box->setUniqueID(12);
        std::vector<pf::Ref<pf::Object>> graphics{box->archiveDictionary()};
        for (int id : {21, 22}) {
            // These vertices exist just to be archived and belong to no canvas. Corner 21 is the
            // tail at (0, 10) and corner 22 the head at (50, 10).
            pf::Ref<ZCVertex> v = ZCGraphic::graphicWithCanvas<ZCVertex>(nullptr);
            v->setUniqueID(id);
            v->setPoint({id == 21 ? 0.0f : 50.0f, 10});
            graphics.push_back(v->archiveDictionary());
        }
        // The ids here and in the connection records are text while the corner ids are numbers,
        // and the reader has to accept both.
        pf::Ref<pf::MutableDictionary> line
            = dictionary({{"type", text("primitive line")}, {"id", text("20")},
                {"corners", pf::Array::make({pf::Number::withInt(21), pf::Number::withInt(22)})}});
        if (record)
            line->setObject(record, key);
        // The list starts with the front-most graphic. Inserting after the box puts the line
        // before both of its corners, and inserting at the end puts it after them.
        graphics.insert(lineInFront ? graphics.begin() + 1 : graphics.end(), line);
        pf::Ref<pf::MutableDictionary> archive = dictionary({{"graphics", pf::Array::make(graphics)}});
        return ZCCanvas::canvasWithDictionary(*archive);
    }

    static ZCLineGraphic& lineOf(ZCCanvas& c)
    {
        // The casts to a reference throw if the graphic found under id 20 is not a line, so a test
        // fails here instead of going on with a wrong object.
        return dynamic_cast<ZCLineGraphic&>(*c.graphicsList().graphicWithID(20));
    }
};

TEST_F(OldFormTest, AConnectionToAGraphicAttachesTheHeadTowardsItsCentre)
{
    pf::Ref<ZCCanvas> read = readOldForm(dictionary({{"endType", text("Arrow")}, {"graphicID", text("12")}}));
    ZCLineGraphic& line = lineOf(*read);
    EXPECT_EQ(line.headType(), ZCLineEndType::Arrow);
    ASSERT_NE(line.headGraphic(), nullptr);
    EXPECT_EQ(line.headGraphic(), read->graphicsList().graphicWithID(12));
    EXPECT_TRUE(line.headVertex()->isConnectionToCenter());
    // The head leaves its archived place at x 50. On the way from (0, 10) towards the centre (110,
    // 10), the line meets the box at its left edge, x 100.
    EXPECT_EQ(line.headVertex()->point(), (pf::Point{100, 10}));
    // What was read in the old form is written in the new one, so the old key must be gone.
    EXPECT_EQ(line.archiveDictionary()->objectForKey("preconnection"), nullptr);
}

TEST_F(OldFormTest, AConnectionToAVertexOrToNothingGetsANewFrontMostJunction)
{
    // The three records name a vertex, nothing at all, and an end type without a graphic. None of
    // them leads to a graphic the head could attach to directly, so each gets a junction.
    pf::Ref<pf::Object> records[] = {
        dictionary({{"graphicID", text("12")}, {"vertexID", text("12")}}),
        dictionary({}),
        dictionary({{"endType", text("Hollow Diamond Solid Dot")}}),
    };
    for (const pf::Ref<pf::Object>& record : records) {
        pf::Ref<ZCCanvas> read = readOldForm(record);
        ZCLineGraphic& line = lineOf(*read);
        // Index 0 is the front of the canvas, where the new junction must have been put.
        auto* junction = dynamic_cast<ZCVertex*>(&read->graphicsList().objectAtIndex(0));
        ASSERT_NE(junction, nullptr);
        // The junction is not a corner of the line: the head stays a corner of its own and is
        // attached to the junction.
        EXPECT_EQ(junction->line(), nullptr);
        EXPECT_EQ(line.headGraphic(), junction);
        // This also holds for the third record, whose end type is not taken over.
        EXPECT_EQ(line.headType(), ZCLineEndType::None);
    }
}

TEST_F(OldFormTest, ATailConnectionAttachesWhicheverWakesFirst)
{
    // Depending on the order, the line wakes before or after its corners, and both must end with a
    // single connection on the box and not with none or two.
    for (bool lineInFront : {false, true}) {
        SCOPED_TRACE(lineInFront);
        pf::Ref<ZCCanvas> read = readOldForm(
            dictionary({{"endType", text("Dot")}, {"graphicID", text("12")}, {"position", text("0")}}),
            "postconnection", lineInFront);
        ZCLineGraphic& line = lineOf(*read);
        EXPECT_EQ(line.tailType(), ZCLineEndType::Dot);
        EXPECT_EQ(line.tailGraphic(), read->graphicsList().graphicWithID(12));
        EXPECT_EQ(line.tailGraphic()->connectionCount(), 1u);
        // The position "0" is a real value and must arrive as 0, not be taken for a missing one.
        EXPECT_EQ(line.tailVertex()->position(), 0.0f);
    }
}

// An end whose connection names its own line would place itself: it stays unattached.
TEST_F(OldFormTest, AConnectionToItsOwnLineLeavesTheEndUnattached)
{
    // The record names id 20, which is the line itself, once for the head and once for the tail.
    // The line must then count no connections either.
    for (const char* key : {"preconnection", "postconnection"}) {
        SCOPED_TRACE(key);
        pf::Ref<ZCCanvas> read = readOldForm(dictionary({{"graphicID", text("20")}}), key);
        ZCLineGraphic& line = lineOf(*read);
        EXPECT_EQ(
            std::string_view(key) == "preconnection" ? line.headGraphic() : line.tailGraphic(), nullptr);
        EXPECT_EQ(line.connectionCount(), 0u);
    }
}

TEST_F(OldFormTest, AWaitingConnectionIsForgottenWhenReleased)
{
    pf::Ref<ZCLineGraphic> line = ZCGraphic::graphicWithCanvas<ZCLineGraphic>(canvas.get());
    {
        // No graphic has id 77 yet, so the connection has no graphic and waits for one. It is
        // released at the end of this block while still waiting.
        pf::Ref<ZCConnection> connection
            = ZCConnection::connectionWithLineGraphic(*line, *dictionary({{"graphicID", text("77")}}));
        EXPECT_EQ(connection->graphic(), nullptr);
    }
    pf::Ref<ZCGraphic> late = pf::make<ZCGraphic>();
    // Giving the id to a graphic now would reach a waiting connection, so the released one must no
    // longer be on the identifier's list.
    EXPECT_NO_THROW(canvas->objectIdentifier().tagObject(*late, 77));
}

TEST_F(LineGraphicTest, ACornerThatIsNotAVertexIsRefused)
{
    pf::Ref<ZCGraphic> plain = graphic(pf::makeRect(0, 0, 5, 5));
    // The first id belongs to a graphic that is no vertex, and nothing here was given the id 999.
    // Both must fail in the same way.
    for (int id : {plain->uniqueID(), 999}) {
        SCOPED_TRACE(id);
        pf::Ref<pf::MutableDictionary> d = dictionary(
            {{"type", text("primitive line")}, {"corners", pf::Array::make({pf::Number::withInt(id)})}});
        pf::Ref<ZCLineGraphic> line = ZCGraphic::graphicWithCanvas<ZCLineGraphic>(canvas.get(), false, *d);
        // Making the line from the dictionary succeeds, since the corner ids are looked up when it
        // wakes. The refused corner must not be left in the line, hence the count of 0.
        EXPECT_THROW(line->awakeWithIdentifier(canvas->objectIdentifier()), pf::Exception);
        EXPECT_EQ(line->cornerCount(), 0u);
    }
}

} // namespace
