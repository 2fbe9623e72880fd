/*
 * Tests an import manager that keeps an ordered list of importers and hands each paste or drag to
 * one of them. The importers used here append what they are asked to do to a shared string, so a
 * test reads the manager's choice off that string. The earlier drag tests send the destination
 * messages by hand, in the order entered, updated, prepare, perform, conclude. The last fixture
 * runs a whole drag between two views of one window instead, so that the types the view is
 * registered for decide whether the manager hears of it.
 */
#include "AppFixture.h"

#include <ZeltBase/ZGDataImportManager.h>
#include <ZeltBase/ZGDataImporter.h>
#include <gtest/gtest.h>
#include <pf/Array.h>
#include <pf/Assertion.h>
#include <pf/Class.h>
#include <pf/Dragging.h>
#include <pf/Event.h>
#include <pf/Exception.h>
#include <pf/Pasteboard.h>
#include <pf/View.h>
#include <pf/Window.h>
#include <testsupport/Hand.h>

namespace {

using Types = std::vector<std::string>;

// An importer that notes what it is asked to do in a shared log.
class Recorder : public ZGDataImporter {
public:
    // The log is kept by reference, so the string must outlive the importer. The fixtures own it,
    // and the importers are made inside the tests.
    Recorder(std::string name, Types paste, Types drag, std::string& log)
        : name(std::move(name))
        , pasteTypes(std::move(paste))
        , dragTypes(std::move(drag))
        , log(log)
    {
    }
    // Declares the classObject defined below, by which the manager is asked to find importers of a
    // class.
    PF_CLASS();

    Types pasteImportTypes() const override { return pasteTypes; }
    Types dragImportTypes() const override { return dragTypes; }
    // Overriding this overload alone would hide the inherited paste that takes no type. The using
    // line below brings it back, and tests call it to see which type gets chosen.
    void paste(pf::Object*, std::string_view type) override
    {
        log += name + " pastes " + std::string(type) + ". ";
    }
    using ZGDataImporter::paste;
    // Only the update is overridden, yet the tests expect draggingEntered to give the same answer,
    // so setting accepts governs both.
    pf::DragOperation draggingUpdated(pf::DraggingInfo&) override { return accepts; }
    void draggingExited(pf::DraggingInfo&) override { log += name + " exited. "; }
    // Leaves no trace in the log: "imports" is written by the conclude step, so a test that finds
    // it knows the drag was carried through to its end.
    bool performDragOperation(pf::DraggingInfo&) override { return true; }
    void concludeDragOperation(pf::DraggingInfo&) override { log += name + " imports. "; }

    std::string name;
    Types pasteTypes;
    Types dragTypes;
    std::string& log;
    // Refuses until a test says otherwise. Tests change it in mid-drag to move the drop from one
    // importer to another.
    pf::DragOperation accepts{pf::dragop::None};
};

// The static makes the definition run once, on the first call, and its argument sees to it that
// the superclass is defined first.
pf::Class& Recorder::classObject()
{
    static pf::Class& defined = pf::Class::define("DataImportTestRecorder", &ZGDataImporter::classObject());
    return defined;
}

// Behaves just like its base and differs only in its class object, which lets the lookup by class
// tell the two apart.
class Special : public Recorder {
public:
    using Recorder::Recorder;
    PF_CLASS();
};

pf::Class& Special::classObject()
{
    static pf::Class& defined = pf::Class::define("DataImportTestSpecial", &Recorder::classObject());
    return defined;
}

// A view that takes drops through its importers, as the canvas does.
class DropView final : public pf::View, public pf::DraggingDestination {
public:
    // This and the next five methods add nothing of their own, so what a test sees at the view is
    // the manager's answer.
    pf::DragOperation draggingEntered(pf::DraggingInfo& info) override
    {
        return importers->draggingEntered(info);
    }
    std::optional<pf::DragOperation> draggingUpdated(pf::DraggingInfo& info) override
    {
        return importers->draggingUpdated(info);
    }
    void draggingExited(pf::DraggingInfo& info) override { importers->draggingExited(info); }
    bool prepareForDragOperation(pf::DraggingInfo& info) override
    {
        return importers->prepareForDragOperation(info);
    }
    bool performDragOperation(pf::DraggingInfo& info) override
    {
        return importers->performDragOperation(info);
    }
    void concludeDragOperation(pf::DraggingInfo& info) override { importers->concludeDragOperation(info); }

