/*
 * Exercises vertices in their roles as line ends, inner corners, junctions and free points:
 * following an attached graphic, archiving, drawing, joining a line and being deleted. Deletion
 * goes through a fixture helper that first gathers everything affected, then removes it by
 * recorded changes, and finally updates the canvas's dependents before emptying them. The move
 * test drives the same dependents by hand between starting and finishing the gesture. Both need
 * the update before the emptying, or the lines would keep their old paths.
 */
#include "LineFixtures.h"

#include <editledger/CMChangeScope.h>
#include <editledger/CMEditLedger.h>
#include <editledger/CMExistenceChange.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/Set.h>
#include <testsupport/LedgerFixture.h>

namespace {

class VertexTest : public LineTest {
protected:
    // Deletes the graphic as the editor does: every graphic it drags along goes by an existence
    // change of one multiple step.
    void deleteGraphic(ZCGraphic& g)
    {
        pf::Ref<pf::MutableSet> set = pf::MutableSet::make();
        // Fills the set with what must go along with the graphic, so deleting a line's head also
        // brings in the line and its other corners.
        g.startDeleteWithSet(*set);
        // Gathered before anything is removed, because each removal alters the list being walked;
        // the references also keep the graphics alive meanwhile.
        std::vector<pf::Ref<ZCGraphic>> doomed;
        for (const pf::Ref<ZCGraphic>& candidate : canvas->graphicsList())
            if (set->containsObject(*candidate))
                doomed.push_back(candidate);
        for (const pf::Ref<ZCGraphic>& d : doomed) {
            pf::Ref<CMExistenceChange> change = CMExistenceChange::existenceChangeToRemoveObject(*d);
            CMChangeScope scope(*change);
            scope.end();
        }
        // Runs once all removals are done, so the survivors recompute from the final state.
        for (const pf::Ref<ZCGraphic>& dependent : canvas->dependents())
            dependent->update();
        canvas->emptyDependents();
    }

    bool onCanvas(const ZCGraphic& g) const { return canvas->graphicsList().containsObject(g); }

