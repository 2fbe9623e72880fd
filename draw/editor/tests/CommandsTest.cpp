/*
 * Runs the editing commands as a user would, by selector, by direct call or by key, and checks
 * what they do to the canvas and the undo ledger. A typical test adds graphics, selects some, runs
 * a command and compares the canvas with a snapshot after undo and redo. The fixture's canvas,
 * view and ledger are shared by the steps of a test, so the order of selection and the number of
 * undos matter. Two small classes defined here stand in for graphics with text, so that attribute
 * commands can be counted.
 */
#include "EditorFixture.h"

#include <ZeltDraw/ZCGraphicEdit.h>
#include <ZeltDraw/ZCGrid.h>
#include <ZeltDraw/ZCGroup.h>
#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCVertex.h>
#include <editledger/CMObjectChangeProtocol.h>
#include <functional>
#include <pf/Class.h>
#include <pf/Dictionary.h>
#include <pf/Number.h>
#include <pf/PropertyList.h>

using CommandsTest = EditorTest;

namespace {

// A text that counts the attribute messages it gets.
class CountingText : public ZGObject, public CMObjectChangeProtocol {
public:
    PF_CLASS();
    void alignCenter(pf::Object*) { ++centred; }
    // The count is the only state this class adds, so copying it restores a text completely. The
    // cast is unchecked: the source must be a CountingText as well.
    void copyValuesFrom(const pf::Object& o) override
    {
        centred = static_cast<const CountingText&>(o).centred;
    }
    // An empty name: the text offers no title of its own for the change.
    std::string undoChangeNameForChangeFrom(const pf::Object&, const pf::Object&) const override
    {
        return {};
    }
    std::string redoChangeNameForChangeFrom(const pf::Object&, const pf::Object&) const override
    {
        return {};
    }
    int centred{0};
};

// The static is initialised once, at the first call, so the class is defined and its method added
// a single time however often it is asked for. The method is registered under the selector that
// the text test performs.
pf::Class& CountingText::classObject()
{
    static pf::Class& c = []() -> pf::Class& {
        pf::Class& c = pf::Class::define<CountingText>("CommandsTestText", ZGObject::classObject());
        c.addMethod("alignCenter:", &CountingText::alignCenter);
        return c;
    }();
    return c;
}

// A symbol with a text.
class TextSymbol : public ZCSymbolGraphic {
public:
    PF_CLASS();
    CountingText* textObject() { return text.get(); }
    // Made for each symbol, so the counts of two symbols never mix.
    pf::Ref<CountingText> text = pf::make<CountingText>();
};

// Asking for the superclass's class object as an argument makes sure that one exists before this
// class is defined on top of it.
pf::Class& TextSymbol::classObject()
{
    static pf::Class& c = []() -> pf::Class& {
        pf::Class& c
            = pf::Class::define<TextSymbol>("CommandsTestTextSymbol", ZCSymbolGraphic::classObject());
        // Makes the text reachable by name, as the result of the message "text"; the C++ member of
        // that name plays no part in the lookup.
        c.addMethod("text", &TextSymbol::textObject);
        return c;
    }();
    return c;
}

// A free line from (200, 100) to (300, 100) whose corners are in front of it, as a new line leaves them.
pf::Ref<ZCLineGraphic> lineBehindItsCorners(ZCCanvas& canvas)
{
    pf::Ref<ZCLineGraphic> line = ZCGraphic::graphicWithCanvas<ZCLineGraphic>(&canvas);
    canvas.addGraphic(*line);
    for (pf::Point p : {pf::Point{200, 100}, pf::Point{300, 100}}) {
        pf::Ref<ZCVertex> v = ZCGraphic::graphicWithCanvas<ZCVertex>(&canvas);
        v->setPoint(p);
        line->addCorner(*v);
        canvas.addGraphic(*v);
    }
    line->update();
    return line;
}

} // namespace

