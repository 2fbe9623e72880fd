/*
 * Drives one document controller through the life of its documents: registering classes by
 * extension, opening, converting foreign files, saving, relaunching, reviewing on quit and
 * closing. The tests share a controller, a scratch directory and a queue of alert answers. A
 * typical test queues its answers or names the save panel's target, sends the command, then reads
 * the alerts shown, the document list and the disk. Launching and terminating are brought about by
 * posting the controller's notifications.
 */
#include "FolioFixture.h"

#include <ZeltFolio/ZDExtras.h>
#include <editledger/CMChange.h>
#include <editledger/CMLedgerLocator.h>
#include <pf/Array.h>
#include <pf/Exception.h>
#include <pf/Log.h>
#include <pf/Pasteboard.h>
#include <pf/Path.h>
#include <pf/View.h>
#include <pf/Window.h>
#include <pf/WindowServer.h>
#include <pf/Workspace.h>

namespace {

using Controller = FolioTest;

// Runs the action and joins a pf::Exception's name and reason as "name: reason", so one comparison
// checks both. An action that throws nothing gives an empty string; an exception of another type
// is not caught here and reaches the test.
std::string exceptionText(const std::function<void()>& action)
{
    try {
        action();
    } catch (const pf::Exception& exception) {
        return exception.name() + ": " + exception.reason();
    }
    return {};
}

TEST_F(Controller, RegistersDocumentClassesByExtension)
{
    EXPECT_EQ(controller->extensionsMap().at("note"), &NoteDocument::classObject());
    EXPECT_EQ(controller->extensionsMap().at("nte"), &NoteDocument::classObject());
    // The second extension is taken: the first one stays registered.
    EXPECT_EQ(exceptionText([&] { controller->registerDocumentClass(SheetDocument::classObject()); }),
        "ZDDuplicateExtension: Attempt to register a file extension a second time.");
    EXPECT_EQ(controller->extensionsMap().at("sheet"), &SheetDocument::classObject());
    EXPECT_EQ(exceptionText([&] { controller->registerDocumentClass(pf::String::classObject()); }),
        "ZDNonconformingDocumentClass: Attempt to register document class that doesn't implement "
        "ZDDocumentProtocol");
    EXPECT_EQ(exceptionText([&] { controller->setNewDocumentClass(ZDArchivist::classObject()); }),
        "ZDNonconformingDocumentClass: Attempt to register document class that doesn't implement "
        "ZDDocumentProtocol");
    // The sheet extension is still here although that registration threw: what was registered
    // before the duplicate is not given back. Unregistering the class then removes sheet and
    // leaves note and nte with NoteDocument.
    EXPECT_EQ(controller->readableExtensions(), (std::set<std::string>{"note", "nte", "sheet"}));
    controller->unregisterDocumentClass(SheetDocument::classObject());
    EXPECT_EQ(controller->readableExtensions(), (std::set<std::string>{"note", "nte"}));
}

TEST_F(Controller, OpeningAnOpenDocumentAgainBringsItForward)
{
    savedNote(scratch / "a.note", "x");
    pf::Ref<ZDDocument> first = controller->openFile(scratch / "a.note", false, false, true);
    // The link names the same document by a different path. Comparing the path strings alone would
    // miss the match and open a second document on the same directory.
    pf::FileManager::createSymbolicLink(scratch / "link.note", scratch / "a.note");
    pf::Ref<ZDDocument> again = controller->openFile(scratch / "link.note", false, false, true);
    EXPECT_EQ(again, first);
    EXPECT_EQ(controller->documents().size(), 1u);
    EXPECT_EQ(pf::dynamicCast<NoteDocument>(first)->timesOrderedFront, 2);
    EXPECT_EQ(controller->findOpenDocumentForPath(scratch / "a.note"), first.get());

    EXPECT_EQ(exceptionText([&] { controller->openFile(scratch / "missing.note", false, false, true); }),
        pf::format("NSGenericException: Failed to create doc from %s", scratch / "missing.note"));
    EXPECT_EQ(controller->documents().size(), 1u);
}

TEST_F(Controller, ForeignFilesAreFilteredIntoUntitledEditedDocuments)
{
    savedNote(scratch / "form.note", "converted");
    std::string converted = scratch / "converted.note";
    // The filter plays a converter: it writes a new note and answers its path. The controller
    // takes over that result and deletes it after reading, which the check on the converted path
    // relies on.
    pf::Pasteboard::registerFileFilter({"txt", "note", [&](const std::string&) -> std::optional<std::string> {
                                            pf::FileManager::copyItem(scratch / "form.note", converted);
                                            return converted;
                                        }});
    pf::FileManager::createFile(scratch / "plain.txt", "words");
    EXPECT_TRUE(controller->readableExtensions().contains("txt"));
    pf::Ref<ZDDocument> document = controller->openFile(scratch / "plain.txt", false, false, false);
    // Filters are registered on the class and would last beyond this test. They go before the
    // final check, which needs txt to have no way to a document again.
    pf::Pasteboard::removeFileFilters();
    EXPECT_TRUE(document->isNew());
    EXPECT_TRUE(document->isDirty());
    EXPECT_EQ(pf::dynamicCast<NoteDocument>(document)->text, "converted");
    EXPECT_FALSE(pf::FileManager::fileExists(converted));
    EXPECT_EQ(exceptionText([&] { controller->openFile(scratch / "plain.txt", false, false, false); }),
        "NSGenericException: Cannot open documents of type \"txt.\"");
}

TEST_F(Controller, AFilterThatAnswersTheOriginalNeverLosesIt)
{
    savedNote(scratch / "kept.note", "mine");
    pf::FileManager::createFile(scratch / "words.old", "words");
    for (const std::string& original : {scratch / "kept.note", scratch / "words.old"}) {
        SCOPED_TRACE(original);
        // For kept.note the opened path is a link, kept.nte2, and the filter answers the link's
        // target, so the two paths differ as text but mean one directory. For words.old the filter
        // answers the very path it was given.
        std::string from = pf::pathExtension(original) == "note" ? "nte2" : "old";
        std::string foreign = original;
        if (from == "nte2") {
            foreign = scratch / "kept.nte2";
            pf::FileManager::createSymbolicLink(foreign, original);
        }
        pf::Pasteboard::registerFileFilter(
            {from, "note", [&](const std::string&) -> std::optional<std::string> { return original; }});
        try {
            controller->openFile(foreign, false, false, false);
        } catch (const pf::Exception&) {
        }
        pf::Pasteboard::removeFileFilters();
        EXPECT_TRUE(pf::FileManager::fileExists(original));
    }
}

TEST_F(Controller, CommandsShowTheirFailures)
{
    controller->open(nullptr);
    // The script stays in force for both commands that follow, which is why the template alert
    // names missing.note as well.
    pf::OpenPanel::shared().setScript([&](pf::OpenPanel& panel) {
        panel.chooseFilenames({scratch / "missing.note"});
        return pf::SavePanel::OKButton;
    });
    controller->open(nullptr);
    controller->newFromTemplate(nullptr);
    ZDController::setCreateUsingTemplate(true);
    ZDController::setTemplatePath(scratch / "missing.note");
    pf::LogCapture log;
    controller->newDocument(nullptr);
    // Still two after newDocument: its failed template is reported in the log, and the command
    // goes on to make a document. The size is asserted because the entries are indexed next.
    ASSERT_EQ(pf::shownAlerts().size(), 2u);
    EXPECT_EQ(pf::shownAlerts()[0].title, "Open Failed");
    EXPECT_EQ(pf::shownAlerts()[0].message,
        pf::format("Failed to open \"missing.note\" because:\nFailed to create doc from %s",
            scratch / "missing.note"));
    EXPECT_EQ(pf::shownAlerts()[1].title, "New From Template Failed");
    EXPECT_EQ(pf::shownAlerts()[1].message,
        pf::format("Failed to create a new document because:\nFailed to create doc from %s",
            scratch / "missing.note"));
    // A new document falls back from a missing template to one from scratch.
    EXPECT_EQ(log.lines().front(), "New from preferred template failed because:");
    EXPECT_EQ(log.lines().back(), "Making a new document from scratch.");
    ASSERT_EQ(controller->documents().size(), 1u);
    EXPECT_TRUE(controller->documents()[0]->isNew());
}

TEST_F(Controller, RemembersOpenDocumentsAcrossARelaunch)
{
    pf::LogCapture quiet;
    savedNote(scratch / "a.note", "a");
    savedNote(scratch / "b.note", "b");
    controller->openFile(scratch / "a.note", false, false, false);
    controller->openFile(scratch / "b.note", false, false, false);
    // The untitled document has no path to come back to, so three open documents leave two
    // remembered paths.
    controller->createNewDocumentAndOrderFront(false);
    EXPECT_TRUE(controller->shouldTerminate());
    EXPECT_TRUE(pf::shownAlerts().empty());
    EXPECT_EQ(pf::UserDefaults::standard().stringArrayForKey("RememberedDocs"),
        (std::vector<std::string>{scratch / "a.note", scratch / "b.note"}));
    // The list was written when shouldTerminate answered, before this notification closes the
    // documents; written afterwards it would be empty.
    pf::NotificationCenter::defaultCenter().postNotificationName(
        ZGControllerWillTerminateNotification, controller.get());
    EXPECT_TRUE(controller->documents().empty());

    // The next launch: a new controller reads the list.
    pf::Application::shared().setDelegate(nullptr);
    controller = ZDController::make();
    pf::Application::shared().setDelegate(controller.get());
    controller->registerDocumentClass(NoteDocument::classObject());
    controller->setNewDocumentClass(NoteDocument::classObject());
    ZDController::setRememberOpenDocuments(true);
    pf::FileManager::removeItem(scratch / "b.note");
    pf::NotificationCenter::defaultCenter().postNotificationName(
        ZGControllerDidFinishLaunchingNotification, controller.get());
    // The vanished b.note is passed over without stopping a.note, and since one document did open,
    // no untitled one is added.
    ASSERT_EQ(controller->documents().size(), 1u);
    EXPECT_EQ(controller->documents()[0]->path(), scratch / "a.note");
}

TEST_F(Controller, SaveAllSavesTheEditedDocuments)
{
    savedNote(scratch / "a.note", "a");
    savedNote(scratch / "b.note", "b");
    for (const char* name : {"a.note", "b.note"})
        controller->openFile(scratch / name, false, false, false)->becomeDirty();
    // Documents are listed in the order they were opened, so index 1 is b.note. Its changed text,
    // read back from disk at the end, shows that the file was written and not just marked
    // unedited.
    pf::dynamicCast<NoteDocument>(controller->documents()[1])->text = "changed";
    controller->saveAll(nullptr);
    for (const pf::Ref<ZDDocument>& document : controller->documents())
        EXPECT_FALSE(document->isDirty());
    EXPECT_EQ(ZDDocument::documentWithContentsOfFile<NoteDocument>(scratch / "b.note")->text, "changed");
}

TEST_F(Controller, LaunchingMakesANewDocumentUnlessItOpensFiles)
{
    // One launch per row. Remembering with nothing to reopen still yields one new document, as
    // does not remembering. An NSOpen or NXServiceLaunch argument means the launch brings its own
    // work, so none is made.
    struct Case {
        bool remember;
        const char* launchArgument;
        std::size_t made;
    } cases[]
        = {{true, nullptr, 1}, {false, nullptr, 1}, {false, "NSOpen", 0}, {false, "NXServiceLaunch", 0}};
    for (const Case& c : cases) {
        ZDController::setRememberOpenDocuments(c.remember);
        pf::UserDefaults::standard().setObject(c.launchArgument ? pf::String::make("x") : nullptr,
            c.launchArgument ? c.launchArgument : "NSOpen");
        pf::NotificationCenter::defaultCenter().postNotificationName(
            ZGControllerDidFinishLaunchingNotification, controller.get());
        EXPECT_EQ(controller->documents().size(), c.made) << c.remember << c.launchArgument;
        for (const pf::Ref<ZDDocument>& document : controller->documents())
            controller->forceDocumentClose(*document);
        pf::UserDefaults::standard().removeObjectForKey(c.launchArgument ? c.launchArgument : "NSOpen");
    }
}

TEST_F(Controller, QuittingReviewsUnsavedDocuments)
{
    pf::Ref<ZDDocument> first = controller->createNewDocumentAndOrderFront(false);
    savedNote(scratch / "b.note", "b");
    pf::Ref<ZDDocument> second = controller->openFile(scratch / "b.note", false, false, false);
    first->becomeDirty();
    second->becomeDirty();

    struct Case {
        // One answer for each alert, in the order the alerts appear; titles lists the same alerts.
        // In the third row the answers mean review, don't save the first document, cancel at the
        // second.
        std::deque<int> answers;
        bool quits;
        std::vector<std::string> titles;
    } cases[] = {
        {{pf::AlertOtherReturn}, false, {"Quit"}},
        {{pf::AlertAlternateReturn}, true, {"Quit"}},
        {{pf::AlertDefaultReturn, pf::AlertAlternateReturn, pf::AlertOtherReturn}, false,
            {"Quit", "Review Unsaved", "Review Unsaved"}},
        // A save that fails with its own alert does not stop the review, but the quit stops after
        // it, with the document still open and edited.
        {{pf::AlertDefaultReturn, pf::AlertDefaultReturn, pf::AlertErrorReturn, pf::AlertAlternateReturn},
            false, {"Quit", "Review Unsaved", "Save Failed", "Review Unsaved"}},
    };
    // Saving the untitled document fails: the panel names a folder that does not exist.
    saveAsTo(scratch / "missing/a.note");
    // shouldTerminate gives an answer and closes nothing, so the same two edited documents serve
    // all four rows, even after the row that answers true.
    for (const Case& c : cases) {
        pf::clearShownAlerts();
        alertAnswers = c.answers;
        EXPECT_EQ(controller->shouldTerminate(), c.quits);
        EXPECT_EQ(alertTitles(), c.titles);
    }
    // Alerts were cleared at the start of each row, so these four belong to the last one: quit,
    // review of the untitled document, failed save, review of b.note.
    const pf::AlertShown& quit = pf::shownAlerts()[0];
    EXPECT_EQ(quit.message, "There are unsaved documents. Review them?");
    EXPECT_EQ(quit.defaultButton, "Review Unsaved");
    EXPECT_EQ(quit.alternateButton, "Quit Anyway");
    EXPECT_EQ(quit.otherButton, "Cancel");
    EXPECT_EQ(pf::shownAlerts()[1].message, first->documentName() + " has changes. Save them?");
    EXPECT_EQ(pf::shownAlerts()[3].message, scratch / "b.note has changes. Save them?");
    EXPECT_TRUE(first->isDirty());
    EXPECT_EQ(controller->documents().size(), 2u);
}

// "Save" in the review, then Cancel in the save panel of an untitled document: the person chose to
// keep the document, so the quit stops there rather than throw the drawing away.
TEST_F(Controller, CancellingTheSavePanelDuringTheReviewStopsTheQuit)
{
    pf::Ref<ZDDocument> untitled = controller->createNewDocumentAndOrderFront(false);
    savedNote(scratch / "b.note", "b");
    pf::Ref<ZDDocument> saved = controller->openFile(scratch / "b.note", false, false, false);
    untitled->becomeDirty();
    saved->becomeDirty();
    saveAsTo("");
    pf::clearShownAlerts();
    // Three answers are queued but two alerts appear. The third, don't save for b.note, has to
    // stay unused, because the review may not go on past the cancelled panel.
    alertAnswers = {pf::AlertDefaultReturn, pf::AlertDefaultReturn, pf::AlertAlternateReturn};
    EXPECT_FALSE(controller->shouldTerminate());
    EXPECT_EQ(alertTitles(), (std::vector<std::string>{"Quit", "Review Unsaved"}));
    EXPECT_TRUE(untitled->isNew());
    EXPECT_TRUE(untitled->isDirty());
    EXPECT_TRUE(saved->isDirty());
}

TEST_F(Controller, WhileThePowerGoesOffTheAlertsOfferNoCancel)
{
    pf::Ref<ZDDocument> document = controller->createNewDocumentAndOrderFront(false);
    document->becomeDirty();
    alertAnswers = {pf::AlertDefaultReturn, pf::AlertAlternateReturn};
    // The base asks whether to terminate as the workspace announces the power-off.
    controller->workspaceWillPowerOff(
        *pf::Notification::make(std::string(pf::WorkspaceWillPowerOffNotification)));
    EXPECT_TRUE(controller->isPoweringDown());
    ASSERT_EQ(pf::shownAlerts().size(), 2u);
    EXPECT_EQ(pf::shownAlerts()[0].title, "Logout/Power-off");
    // An empty title means the button is not offered. Elsewhere the third button is Cancel; both
    // the quit alert and the review lose it here.
    EXPECT_EQ(pf::shownAlerts()[0].otherButton, "");
    EXPECT_EQ(pf::shownAlerts()[1].otherButton, "");
}

TEST_F(Controller, TemporaryDocumentsRemoveOnlyTheDirectoryTheyWereOpenedFrom)
{
    pf::LogCapture quiet;
    savedNote(scratch / "handed.note", "x");
    ASSERT_EQ(controller->applicationOpenTempFile(pf::Application::shared(), scratch / "handed.note"), true);
    pf::Ref<ZDDocument> document = controller->documents().at(0);
    // A revert hands the temporary status to the reopened document.
    alertAnswers = {pf::AlertDefaultReturn};
    document->revertToSaved(nullptr);
    pf::Ref<ZDDocument> reverted = controller->documents().at(0);
    // The reopened document is another object, so its temporary status had to be handed on, and
    // closing the old one must not delete the directory the new one was read from.
    EXPECT_NE(reverted, document);
    EXPECT_TRUE(controller->isTemporaryDocument(*reverted));
    EXPECT_TRUE(pf::FileManager::fileExists(scratch / "handed.note"));

    saveAsTo(scratch / "kept.note");
    // From here the document lives at kept.note while the directory to delete is still
    // handed.note. Deleting by the document's current path would destroy the copy just saved.
    ASSERT_TRUE(reverted->saveAs(nullptr));
    ASSERT_TRUE(reverted->closeDocument(nullptr));
    EXPECT_FALSE(pf::FileManager::fileExists(scratch / "handed.note"));
    EXPECT_TRUE(pf::FileManager::fileExists(scratch / "kept.note/Document.dictionary"));

    EXPECT_EQ(controller->applicationOpenFile(pf::Application::shared(), scratch / "x.unknown"), false);
    EXPECT_EQ(controller->applicationOpenUntitledFile(pf::Application::shared()), false);
}

TEST_F(Controller, EachDocumentRecordsTheChangesMadeInItsOwnWindow)
{
    pf::Ref<ZDDocument> documents[2] = {
        controller->createNewDocumentAndOrderFront(false), controller->createNewDocumentAndOrderFront(false)};
    pf::Ref<pf::View> views[2];
    pf::Ref<pf::Window> windows[2];
    for (int i = 0; i < 2; ++i) {
        windows[i] = pf::Window::make({{0, 0}, {100, 100}});
        views[i] = pf::make<pf::View>(pf::Rect{{0, 0}, {10, 10}});
        windows[i]->contentView()->addSubview(*views[i]);
        windows[i]->setDelegate(documents[i].get());
    }
    // Window 0 is key while the first change is made in a view of window 1. The view's own window
    // has to decide, or the edit would land in the wrong document's history. The second change
    // names no view and goes to the key window's document.
    windows[0]->makeKeyAndOrderFront(nullptr);
    auto change = pf::make<CMChange>();
    change->startChangeInView(views[1].get());
    change->endChange();
    EXPECT_TRUE(documents[1]->canUndo());
    EXPECT_FALSE(documents[0]->canUndo());
    EXPECT_TRUE(documents[1]->isDirty());

    auto keyed = pf::make<CMChange>();
    keyed->startChange();
    keyed->endChange();
    EXPECT_TRUE(documents[0]->canUndo());
    for (pf::Ref<pf::Window>& window : windows)
        window->setDelegate(nullptr);
}

TEST_F(Controller, ADocumentClosedInsideItsOwnActionOutlivesIt)
{
    pf::Ref<ZDDocument> document = controller->createNewDocumentAndOrderFront(false);
    pf::Weak<ZDDocument> weak(document);
    document = nullptr;
    ASSERT_TRUE(weak.get());
    // The controller held the last reference: closing drops it while the action still runs.
    EXPECT_TRUE(weak.get()->closeDocument(nullptr));
    // The document is gone once the action has returned: whatever kept it through the call has let
    // go too, so nothing leaks.
    EXPECT_EQ(weak.get(), nullptr);
    EXPECT_TRUE(controller->documents().empty());
}

} // namespace