    pf::Ref<CMEditLedger> ledger = pf::make<CMEditLedger>();
    TestLedgerLocator locator{ledger.get()};
};

TEST_F(VertexTest, AnAttachedEndFollowsItsGraphic)
{
    pf::Ref<ZCGraphic> box = graphic(pf::makeRect(0, 0, 20, 20));
    canvas->addGraphic(*box);
    pf::Ref<ZCLineGraphic> line = lineThrough({{0, 0}, {100, 10}});
    line->tailVertex()->attachTo(box.get());
    // The box spans 0 to 20 both ways and the line's other end is at (100, 10), so the tail meets
    // the middle of the right edge, at (20, 10).
    EXPECT_EQ(line->tailVertex()->point(), (pf::Point{20, 10}));
    EXPECT_FALSE(line->willGraphicMove());

    // A move gesture: the box tells its vertices, the editor then updates the dependents.
    box->startMove();
    box->moveBy({-30, 0});
    for (const pf::Ref<ZCGraphic>& dependent : canvas->dependents())
        dependent->update();
    box->finishMove();
    canvas->emptyDependents();
    // The box now spans -30 to -10 in x, so its right edge is at -10. The line runs level from
    // there to 100: width 110, and a height of 1 rather than 0.
    EXPECT_EQ(line->tailVertex()->point(), (pf::Point{-10, 10}));
    EXPECT_EQ(line->bounds(), pf::makeRect(-10, 10, 110, 1));

    line->tailVertex()->attachTo(nullptr);
    // Detaching must clear both sides: the box's count of connections and the line's tail graphic.
    EXPECT_EQ(box->connectionCount(), 0u);
    EXPECT_EQ(line->tailGraphic(), nullptr);
}

TEST_F(VertexTest, AFreeVertexArchivesItsLocationAndOnlyWhatDiffers)
{
    pf::Ref<ZCVertex> v = vertexAt({3, 4});
    pf::Ref<pf::MutableDictionary> d = v->archiveDictionary();
    // The location is written even for a free vertex, while the position and the graphic's
    // identifier appear only once they differ from their defaults.
    EXPECT_NE(d->objectForKey("location"), nullptr);
    EXPECT_EQ(d->objectForKey("position"), nullptr);
    EXPECT_EQ(d->objectForKey("graphicID"), nullptr);

    pf::Ref<ZCGraphic> box = graphic(pf::makeRect(0, 0, 20, 20));
    v->setPosition(0.25f);
    v->attachTo(box.get());
    d = v->archiveDictionary();
    EXPECT_NE(d->objectForKey("position"), nullptr);
    EXPECT_NE(d->objectForKey("graphicID"), nullptr);
    // No canvas is given on which to find the box, so the point must come from the archive alone.
    pf::Ref<ZCVertex> read = ZCGraphic::graphicWithCanvas<ZCVertex>(nullptr, false, *d);
    EXPECT_EQ(read->point(), v->point());
    EXPECT_EQ(read->position(), 0.25f);
}

TEST_F(VertexTest, EndsAtAJunctionShowTheirKnobsAKnobAwayAlongTheirLines)
{
    pf::Ref<StandInView> view = StandInView::showing(*canvas);
    // The knob offset depends on the zoom of the view that is current on the canvas, so it must be
    // set before render points are read.
    canvas->setCurrentDisplayView(view.get());
    pf::Ref<ZCVertex> junction = vertexAt({100, 100});
    pf::Ref<ZCLineGraphic> a = lineThrough({{0, 100}, {100, 100}});
    pf::Ref<ZCLineGraphic> b = lineThrough({{100, 100}, {100, 0}});
    a->headVertex()->attachTo(junction.get());
    b->tailVertex()->attachTo(junction.get());
    for (float zoom : {1.0f, 2.0f}) {
        view->zoomFactor = zoom;
        // Dividing by the zoom keeps the knob equally far away on screen: at zoom 2 it is half as
        // far in canvas units. Line a arrives from the left, so x shrinks; line b leaves towards y
        // = 0, so y shrinks.
        EXPECT_EQ(a->headVertex()->renderPoint(), (pf::Point{100 - ZCVertex::KnobSize / zoom, 100}));
        EXPECT_EQ(b->tailVertex()->renderPoint(), (pf::Point{100, 100 - ZCVertex::KnobSize / zoom}));
    }
    EXPECT_TRUE(drawn(*junction).empty()) << "a junction with ends attached is not drawn";
    EXPECT_FALSE(drawn(*vertexAt({5, 5})).empty());
    EXPECT_TRUE(drawn(*vertexAt({5, 5}), pf::Destination::Printer).empty());
}

TEST_F(VertexTest, KindsOfVertexByTheirPlaceInTheLine)
{
    pf::Ref<ZCLineGraphic> line = lineThrough({{0, 0}, {10, 0}, {20, 0}});
    pf::Ref<ZCVertex> free = vertexAt({50, 50});
    struct Case {
        ZCVertex* vertex;
        bool end;
        // Null marks the inner corner, whose image must differ from the free vertex's. Ends and
        // free vertices share one image object, so the comparison is by address.
        pf::GraphicsContext* image;
    } cases[] = {
        {line->tailVertex(), true, &free->unselectedImage()},
        {&line->cornerAtIndex(1), false, nullptr},
        {line->headVertex(), true, &free->unselectedImage()},
        {free.get(), true, &free->unselectedImage()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.vertex->isEndVertex(), c.end);
        if (c.image)
            EXPECT_EQ(&c.vertex->unselectedImage(), c.image);
        else
            EXPECT_NE(&c.vertex->unselectedImage(), &free->unselectedImage());
        EXPECT_NE(&c.vertex->selectedImage(), &c.vertex->unselectedImage());
    }
    // Set on the line and read back through its vertices: the tail reports the new type, the inner
    // corner still reports None.
    line->setTailType(ZCLineEndType::SolidDot);
    EXPECT_EQ(line->tailVertex()->endType(), ZCLineEndType::SolidDot);
    EXPECT_EQ(line->cornerAtIndex(1).endType(), ZCLineEndType::None);
}

TEST_F(VertexTest, AJunctionWithEndsIsNeverTakenIntoALine)
{
    pf::Ref<ZCLineGraphic> back = lineThrough({{0, 0}, {100, 0}});
    pf::Ref<ZCLineGraphic> front = lineThrough({{0, 0}, {100, 0}});
    // Lies exactly on both lines, so it is the attached end, not a miss, that keeps it from being
    // taken in when the move finishes.
    pf::Ref<ZCVertex> junction = vertexAt({50, 0});
    pf::Ref<ZCLineGraphic> other = lineThrough({{50, 50}, {50, 80}});
    other->tailVertex()->attachTo(junction.get());
    junction->finishMove();
    EXPECT_EQ(junction->line(), nullptr);

    // One unit off both lines, which still counts as a hit, and with no ends attached it becomes a
    // corner on finishing its move.
    pf::Ref<ZCVertex> dropped = vertexAt({50, 1});
    dropped->finishMove();
    EXPECT_EQ(dropped->line(), back.get()) << "the back-most line hit takes it";
    EXPECT_EQ(front->cornerCount(), 2u);
}

TEST_F(VertexTest, DeletingAnEndDeletesTheLineAndACornerLeavesItsLineShorter)
{
    pf::Ref<ZCLineGraphic> line = lineThrough({{0, 0}, {50, 50}, {100, 0}});
    // Holds the corner while it is off the line, so the check after undo can demand the very same
    // object.
    pf::Ref<ZCVertex> middle(&line->cornerAtIndex(1));
    deleteGraphic(*middle);
    EXPECT_EQ(line->cornerCount(), 2u);
    // Without the corner at (50, 50) the line is level, so its height drops from 50 to 1.
    EXPECT_EQ(line->bounds(), pf::makeRect(0, 0, 100, 1));
    ledger->undo(nullptr);
    ASSERT_EQ(line->cornerCount(), 3u);
    EXPECT_EQ(&line->cornerAtIndex(1), middle.get());
    EXPECT_EQ(line->bounds(), pf::makeRect(0, 0, 100, 50)) << "undo recomputes the path";

    pf::Ref<ZCVertex> head(line->headVertex());
    deleteGraphic(*head);
    EXPECT_FALSE(onCanvas(*line));
    for (const pf::Ref<ZCVertex>& corner : line->corners())
        EXPECT_FALSE(onCanvas(*corner));
}

TEST_F(VertexTest, AJunctionGoesOnceAtMostOneEndWouldRemain)
{
    for (int ends : {2, 3}) {
        SCOPED_TRACE(ends);
        pf::Ref<ZCVertex> junction = vertexAt({0, 0});
        std::vector<pf::Ref<ZCLineGraphic>> lines;
        for (int i = 0; i < ends; ++i) {
            lines.push_back(lineThrough({{0, 0}, {100.0f * (i + 1), 100}}));
            lines.back()->tailVertex()->attachTo(junction.get());
        }
        // With three ends the loop runs twice: after the first deletion two ends remain and the
        // junction stays, after the second only one remains and it goes. With two ends a single
        // deletion is enough.
        for (int i = 0; i + 1 < ends; ++i) {
            EXPECT_TRUE(onCanvas(*junction));
            deleteGraphic(*lines[static_cast<std::size_t>(i)]);
        }
        EXPECT_FALSE(onCanvas(*junction));
    }
}

TEST_F(VertexTest, PuttingBackACornerNeedsItsRecordedPlace)
{
    pf::Ref<ZCLineGraphic> line = lineThrough({{0, 0}, {50, 50}, {100, 0}});
    ZCVertex& middle = line->cornerAtIndex(1);
    pf::Ref<CMExistenceChange> empty = CMExistenceChange::existenceChangeToAddObject(middle);
    // Removes the corner directly, so the change never learns its index. A plain graphic without a
    // recorded place goes to the front of the list, but a corner's place shapes the line, so
    // adding it throws.
    line->removeCorner(middle);
    EXPECT_THROW(middle.addInChange(*empty), pf::Exception);
}

TEST_F(VertexTest, SettingTheSamePointPostsNothing)
{
    struct Listener final : pf::Object, ZCGraphicDelegate {
        void graphicBoundsDidChange(ZCGraphic&) override { ++told; }
        int told{0};
    };
    pf::Ref<Listener> listener = pf::make<Listener>();
    pf::Ref<ZCVertex> v = vertexAt({1, 2});
    v->addDelegate(*listener);
    // Equal coordinates must not reach the delegate; the real move from x = 1 to 2 afterwards is
    // told exactly once, which shows that the listener was connected.
    v->setPoint({1, 2});
    EXPECT_EQ(listener->told, 0);
    v->setPoint({2, 2});
    EXPECT_EQ(listener->told, 1);
}

} // namespace