TEST_F(CommandsTest, EachCommandIsOneStepWithItsTitlesAndUndoesWhole)
{
    struct Case {
        const char* action;
        const char* undoTitle;
        std::function<std::string(ZCCanvas&)> state;
    };
    // Writes the canvas front to back as one word a graphic: its x, then L for locked, H and V for
    // flipped and G for a group. The four symbols below read "300 200 100 0 " before a command and
    // "200 0 " after the delete. The x values differ, so they serve as names.
    auto order = [](ZCCanvas& c) {
        std::string s;
        for (const pf::Ref<ZCGraphic>& g : c.graphicsList())
            s += std::to_string(static_cast<int>(g->bounds().origin.x)) + (g->isLocked() ? "L" : "")
                + (g->isFlippedHorizontal() ? "H" : "") + (g->isFlippedVertical() ? "V" : "")
                + (dynamic_cast<ZCGroup*>(g.get()) ? "G" : "") + " ";
        return s;
    };
    const Case cases[] = {
        {"delete:", "Undo Delete", order},
        {"group:", "Undo Group", order},
        {"bringToFront:", "Undo Bring to Front", order},
        {"sendToBack:", "Undo Send to Back", order},
        {"lock:", "Undo Lock", order},
        {"flipHorizontal:", "Undo Flip", order},
        {"flipVertical:", "Undo Flip", order},
    };
    // A fresh set of symbols for each command. The selection is b, then d, with an unselected
    // symbol between them and another behind, so a command that touches too much or too little
    // changes the text.
    for (const Case& c : cases) {
        canvas->graphicsList().removeAllObjects();
        symbol({{0, 0}, {20, 20}});
        ZCSymbolGraphic& b = symbol({{100, 0}, {20, 20}});
        symbol({{200, 0}, {20, 20}});
        ZCSymbolGraphic& d = symbol({{300, 0}, {20, 20}});
        view->clearSelection();
        view->addGraphicToSelection(b);
        view->addGraphicToSelection(d);
        std::string before = order(*canvas);
        view->perform(pf::Selector(c.action), view.get());
        std::string after = order(*canvas);
        // Makes sure the command did something; otherwise the undo check below would pass on an
        // untouched canvas.
        EXPECT_NE(after, before) << c.action;
        EXPECT_EQ(ledger->undoMenuTitle(), c.undoTitle) << c.action;
        // Both selected graphics have to come back with this one undo, which shows that the
        // command was recorded as a single step.
        ledger->undo(nullptr);
        EXPECT_EQ(order(*canvas), before) << c.action;
        ledger->redo(nullptr);
        EXPECT_EQ(order(*canvas), after) << c.action;
    }
}

TEST_F(CommandsTest, LayerOrderFollowsTheSelectionOrder)
{
    ZCSymbolGraphic& a = symbol({{0, 0}, {10, 10}});
    ZCSymbolGraphic& b = symbol({{20, 0}, {10, 10}});
    ZCSymbolGraphic& c = symbol({{40, 0}, {10, 10}});
    // Front to back: c b a. Bringing b and a forward reverses them; sending them back keeps them.
    view->addGraphicToSelection(a);
    view->addGraphicToSelection(b);
    // The graphic selected first ends up in front: c b a becomes a b c. Sending the same selection
    // back then gives c a b, with a still in front of b.
    view->bringToFront(nullptr);
    EXPECT_EQ(&canvas->graphicsList().objectAtIndex(0), &a);
    EXPECT_EQ(&canvas->graphicsList().objectAtIndex(1), &b);
    view->sendToBack(nullptr);
    EXPECT_EQ(&canvas->graphicsList().objectAtIndex(0), &c);
    EXPECT_EQ(&canvas->graphicsList().objectAtIndex(1), &a);
    EXPECT_EQ(&canvas->graphicsList().objectAtIndex(2), &b);
}

TEST_F(CommandsTest, AGroupTakesThePlaceOfItsRearmostMemberAndUngroupsSelected)
{
    // Each new symbol is put at the start of the vector, as the canvas puts it in front, so g[i]
    // is the graphic at index i of the canvas list. g[0] is the last one made.
    std::vector<ZCGraphic*> g;
    for (int i = 0; i < 8; ++i)
        g.insert(g.begin(), &symbol({{float(i) * 30, 0}, {20, 20}}));
    for (int i : {2, 5, 7})
        view->addGraphicToSelection(*g[i]);
    view->group(nullptr);
    ASSERT_EQ(canvas->graphicsList().count(), 6u);
    // Of the members 2, 5 and 7 the rearmost is 7. Two members in front of it leave the list, so
    // its place becomes 7 - 2 = 5, the last of the 8 - 3 + 1 = 6 graphics.
    auto* group = dynamic_cast<ZCGroup*>(&canvas->graphicsList().objectAtIndex(5));
    ASSERT_TRUE(group);
    EXPECT_EQ(selection(), std::vector<ZCGraphic*>{group});
    view->ungroup(nullptr);
    EXPECT_EQ(canvas->graphicsList().count(), 8u);
    EXPECT_EQ(selection().size(), 3u);
    EXPECT_EQ(ledger->undoMenuTitle(), "Undo Ungroup");
    // Undoes the ungroup alone: the count goes back to 6, not to the 8 there were before grouping.
    ledger->undo(nullptr);
    EXPECT_EQ(canvas->graphicsList().count(), 6u);
}