    // Asks the platform rather than the manager, so it shows what was really registered for this
    // view.
    Types registered() const { return pf::registeredDraggedTypes(*this); }

    // Passes the view itself as the destination, so that inserting and removing importers changes
    // the types this view is registered for. The View base is already constructed when this
    // initialiser runs.
    pf::Ref<ZGDataImportManager> importers = ZGDataImportManager::dataImportManagerWithDragDestination(this);
};

// Each test starts and ends with an empty general pasteboard.
class DataImport : public testing::Test {
protected:
    // The general pasteboard is shared by the whole process: types left by one test would make
    // canPaste answer true in the next.
    DataImport() { offer({}); }
    ~DataImport() override { offer({}); }

    // Declares types with no owner and no data. That is enough here, because the importers note
    // only the name of the type.
    static void offer(const Types& types) { pf::Pasteboard::general().declareTypes(types, nullptr); }

    // All importers of a test share the fixture's log, so the entries stand in the order of the
    // calls, whoever got them. Without drag types an importer adds nothing to the view's
    // registration.
    template <class T = Recorder> pf::Ref<T> importer(std::string name, Types paste, Types drag = {})
    {
        return pf::make<T>(std::move(name), std::move(paste), std::move(drag), log);
    }

    std::string log;
    pf::Ref<pf::DraggingSession> session = pf::DraggingSession::make(*pf::Pasteboard::named(pf::DragPboard));
    // Must stay below session, which it refers to, because members are initialised in the order of
    // their declaration.
    pf::DraggingInfo& info = *session;
};

// With no types of its own the base importer cannot paste even when the board has something, and
// its paste must be harmless.
TEST_F(DataImport, TheBaseImporterTakesNothing)
{
    auto base = pf::make<ZGDataImporter>();
    offer({"text"});
    EXPECT_TRUE(base->pasteImportTypes().empty());
    EXPECT_FALSE(base->canPaste());
    base->paste(nullptr);
    EXPECT_EQ(base->draggingEntered(info), pf::dragop::None);
    // The base turns a drag away by answering None on entry, not by failing these later steps,
    // which succeed unless overridden.
    EXPECT_TRUE(base->prepareForDragOperation(info));
    EXPECT_TRUE(base->performDragOperation(info));
}

// An importer can paste a type only if it lists the type and the board offers it: "image" fails
// the first condition, and "rich" on a board with only "plain" fails the second.
TEST_F(DataImport, AnImporterPastesItsPreferredTypeOnTheBoard)
{
    auto recorder = importer("text", {"rich", "plain"});
    EXPECT_FALSE(recorder->canPaste());
    offer({"plain", "image", "rich"});
    EXPECT_TRUE(recorder->canPaste());
    EXPECT_TRUE(recorder->canPastePBType("plain"));
    EXPECT_FALSE(recorder->canPastePBType("image"));
    offer({"plain"});
    EXPECT_FALSE(recorder->canPastePBType("rich"));
    // The board names "plain" first, but the importer lists "rich" first, and its order decides.
    offer({"plain", "rich"});
    recorder->paste(nullptr);
    EXPECT_EQ(log, "text pastes rich. ");
}

TEST_F(DataImport, TheFirstImporterThatCanPasteTakesThePaste)
{
    auto view = pf::make<DropView>();
    ZGDataImportManager* manager = view->importers.get();
    EXPECT_FALSE(manager->canPaste());
    // With an empty list this must do nothing: the log checked further down holds only the later
    // paste.
    manager->paste(nullptr);
    auto general = importer("general", {"plain"}, {"files"});
    auto first = importer("first", {"rich", "plain"}, {"rich"});
    // Both go in at 0, so the second pushes the first to index 1 and the list runs first, general.
    manager->insertImporter(general, 0);
    manager->insertImporter(first, 0);
    // The lists are joined in importer order and repeats are kept, which is why "plain" appears
    // twice.
    EXPECT_EQ(manager->pasteImportTypes(), (Types{"rich", "plain", "plain"}));
    EXPECT_EQ(manager->dragImportTypes(), (Types{"rich", "files"}));

    // Both importers take "plain", so only their place in the list can decide between them.
    offer({"plain"});
    EXPECT_TRUE(manager->canPaste());
    manager->paste(nullptr);
    EXPECT_EQ(log, "first pastes plain. ");
    log.clear();
    EXPECT_FALSE(manager->canPastePBType("rich"));
    offer({"rich", "plain"});
    // A type given by the caller overrides the importer's own preference: "rich" is on the board
    // and stands first in its list, yet "plain" is pasted.
    manager->paste(nullptr, "plain");
    EXPECT_EQ(log, "first pastes plain. ");
}

TEST_F(DataImport, TheListKeepsTheViewRegisteredForItsDragTypes)
{
    auto view = pf::make<DropView>();
    ZGDataImportManager* manager = view->importers.get();
    auto a = importer("a", {}, {"A"});
    auto b = importer("b", {}, {"B1", "B2"});
    auto c = importer<Special>("c", {}, {"C"});
    // Inserting at 1 twice moves b up to index 2, so the list runs a, c, b.
    manager->insertImporter(a, 0);
    manager->insertImporter(b, 1);
    manager->insertImporter(c, 1);
    // After inserts alone the types stand in the order in which they were added, not in list
    // order: C comes last although c sits before b.
    EXPECT_EQ(view->registered(), (Types{"A", "B1", "B2", "C"}));
    EXPECT_EQ(manager->count(), 3u);
    EXPECT_EQ(&manager->importerAtIndex(1), c.get());
    EXPECT_EQ(manager->indexOfImporter(*b), 2u);
    // This importer was never inserted, so the search finds nothing.
    EXPECT_EQ(manager->indexOfImporter(*importer("d", {})), pf::NotFound);

    manager->removeImporterAtIndex(0);
    // After a removal the types follow the list, c then b. Merely dropping A would have left B1,
    // B2, C, so the registration is made anew.
    EXPECT_EQ(view->registered(), (Types{"C", "B1", "B2"}));
    // With two importers left, index 2 is already past the end for removing and reading. Inserting
    // may also use the index equal to the count, as b did above, so 3 is the first index it
    // refuses.
    EXPECT_THROW(manager->removeImporterAtIndex(2), pf::Exception);
    EXPECT_THROW(manager->insertImporter(importer("e", {}), 3), pf::Exception);
    EXPECT_THROW(manager->importerAtIndex(2), pf::Exception);
    // The refused calls left the list as it was.
    EXPECT_EQ(manager->count(), 2u);

    // Without a destination nothing is registered.
    auto alone = ZGDataImportManager::dataImportManagerWithDragDestination(nullptr);
    alone->insertImporter(a, 0);
    alone->removeImporterAtIndex(0);
}

// The list is s1, r, s2, r2, so each class occurs twice and the higher index must win: 2 for
// Special, 3 for Recorder.
TEST_F(DataImport, FindsTheLastImporterOfAClass)
{
    auto manager = ZGDataImportManager::dataImportManagerWithDragDestination(nullptr);
    manager->insertImporter(importer<Special>("s1", {}), 0);
    manager->insertImporter(importer("r", {}), 1);
    manager->insertImporter(importer<Special>("s2", {}), 2);
    manager->insertImporter(importer("r2", {}), 3);
    EXPECT_EQ(manager->indexOfImporterWithClass(Special::classObject()), 2u);
    EXPECT_EQ(manager->indexOfImporterWithClass(Recorder::classObject()), 3u);
    EXPECT_EQ(manager->indexOfImporterWithClass(pf::Array::classObject()), pf::NotFound);
}

TEST_F(DataImport, ADuplicateImporterIsRefused)
{
    auto view = pf::make<DropView>();
    ZGDataImportManager* manager = view->importers.get();
    auto a = importer("a", {}, {"A"});
    manager->insertImporter(a, 0);
    // The handler collects failures instead of raising, so the insert returns and its effect on
    // the list can be checked.
    std::vector<pf::AssertionFailure> failures;
    auto previous = pf::setAssertionHandler(
        [&](const pf::AssertionFailure& failure, bool) { failures.push_back(failure); });
    // Index 1 is a valid place in a list of one, which leaves the repeated importer as the only
    // ground for refusal.
    manager->insertImporter(a, 1);
    // Put back before the checks: a failing ASSERT leaves the test at once, and the handler refers
    // to a local vector.
    pf::setAssertionHandler(previous);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].file, "ZGDataImportManager");
    EXPECT_EQ(failures[0].description,
        "[ZGDataImportManager insertImporter:atIndex:] Ignoring attempt to add a duplicate importer to the "
        "importer "
        "list.");
    // Even with a handler that returns, neither the list nor the registration has changed.
    EXPECT_EQ(manager->count(), 1u);
    EXPECT_EQ(view->registered(), (Types{"A"}));
    // The default handler raises.
    EXPECT_THROW(manager->insertImporter(a, 0), pf::Exception);
}