namespace {

TEST_F(Controller, ExtrasCentreWindowsAndPerformWhatIsAnswered)
{
    pf::Rect rect;
    getCenteredRect(rect, {200, 100});
    pf::Rect screen = pf::WindowServer::shared().screenFrame();
    // Worked for a screen of 1000 by 800: x is 500 - 100 - 39 = 361 and y is 722 / 2 - 50 + 78 =
    // 389, where 100 and 50 are half of the requested 200 by 100.
    EXPECT_EQ(rect.origin.x, screen.size.width / 2 - 100 - 39);
    EXPECT_EQ(rect.origin.y, (screen.size.height - 78) / 2 - 50 + 78);
    EXPECT_EQ(rect.size.width, 200);

    auto view = pf::make<pf::View>(pf::Rect{{0, 0}, {10, 10}});
    pf::Ref<pf::Window> window = createWindowFor(*view, rect);
    EXPECT_EQ(window->contentView(), view.get());
    EXPECT_EQ(window->firstResponder(), view.get());
    EXPECT_EQ(window->styleMask(), 14u);
    EXPECT_EQ(view->autoresizingMask(), 18u);

    pf::Ref<ZDDocument> document = ZDDocument::document<NoteDocument>();
    // The selector is looked up by name: the note answers dirty: and becomes edited, while the
    // unknown name below is ignored without an exception.
    performSelectorIfPossible(*document, pf::Selector("dirty:"), nullptr);
    EXPECT_TRUE(document->isDirty());
    EXPECT_NO_THROW(performSelectorIfPossible(*document, pf::Selector("noSuchThing:")));
}

} // namespace