TEST_F(CommandsTest, AGroupGroupedAgainKeepsItsMembersWhileTheOuterGroupLasts)
{
    ZCSymbolGraphic& a = symbol({{0, 0}, {20, 20}});
    ZCSymbolGraphic& b = symbol({{40, 0}, {20, 20}});
    ZCSymbolGraphic& c = symbol({{100, 0}, {20, 20}});
    view->addGraphicToSelection(a);
    view->addGraphicToSelection(b);
    view->group(nullptr);
    // Grouping leaves the new group as the selection, so the first selected graphic is the group
    // just made. Adding c to that selection makes the second group hold the first one and c.
    ZCGraphic* inner = selection().at(0);
    view->addGraphicToSelection(c);
    view->group(nullptr);
    ZCGraphic* outer = selection().at(0);
    // Collects the owners from the innermost group outward, so a wrong link at either level
    // changes the result.
    auto chain = [](ZCGraphic& g) {
        std::vector<ZCGraphic*> owners;
        for (ZCGraphic* o = g.ownerGroup(); o; o = o->ownerGroup())
            owners.push_back(o);
        return owners;
    };
    const std::vector<ZCGraphic*> nested{inner, outer};
    EXPECT_EQ(chain(a), nested);
    // Takes back the outer group only; a must still belong to the inner one.
    ledger->undo(nullptr);
    EXPECT_EQ(chain(a), std::vector<ZCGraphic*>{inner});
    ledger->redo(nullptr);
    EXPECT_EQ(chain(b), nested);

    // Locking the outer group locks the members of the group inside it.
    view->addGraphicToSelection(*outer);
    view->lock(nullptr);
    // The lock is found through the owners: a counts as locked while its own flag stays off. That
    // keeps a member's own lock apart from that of its group.
    EXPECT_TRUE(a.isLocked());
    EXPECT_FALSE(a.isGraphicLocked());
    view->clearSelection();
    // The drag starts inside a and goes 50 down. The press still selects the outer group, but
    // nothing moves, because the group is locked.
    drag({{10, 10}, {10, 60}});
    EXPECT_EQ(selection(), std::vector<ZCGraphic*>{outer});
    EXPECT_EQ(a.bounds().origin, (pf::Point{0, 0}));

    // A copy read from the archive is linked the same way.
    pf::Ref<ZCGraphic> read
        = ZCGraphic::graphicWithCanvas<ZCGroup>(nullptr, false, *outer->archiveDictionary());
    // The inner group is the second entry of the outer list, after c. The static casts are
    // unchecked and depend on that order.
    ZCGraphic* readInner = static_cast<ZCGroup&>(*read).list().at(1).get();
    ZCGraphic& readMember = *static_cast<ZCGroup&>(*readInner).list().at(0);
    EXPECT_EQ(chain(readMember), (std::vector<ZCGraphic*>{readInner, read.get()}));
    EXPECT_TRUE(readMember.isLocked());
}

TEST_F(CommandsTest, DeletingAGraphicTakesItsLinesInTheSameStep)
{
    ZCSymbolGraphic& a = symbol({{0, 0}, {20, 20}});
    ZCSymbolGraphic& b = symbol({{100, 0}, {20, 20}});
    pf::Ref<ZCLineGraphic> line = lineBetween(a, b);
    // Counted with the line in place, so the undo has to bring back the line and whatever it put
    // on the canvas as well as the symbol.
    std::size_t all = canvas->graphicsList().count();
    view->addGraphicToSelection(a);
    view->deleteSelection(nullptr);
    // The local reference keeps the line alive after the delete, so the list can still be asked
    // about it.
    EXPECT_FALSE(canvas->graphicsList().containsObject(*line));
    ledger->undo(nullptr);
    EXPECT_EQ(canvas->graphicsList().count(), all);
    EXPECT_TRUE(canvas->graphicsList().containsObject(*line));
}