TEST_F(DataImport, TheImporterThatAcceptsTheDragLastGetsTheDrop)
{
    // The messages come as the platform sends them, to the view, which forwards them.
    auto view = pf::make<DropView>();
    pf::DraggingDestination& destination = *view;
    auto first = importer("first", {});
    auto second = importer("second", {});
    view->importers->insertImporter(first, 0);
    view->importers->insertImporter(second, 1);

    // Nobody accepts, so the manager has no importer to send a drop to, and performing answers
    // false.
    EXPECT_EQ(destination.draggingEntered(info), pf::dragop::None);
    EXPECT_FALSE(destination.performDragOperation(info));
    first->accepts = pf::dragop::Copy;
    second->accepts = pf::dragop::Link;
    // Both would accept now, and the one earlier in the list wins: Copy rather than Link.
    EXPECT_EQ(destination.draggingEntered(info), pf::dragop::Copy);
    first->accepts = pf::dragop::None;
    // The first importer now refuses, so the search goes on and the drag passes to the second.
    EXPECT_EQ(destination.draggingUpdated(info), pf::dragop::Link);
    // When nobody accepts, the last to accept stays.
    second->accepts = pf::dragop::None;
    EXPECT_EQ(destination.draggingUpdated(info), pf::dragop::None);
    // The last answer was None, but the second importer is still the one remembered, so these
    // steps reach it and answer true.
    EXPECT_TRUE(destination.prepareForDragOperation(info));
    EXPECT_TRUE(destination.performDragOperation(info));
    destination.concludeDragOperation(info);
    // The log has no "first exited", so an importer is not told when the drag passes to another
    // one.
    EXPECT_EQ(log, "second imports. ");
    // Concluding ends the drag: the importer is forgotten and a further drop finds none.
    EXPECT_FALSE(destination.performDragOperation(info));

    log.clear();
    first->accepts = pf::dragop::Copy;
    destination.draggingEntered(info);
    // Leaving the view tells the remembered importer and then forgets it, so the prepare below
    // fails and the conclude logs nothing.
    destination.draggingExited(info);
    EXPECT_EQ(log, "first exited. ");
    EXPECT_FALSE(destination.prepareForDragOperation(info));
    destination.concludeDragOperation(info);
    EXPECT_EQ(log, "first exited. ");
}

