/*
 * Runs edits, deletions and insertions of graphics through an undo ledger, then reads the menu
 * titles and checks the graphic and the canvas list after undo or redo. A change is recorded by
 * holding it in a scope and ending that scope; only then do the tests ask the ledger for titles or
 * call undo. The deletion tests start from four graphics already on the canvas. Some tests bypass
 * the ledger and call the copying, adding or removing step directly, to pin down its behaviour
 * alone.
 */
#include "ModelFixtures.h"

#include <ZeltBase/ZGObjectIdentifier.h>
#include <editledger/CMChangeScope.h>
#include <editledger/CMEditLedger.h>
#include <editledger/CMExistenceChange.h>
#include <editledger/CMObjectChange.h>
#include <functional>
#include <pf/Log.h>
#include <pf/Number.h>
#include <testsupport/LedgerFixture.h>

namespace {

class UndoTest : public ModelTest {
protected:
    // Records the edit of the graphic as one object change, the way the editor does.
    void edit(ZCGraphic& g, const std::function<void()>& change)
    {
        pf::Ref<CMObjectChange> recorded = CMObjectChange::objectChangeWithObject(g);
        CMChangeScope scope(*recorded);
        change();
        scope.end();
    }

    std::vector<ZCGraphic*> order() const
    {
        std::vector<ZCGraphic*> graphics;
        for (const pf::Ref<ZCGraphic>& g : canvas->graphicsList())
            graphics.push_back(g.get());
        return graphics;
    }