TEST_F(CommandsTest, AGroupedJunctionStaysInItsGroupWhenItsLastLineIsDeleted)
{
    ZCSymbolGraphic& a = symbol({{0, 0}, {20, 20}});
    ZCSymbolGraphic& b = symbol({{100, 100}, {20, 20}});
    // This vertex is put on the canvas by itself and given a point, not added to a line as a
    // corner; the line made below is attached to it like to a symbol.
    pf::Ref<ZCVertex> junction = ZCGraphic::graphicWithCanvas<ZCVertex>(canvas.get());
    junction->setPoint({100, 0});
    canvas->addGraphic(*junction);
    pf::Ref<ZCLineGraphic> line = lineBetween(a, *junction);
    view->addGraphicToSelection(b);
    view->addGraphicToSelection(*junction);
    view->group(nullptr);
    ZCGraphic* group = junction->ownerGroup();
    ASSERT_TRUE(group);
    std::vector<pf::Ref<ZCGraphic>> before = canvas->graphicsList().array();
    view->clearSelection();
    view->addGraphicToSelection(a);
    // Deleting a takes the line with it, which was the junction's only one. The junction must stay
    // even so, or the group would be left with b alone.
    view->deleteSelection(nullptr);
    EXPECT_EQ(junction->ownerGroup(), group);
    EXPECT_EQ(static_cast<ZCGroup*>(group)->list().size(), 2u);
    ledger->undo(nullptr);
    // The snapshot holds references, so the canvas must have the same objects back in the same
    // order, not new ones that look alike.
    EXPECT_EQ(canvas->graphicsList().array(), before);
    EXPECT_EQ(junction->ownerGroup(), group);
    // The line has to be attached to the junction again after the undo; being back on the canvas
    // is not enough.
    EXPECT_EQ(junction->connectionCount(), 1u);
}

TEST_F(CommandsTest, DeletingAGroupTakesTheLinesAttachedToItsMembers)
{
    // A line to a grouped junction, one to a grouped symbol, and one between two grouped symbols
    // (a line attached at both ends stays out of the group).
    ZCSymbolGraphic& a = symbol({{0, 0}, {20, 20}});
    ZCSymbolGraphic& b = symbol({{100, 100}, {20, 20}});
    ZCSymbolGraphic& c = symbol({{200, 100}, {20, 20}});
    pf::Ref<ZCVertex> junction = ZCGraphic::graphicWithCanvas<ZCVertex>(canvas.get());
    junction->setPoint({100, 0});
    canvas->addGraphic(*junction);
    pf::Ref<ZCLineGraphic> toJunction = lineBetween(a, *junction);
    pf::Ref<ZCLineGraphic> toSymbol = lineBetween(a, b);
    pf::Ref<ZCLineGraphic> between = lineBetween(b, c);
    // The list's type is spelled out because the pointers have different types, from which no
    // common element type can be deduced.
    for (ZCGraphic* g : std::initializer_list<ZCGraphic*>{&b, &c, junction.get(), between.get()})
        view->addGraphicToSelection(*g);
    view->group(nullptr);
    ZCGraphic* group = junction->ownerGroup();
    ASSERT_TRUE(group);
    std::string before = archive();
    view->clearSelection();
    view->addGraphicToSelection(*group);
    view->deleteSelection(nullptr);
    // What is left is a alone: no line points at what went.
    EXPECT_EQ(canvas->graphicsList().array(), std::vector<pf::Ref<ZCGraphic>>{pf::Ref<ZCGraphic>(&a)});
    EXPECT_EQ(a.connectionCount(), 0u);
    std::string deleted = archive();
    ledger->undo(nullptr);
    EXPECT_EQ(archive(), before);
    // Besides the archived text, the links are checked on the live objects. lineBetween attaches
    // the tail to its first graphic and the head to its second, hence the head for the first two
    // lines and the tail for the third.
    EXPECT_EQ(toJunction->headVertex()->graphic(), junction.get());
    EXPECT_EQ(junction->connectionCount(), 1u);
    EXPECT_EQ(toSymbol->headVertex()->graphic(), &b);
    EXPECT_EQ(between->tailVertex()->graphic(), &b);
    ledger->redo(nullptr);
    EXPECT_EQ(archive(), deleted);
}