// The inner block ends the test's own reference, so nothing in the test keeps the importer alive
// once it leaves the list. The later messages must not be sent to it.
TEST_F(DataImport, AnImporterRemovedDuringADragIsForgotten)
{
    auto manager = ZGDataImportManager::dataImportManagerWithDragDestination(nullptr);
    {
        auto only = importer("only", {});
        only->accepts = pf::dragop::Copy;
        manager->insertImporter(only, 0);
    }
    EXPECT_EQ(manager->draggingEntered(info), pf::dragop::Copy);
    manager->removeImporterAtIndex(0);
    EXPECT_FALSE(manager->performDragOperation(info));
    manager->concludeDragOperation(info);
    EXPECT_EQ(log, "");
}

// Where drags start: it allows copying.
class Palette final : public pf::View, public pf::DraggingSource {
public:
    Palette()
        : pf::View(pf::makeRect(0, 0, 100, 200))
    {
    }
    // Offers Copy whatever the argument, which matches the operation the importers of the drag
    // test accept.
    pf::DragOperation draggingSourceOperationMaskForLocal(bool) override { return pf::dragop::Copy; }
};

// A real drag, from a palette on the left half of a window to the importing view on its right half.
class DataImportDrag : public AppTest {
protected:
    // The members below are initialised before this body runs. The view is made without a frame,
    // so it gets the right half here, next to the palette.
    DataImportDrag()
    {
        window->contentView()->addSubview(*palette);
        window->contentView()->addSubview(*view);
        view->setFrame(pf::makeRect(100, 0, 100, 200));
        window->orderFront(nullptr);
        board->declareTypes({"Test Shapes"}, nullptr);
        board->setString("a circle", "Test Shapes");
    }
    // The board was made under a unique name for this test, so it is released here by hand.
    ~DataImportDrag() override { board->releaseGlobally(); }