    // Must stay ahead of the locator: members are initialised in declaration order, and the
    // locator is built from this pointer.
    pf::Ref<CMEditLedger> ledger = pf::make<CMEditLedger>();
    TestLedgerLocator locator{ledger.get()};
};

TEST_F(UndoTest, EachKindOfChangeNamesItsUndo)
{
    // Rows with several edits show which name wins: lock beats rotate and move, flip beats move,
    // and a new size beats the new origin that comes with it.
    struct Case {
        const char* name;
        std::function<void(ZCGraphic&)> change;
        const char* undo;
        const char* redo;
    } cases[] = {
        {"lock", [](ZCGraphic& g) { g.lock(); }, "Undo Lock", "Redo Lock"},
        {"lock, turn and move",
            [](ZCGraphic& g) {
                g.lock(), g.rotateBy(10), g.moveBy({1, 0});
            },
            "Undo Lock", "Redo Lock"},
        {"rotate", [](ZCGraphic& g) { g.rotateBy(15); }, "Undo Rotate", "Redo Rotate"},
        {"flip and move",
            [](ZCGraphic& g) {
                g.doVerticalFlip(true), g.moveBy({5, 5});
            },
            "Undo Flip", "Redo Flip"},
        {"resize and move", [](ZCGraphic& g) { g.setBounds(pf::makeRect(5, 5, 20, 10)); },
            "Undo Bounds Change", "Redo Bounds Change"},
        {"move",
            [](ZCGraphic& g) {
                g.moveTo({40, 40});
            },
            "Undo Move", "Redo Move"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pf::Ref<ZCGraphic> g = graphic(pf::makeRect(0, 0, 10, 10));
        edit(*g, [&] { c.change(*g); });
        EXPECT_EQ(ledger->undoMenuTitle(), c.undo);
        // The ledger is shared by all rows, so from the second row on an undone step is waiting;
        // recording a new edit has to discard it for the title to be plain again.
        EXPECT_EQ(ledger->redoMenuTitle(), "Redo");
        ledger->undo(nullptr);
        EXPECT_EQ(ledger->redoMenuTitle(), c.redo);
        EXPECT_EQ(g->bounds(), pf::makeRect(0, 0, 10, 10));
    }

    pf::Ref<ZCGraphic> locked = graphic(pf::makeRect(0, 0, 10, 10));
    // Locked outside edit(), so the recorded step holds the unlock alone; inside it the two would
    // cancel out and leave nothing to name.
    locked->lock();
    edit(*locked, [&] { locked->unlock(); });
    EXPECT_EQ(ledger->undoMenuTitle(), "Undo Unlock");
}

TEST_F(UndoTest, AChangeThatChangesNothingIsLoggedAndNamedPlainly)
{
    pf::Ref<ZCGraphic> g = graphic(pf::makeRect(0, 0, 10, 10));
    pf::LogCapture log;
    // The same graphic serves as old and new state, so no difference can be named. Each call
    // returns the bare word and logs one line, which gives the two lines below in call order.
    EXPECT_EQ(g->undoChangeNameForChangeFrom(*g, *g), "Undo");
    EXPECT_EQ(g->redoChangeNameForChangeFrom(*g, *g), "Redo");
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_TRUE(log.lines()[0].starts_with("ZCGraphic line "));
    EXPECT_TRUE(log.lines()[0].ends_with(" Missing undo name for ZCGraphic."));
    EXPECT_TRUE(log.lines()[1].ends_with(" Missing redo name for ZCGraphic."));
}

TEST_F(UndoTest, RestoringTakesFlipsBeforeTheAngle)
{
    pf::Ref<ZCGraphic> snapshot = pf::make<ZCGraphic>();
    snapshot->setHorizontalFlip(true);
    snapshot->setRotationAngle(30);
    snapshot->setBounds(pf::makeRect(50, 50, 5, 5));
    pf::Ref<ZCGraphic> g = ZCGraphic::graphicWithCanvas(nullptr);
    // Starts at another angle, so the copy has to replace it. If setting a flip alters the angle,
    // copying the flip last would spoil the 30 expected below.
    g->setRotationAngle(10);
    g->copyValuesFrom(*snapshot);
    EXPECT_TRUE(g->isFlippedHorizontal());
    EXPECT_EQ(g->rotationAngle(), 30);
    EXPECT_EQ(g->bounds(), snapshot->bounds());

    pf::Ref<StandInView> view = StandInView::showing(*canvas);
    pf::Ref<ZCGraphic> shown = graphic(pf::makeRect(0, 0, 10, 10));
    // Clears what the setup may have left pending, so that the area checked below comes from the
    // copy.
    view->hasPending = false;
    // The old area is redrawn; the new one is the caller's to redraw, once the frame is final.
    shown->copyValuesFrom(*snapshot);
    // The old frame, 0 to 10 each way, grown by 4 on every side: -4 to 14, hence a size of 18.
    EXPECT_TRUE(pf::containsRect(view->pending, pf::makeRect(-4, -4, 18, 18)));
}

class DeletionTest : public UndoTest {
protected:
    DeletionTest()
    {
        for (auto& g : graphics) {
            g = graphic(pf::makeRect(0, 0, 10, 10));
            // Inserting at the current count appends, so graphics[i] sits at list index i, which
            // the tests rely on.
            canvas->insertGraphic(*g, canvas->graphicsList().count());
        }
    }

    void remove(ZCGraphic& g)
    {
        pf::Ref<CMExistenceChange> change = CMExistenceChange::existenceChangeToRemoveObject(g);
        // Nothing is called between opening and ending the scope: the change itself carries out
        // the removal.
        CMChangeScope scope(*change);
        scope.end();
    }

    pf::Ref<ZCGraphic> graphics[4];
};

TEST_F(DeletionTest, AnUndoneDeletionReturnsToItsPlace)
{
    ZCGraphic& third = *graphics[2];
    pf::Ref<StandInVertex> vertex = graphic<StandInVertex>(pf::ZeroRect);
    third.addConnection(*vertex);
    // The link is set on both sides by hand; the deletion must clear the vertex's pointer and undo
    // must restore it.
    vertex->attached = &third;
    remove(third);
    EXPECT_EQ(ledger->undoMenuTitle(), "Undo Delete");
    EXPECT_TRUE(third.isDeleted());
    EXPECT_EQ(vertex->attached, nullptr);
    EXPECT_FALSE(canvas->objectIdentifier().objectHasIdentifier(third));
    EXPECT_FALSE(canvas->graphicsList().containsObject(third));

    pf::Ref<ZCGraphic> newcomer = graphic(pf::makeRect(0, 0, 10, 10));
    // Alters the list between deletion and undo, so the return to index 2 rests on the recorded
    // place and not on an untouched list.
    canvas->addGraphic(*newcomer);
    ledger->undo(nullptr);
    EXPECT_EQ(canvas->graphicsList().indexOfObject(third), 2u);
    EXPECT_FALSE(third.isDeleted());
    EXPECT_EQ(vertex->attached, &third);
    EXPECT_EQ(canvas->objectIdentifier().objectForIdentifier(third.uniqueID()), &third);
    EXPECT_EQ(ledger->redoMenuTitle(), "Redo Delete");
}

TEST_F(DeletionTest, APlaceBeyondTheEndPutsTheGraphicLast)
{
    ZCGraphic& last = *graphics[3];
    remove(last);
    // These removals bypass the ledger, so undo still concerns the last graphic. Its recorded
    // place is 3, but the list now holds one graphic, so it goes to the end, at index 1.
    canvas->removeGraphic(*graphics[0]);
    canvas->removeGraphic(*graphics[1]);
    ledger->undo(nullptr);
    EXPECT_EQ(order(), (std::vector<ZCGraphic*>{graphics[2].get(), &last}));
}

TEST_F(DeletionTest, AGraphicAlreadyInTheListIsNotAddedAgain)
{
    ZCGraphic& first = *graphics[0];
    pf::Ref<CMExistenceChange> change = CMExistenceChange::existenceChangeToRemoveObject(first);
    // The graphic is still listed here, so adding it must leave the count at four.
    first.addInChange(*change);
    EXPECT_EQ(canvas->graphicsList().count(), 4u);
    first.removeInChange(*change);
    // The largest 32-bit unsigned value. Read as a signed number it would be -1, yet the graphic
    // must land at the back, not the front.
    change->setObject(pf::Number::withUnsignedInt(0xFFFFFFFFu), "graphicsListPosition");
    first.addInChange(*change);
    EXPECT_EQ(order().back(), &first);
    change->setObject(nullptr, "graphicsListPosition");
    // Taken off first because a listed graphic is not added again; with no recorded place it then
    // goes to the front.
    canvas->removeGraphic(first);
    first.addInChange(*change);
    EXPECT_EQ(order().front(), &first);
    EXPECT_EQ(canvas->graphicsList().count(), 4u);
}

TEST_F(DeletionTest, NewGraphicsAreNamedNewSymbols)
{
    pf::Ref<ZCGraphic> added = graphic(pf::makeRect(0, 0, 10, 10));
    pf::Ref<CMExistenceChange> change = CMExistenceChange::existenceChangeToAddObject(*added);
    CMChangeScope scope(*change);
    scope.end();
    EXPECT_EQ(ledger->undoMenuTitle(), "Undo New Symbol");
    // A new graphic goes ahead of the four from the fixture, and redo must put it there again.
    EXPECT_EQ(order().front(), added.get());
    ledger->undo(nullptr);
    EXPECT_FALSE(canvas->graphicsList().containsObject(*added));
    EXPECT_EQ(ledger->redoMenuTitle(), "Redo New Symbol");
    ledger->redo(nullptr);
    EXPECT_EQ(order().front(), added.get());
}

} // namespace