TEST_F(CommandsTest, UndoingAChangeToALinesFreeEndPlacesItsAttachedEndAgain)
{
    ZCSymbolGraphic& a = symbol({{0, 0}, {20, 20}});
    pf::Ref<ZCLineGraphic> line = ZCGraphic::graphicWithCanvas<ZCLineGraphic>(canvas.get());
    // Both corners start at (100, 10). The first becomes the tail and is attached to a below, and
    // the update then places it on a; the second stays where it is as the free end.
    for (int i = 0; i < 2; ++i) {
        pf::Ref<ZCVertex> v = ZCGraphic::graphicWithCanvas<ZCVertex>(canvas.get());
        v->setPoint({100, 10});
        line->addCorner(*v);
        canvas->addGraphic(*v);
    }
    canvas->addGraphic(*line);
    line->tailVertex()->attachToGraphic(a);
    line->update();
    ZCVertex& attached = *line->tailVertex();
    ZCVertex& free = *line->headVertex();
    pf::Point before = attached.point();
    // The change covers the free end only, as a gesture cut short by a failure leaves it.
    ZCGraphicEdit edit(view.get(), {pf::Ref<ZCGraphic>(&free)}, "Undo Move", "Redo Move");
    // Only the free end is handed to the edit, but updating the line moves the attached end as
    // well. The middle of a is (10, 10), so the line first leaves it along x, towards (100, 10),
    // and then along y, towards (10, 100).
    edit.record(free, [&] {
        free.setPoint({10, 100});
        line->update();
    });
    edit.end();
    // Without this the last check could pass merely because the attached end had never moved.
    ASSERT_NE(attached.point(), before);
    // The attached end was not part of the record, so the undo has to work its place out again
    // from the restored free end.
    ledger->undo(nullptr);
    EXPECT_EQ(attached.point(), before);
}

TEST_F(CommandsTest, NothingToActOnRecordsNothing)
{
    ZCSymbolGraphic& a = symbol({{0, 0}, {20, 20}});
    a.lock();
    view->addGraphicToSelection(a);
    // The one selected graphic is locked and is no group, so none of these commands has anything
    // to work on, and an empty step must not reach the ledger.
    for (const char* action : {"delete:", "group:", "ungroup:", "lock:", "bringToFront:", "sendToBack:"})
        view->perform(pf::Selector(action), nullptr);
    EXPECT_FALSE(ledger->canUndo());
    view->unlock(nullptr);
    EXPECT_FALSE(a.isLocked());
    view->clearSelection();
    // The count is taken first so that beeps from earlier do not matter; with nothing selected,
    // saving a style beeps exactly once.
    int beeps = app().beepCount();
    view->saveStyle(nullptr);
    EXPECT_EQ(app().beepCount(), beeps + 1);
}

TEST_F(CommandsTest, TextCommandsReachTheTextsOfUnlockedGraphicsAndGroupMembers)
{
    // Defines the class before its first object is made, and with it the "text" method by which
    // the command can reach the symbols' texts.
    TextSymbol::classObject();
    auto textSymbol = [&](pf::Rect r) {
        pf::Ref<TextSymbol> t = pf::make<TextSymbol>();
        t->initWithCanvas(canvas.get());
        t->setBounds(r);
        canvas->addGraphic(*t);
        return t;
    };
    pf::Ref<TextSymbol> free = textSymbol({{0, 0}, {20, 20}});
    pf::Ref<TextSymbol> member = textSymbol({{50, 0}, {20, 20}});
    pf::Ref<TextSymbol> other = textSymbol({{100, 0}, {20, 20}});
    pf::Ref<TextSymbol> locked = textSymbol({{150, 0}, {20, 20}});
    locked->lock();
    view->addGraphicToSelection(*member);
    view->addGraphicToSelection(*other);
    // Grouping leaves the group selected in place of its two members, so they can be reached only
    // through it. The free and the locked symbol are then added beside it.
    view->group(nullptr);
    view->addGraphicToSelection(*free);
    view->addGraphicToSelection(*locked);
    view->perform(pf::Selector("alignCenter:"), nullptr);
    // Exactly 1 also rules out that a member is reached twice.
    for (TextSymbol* t : {free.get(), member.get(), other.get()})
        EXPECT_EQ(t->text->centred, 1);
    EXPECT_EQ(locked->text->centred, 0);
    ledger->undo(nullptr);
    EXPECT_EQ(free->text->centred, 0);
}