    // Drags from the palette to (150, 50) and lets go there.
    pf::Ref<pf::DraggingSession> drag()
    {
        // The whole gesture is posted before the drag starts, since dragImage returns only when
        // the drag is over. It begins at x 20, inside the palette, and its other two points, x 120
        // and 150, lie in the view.
        pf::Ref<pf::Event> down
            = Hand(*window->contentView()).post(Gesture({{20, 30}, {120, 40}, {150, 50}}, {.interval = 0}));
        return pf::dragImage(*palette, nullptr, {10, 10}, {0, 0}, *down, *board, palette.get(), true);
    }

    std::string log;
    pf::Ref<pf::Window> window = pf::Window::make(pf::makeRect(0, 0, 200, 200));
    pf::Ref<Palette> palette = pf::make<Palette>();
    pf::Ref<DropView> view = pf::make<DropView>();
    pf::Ref<pf::Pasteboard> board = pf::Pasteboard::withUniqueName();
};

TEST_F(DataImportDrag, TheImportersDragTypesBringTheDropToTheView)
{
    auto shapes = pf::make<Recorder>("shapes", Types{}, Types{"Test Shapes"}, log);
    // It would take any drag that reached the view.
    auto other = pf::make<Recorder>("other", Types{}, Types{"Other"}, log);
    // Both accept, so the log shows that the importer at index 0 was chosen.
    shapes->accepts = other->accepts = pf::dragop::Copy;
    view->importers->insertImporter(shapes, 0);
    view->importers->insertImporter(other, 1);

    pf::Ref<pf::DraggingSession> session = drag();
    EXPECT_EQ(log, "shapes imports. ");
    EXPECT_EQ(session->operation(), pf::dragop::Copy);
    EXPECT_EQ(session->destination(), view.get());

    // Once the importer is gone the view no longer takes the type: nothing hears the drag.
    log.clear();
    // The other importer stays and would still accept, but the view is now registered for "Other"
    // alone and the board carries only "Test Shapes". The drag therefore finds no destination, and
    // no importer is asked.
    view->importers->removeImporterAtIndex(0);
    session = drag();
    EXPECT_EQ(log, "");
    EXPECT_EQ(session->destination(), nullptr);
}

} // namespace