// The switches are compared with their earlier values, so the test does not depend on the
// defaults. Snapping is also undone, which shows that it is recorded as a step.
TEST_F(CommandsTest, GridSwitchesAreThisViewsOwn)
{
    bool snapping = view->grid().isGridEnabled();
    view->toggleSnapToGrid(nullptr);
    EXPECT_NE(view->grid().isGridEnabled(), snapping);
    ledger->undo(nullptr);
    EXPECT_EQ(view->grid().isGridEnabled(), snapping);
    bool shown = view->canvasViewData().isGridVisible();
    view->toggleShowGrid(nullptr);
    EXPECT_NE(view->canvasViewData().isGridVisible(), shown);
    bool breaks = view->canvasViewData().pageBreaks();
    view->setPageBreaksVisible(nullptr);
    EXPECT_NE(view->canvasViewData().pageBreaks(), breaks);
}

// Keys.

TEST_F(CommandsTest, DigitsChooseTheToolsAndDeleteKeysDelete)
{
    struct Case {
        const char* key;
        int mode;
    };
    // Key "1" comes last, straight after the zoom tool, so its check cannot pass just because the
    // arrow was chosen from the start. It also leaves the arrow tool on for the delete keys below.
    for (Case c : {Case{"2", ZCMode::Text}, Case{"3", ZCMode::Connect}, Case{"4", ZCMode::Create},
             Case{"5", ZCMode::Zoom}, Case{"1", ZCMode::Arrow}}) {
        view->keyDown(*key(c.key, window->windowNumber(), now()));
        EXPECT_EQ(view->canvasMode(), c.mode) << c.key;
    }
    // Two characters count as a delete key, backspace and DEL, and each gets a symbol of its own
    // to remove.
    for (const char* del : {"\b", "\x7f"}) {
        ZCSymbolGraphic& a = symbol({{0, 0}, {20, 20}});
        view->addGraphicToSelection(a);
        view->keyDown(*key(del, window->windowNumber(), now()));
        EXPECT_FALSE(canvas->graphicsList().containsObject(a));
    }
}

TEST_F(CommandsTest, QueuedArrowKeysMoveByTheGridInOneStep)
{
    const std::string right = "\xef\x9c\x83"; // U+F703
    const std::string down = "\xef\x9c\x81"; // U+F701
    // The origin is a multiple of the step of 9, so the distances measured below are whole steps
    // and hold no snapping.
    ZCSymbolGraphic& a = symbol({{18, 18}, {18, 18}});
    view->addGraphicToSelection(a);
    int number = window->windowNumber();
    app().postEvent(*key(right, number, now()));
    app().postEvent(*key(right, number, now()));
    app().postEvent(*key("x", number, now()));
    // Handling this one key also takes the two arrows waiting in the queue and stops at the "x".
    // The symbol goes two steps right and one down, from (18, 18) to (36, 27), and one undo takes
    // all of it back.
    view->keyDown(*key(down, number, now()));
    EXPECT_EQ(a.bounds().origin.x, 18 + 2 * 9);
    EXPECT_EQ(a.bounds().origin.y, 18 + 9);
    EXPECT_EQ(ledger->undoMenuTitle(), "Undo Move");
    ledger->undo(nullptr);
    EXPECT_EQ(a.bounds().origin.x, 18);
    // The other key waits for its own turn.
    pf::Ref<pf::Event> left = app().nextEvent(pf::KeyDownMask, now(), pf::RunLoopMode::Default, true);
    // Looked for with the present time as the limit, so the call does not wait: the "x" must
    // already be in the queue.
    ASSERT_TRUE(left);
    EXPECT_EQ(left->characters(), "x");

    view->grid().setGridEnabled(false);
    // With the grid off an arrow key moves by 1 instead of 9, so x goes from 18 to 19.
    view->keyDown(*key(right, number, now()));
    EXPECT_EQ(a.bounds().origin.x, 19);
}

TEST_F(CommandsTest, ALinesCornerStaysWithItsLineWhenGroupedWithOthers)
{
    ZCSymbolGraphic& a = symbol({{0, 0}, {20, 20}});
    ZCSymbolGraphic& b = symbol({{100, 0}, {20, 20}});
    pf::Ref<ZCLineGraphic> line = ZCGraphic::graphicWithCanvas<ZCLineGraphic>(canvas.get());
    for (pf::Point p : {pf::Point{200, 100}, pf::Point{300, 100}}) {
        pf::Ref<ZCVertex> v = ZCGraphic::graphicWithCanvas<ZCVertex>(canvas.get());
        v->setPoint(p);
        line->addCorner(*v);
        canvas->addGraphic(*v);
    }
    canvas->addGraphic(*line);
    // The corner is selected without its line. Were it taken into the group, the line would lose
    // one of its two ends, so the group must leave it out.
    ZCVertex& corner = *line->headVertex();
    for (ZCGraphic* g :
        {static_cast<ZCGraphic*>(&a), static_cast<ZCGraphic*>(&b), static_cast<ZCGraphic*>(&corner)})
        view->addGraphicToSelection(*g);
    view->group(nullptr);
    EXPECT_EQ(line->cornerCount(), 2u);
    EXPECT_EQ(corner.ownerGroup(), nullptr);
    view->ungroup(nullptr);
    // The first undo takes back the ungroup and the second the group; the line must have the very
    // same corner after both.
    ledger->undo(nullptr);
    ledger->undo(nullptr);
    EXPECT_EQ(line->cornerCount(), 2u);
    EXPECT_EQ(line->headVertex(), &corner);
}

TEST_F(CommandsTest, AGroupedLineKeepsItsCornersThroughUndoAndRedo)
{
    ZCSymbolGraphic& a = symbol({{0, 0}, {20, 20}});
    pf::Ref<ZCLineGraphic> line = lineBehindItsCorners(*canvas);
    std::vector<ZCVertex*> corners{line->tailVertex(), line->headVertex()};
    // Checks the link from both sides: the line's corners by index, and the line each corner
    // names. The ASSERT leaves only this lambda, so the test goes on after it fails.
    auto keepsCorners = [&] {
        ASSERT_EQ(line->cornerCount(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(&line->cornerAtIndex(i), corners[i]);
            EXPECT_EQ(corners[i]->line(), line.get());
        }
    };
    std::vector<pf::Ref<ZCGraphic>> before = canvas->graphicsList().array();
    view->addGraphicToSelection(a);
    view->addGraphicToSelection(*line);
    view->group(nullptr);
    ASSERT_TRUE(line->ownerGroup());
    // Only the line was selected, yet its corners have to go into the group with it.
    EXPECT_EQ(corners[0]->ownerGroup(), line->ownerGroup());
    keepsCorners();
    ledger->undo(nullptr);
    EXPECT_EQ(canvas->graphicsList().array(), before);
    keepsCorners();
    ledger->redo(nullptr);
    keepsCorners();
}

TEST_F(CommandsTest, UndoingAnUngroupGivesALineBackItsCorners)
{
    for (bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "locked line" : "line");
        canvas->graphicsList().removeAllObjects();
        // The second run starts with an empty ledger, so its undo and redo cannot reach steps of
        // the first.
        ledger->reset(nullptr);
        ZCSymbolGraphic& a = symbol({{0, 0}, {20, 20}});
        // Its corners in front of it, as a new line leaves them.
        pf::Ref<ZCLineGraphic> line = lineBehindItsCorners(*canvas);
        // Locked before grouping, so the corners have to be given back to a line that could not be
        // edited by hand.
        if (locked)
            line->lock();
        view->addGraphicToSelection(a);
        view->addGraphicToSelection(*line);
        view->group(nullptr);
        ASSERT_TRUE(line->ownerGroup());
        // The texts of the grouped and the ungrouped canvas are kept, so the undo and the redo are
        // each compared with the exact state they must lead to.
        std::string grouped = pf::propertyListText(*canvas->archiveDictionary());
        view->ungroup(nullptr);
        std::string ungrouped = pf::propertyListText(*canvas->archiveDictionary());
        ledger->undo(nullptr);
        EXPECT_EQ(line->cornerCount(), 2u);
        EXPECT_EQ(pf::propertyListText(*canvas->archiveDictionary()), grouped);
        ledger->redo(nullptr);
        EXPECT_EQ(pf::propertyListText(*canvas->archiveDictionary()), ungrouped);
    }
}

TEST_F(CommandsTest, AGroupedLinesEndAttachedOutsideStaysOnItsGraphicWhenTheGroupIsAligned)
{
    ZCSymbolGraphic& a = symbol({{0, 0}, {20, 20}});
    // Neither 103 nor 104 is a multiple of 9, so aligning has to move the group; the ASSERT
    // further down makes sure that it did.
    ZCSymbolGraphic& b = symbol({{103, 104}, {20, 20}});
    pf::Ref<ZCLineGraphic> line = lineBehindItsCorners(*canvas);
    view->addGraphicToSelection(b);
    view->addGraphicToSelection(*line);
    view->group(nullptr);
    // Attached after grouping, as a line drawn to the grouped line's free end leaves it.
    ZCVertex& end = *line->tailVertex();
    end.attachToGraphic(a);
    // Taken after the end is attached, because that direct call is not a step in the ledger and
    // the undo will not take it back.
    std::string before = pf::propertyListText(*canvas->archiveDictionary());
    pf::Point was = b.bounds().origin;
    view->alignToGrid(nullptr);
    ASSERT_NE(b.bounds().origin, was);
    // The end belongs to the group, but a does not and stays where it is. So the end must be where
    // a places its connection, not where the group's move would have carried it.
    EXPECT_EQ(end.point(), a.pointForConnection(end));
    ledger->undo(nullptr);
    EXPECT_EQ(pf::propertyListText(*canvas->archiveDictionary()), before);
}

TEST_F(CommandsTest, LinesStayAttachedToGroupedGraphicsThroughUndoAndRedo)
{
    ZCSymbolGraphic& a = symbol({{0, 0}, {20, 20}});
    ZCSymbolGraphic& b = symbol({{100, 0}, {20, 20}});
    ZCSymbolGraphic& c = symbol({{100, 200}, {20, 20}});
    // The line runs from a, which will be grouped, to c, which will not, so grouping must leave
    // the tail on a itself and not hand it to the group.
    pf::Ref<ZCLineGraphic> line = lineBetween(a, c);
    ZCVertex& tail = *line->tailVertex();
    view->addGraphicToSelection(a);
    view->addGraphicToSelection(b);
    view->group(nullptr);
    EXPECT_EQ(tail.graphic(), &a);
    view->ungroup(nullptr);
    EXPECT_EQ(tail.graphic(), &a);
    // Steps back over the ungroup and the group, then forward over both, and looks at the tail
    // after each step. The undo title in the message tells which step failed.
    for (auto step : {&CMEditLedger::undo, &CMEditLedger::undo, &CMEditLedger::redo, &CMEditLedger::redo}) {
        ((*ledger).*step)(nullptr);
        EXPECT_EQ(tail.graphic(), &a) << ledger->undoMenuTitle();
    }
}

TEST_F(CommandsTest, UndoingAGroupsResizePutsItsMembersBackExactly)
{
    // Fractional sizes are chosen on purpose: scaling the members back by the inverse factor could
    // leave rounding errors, while the checks below ask for exactly equal bounds.
    ZCSymbolGraphic& a = symbol({{10.3f, 10.7f}, {20.1f, 20.9f}});
    ZCSymbolGraphic& b = symbol({{100.45f, 3.2f}, {33.3f, 17.7f}});
    view->addGraphicToSelection(a);
    view->addGraphicToSelection(b);
    view->group(nullptr);
    const pf::Rect before[] = {a.bounds(), b.bounds()};
    ZCGraphic& group = *selection().at(0);
    pf::Rect g = group.bounds();
    // Drags the group's corner opposite its origin 37 to the left and 23 down, so the two axes
    // scale by different factors.
    drag({{g.origin.x + g.size.width, g.origin.y + g.size.height},
        {g.origin.x + g.size.width - 37, g.origin.y + g.size.height + 23}});
    ASSERT_FALSE(pf::equalRects(a.bounds(), before[0]));
    ledger->undo(nullptr);
    EXPECT_EQ(a.bounds(), before[0]);
    EXPECT_EQ(b.bounds(), before[1]);
}
