/*
 * Drives the attachment inspector's page against a real document, canvas and canvas view. A test
 * adds graphics, which also selects them, runs one inspection to fill the page, then works the
 * controls and checks the graphics and the document's undo state. Adding a graphic is itself an
 * undoable change, so the tests reset the document before they look at what the inspector
 * recorded. The last test reaches the same page through the inspector panel.
 */
#include <ZeltDraw/ZCCMGraphicMultipleChange.h>
#include <ZeltDraw/ZCCanvasView.h>
#include <ZeltDraw/ZCDisplayData.h>
#include <ZeltDraw/ZCGraphicsList.h>
#include <ZeltDrawExtras/ZCPAttachmentDocument.h>
#include <ZeltDrawExtras/ZCPAttachmentGraphic.h>
#include <ZeltDrawExtras/ZCPCanvas.h>
#include <ZeltDrawPanels/Registration.h>
#include <ZeltDrawPanels/ZCIAttachmentInspector.h>
#include <ZeltDrawPanels/ZCICanvasInspector.h>
#include <ZeltFolio/ZDFileLink.h>
#include <ZeltFolio/ZDFileResident.h>
#include <ZeltPanels/ZITriButton.h>
#include <ZeltPanels/ZITriRadio.h>
#include <ZeltPanels/ZITriTextField.h>
#include <editledger/CMChangeScope.h>
#include <editledger/CMExistenceChange.h>
#include <pf/Button.h>
#include <pf/Matrix.h>
#include <pf/OpenPanel.h>
#include <testsupport/ControlFixture.h>
#include <testsupport/LedgerFixture.h>
#include <testsupport/ScratchDirectory.h>

namespace {

class InspectedDocument : public ZCPAttachmentDocument {
public:
    PF_CLASS();
    static std::vector<std::string> extensionsArray() { return {"inspected"}; }
};

PF_DEFINE_CLASS(InspectedDocument, ZCPAttachmentDocument);

// Attachment graphics of a document's canvas, shown by a canvas view in the key window, and the
// inspector's page loaded from the library's interface file.
class AttachmentInspectorTest : public ControlTest {
protected:
    AttachmentInspectorTest()
    {
        // The steps build on one another: the classes are registered before the document and the
        // inspector are made, and the document supplies the attachment manager the canvas is made
        // with. The view becomes first responder of the window so that the inspector can find its
        // selection from there.
        registerZeltDrawPanelsClasses();
        ZDDocument::registerDocumentClass<InspectedDocument>();
        pf::FileManager::createFile(notes, "notes");
        pf::FileManager::createFile(other, "other");
        document = ZDDocument::document<InspectedDocument>();
        canvas = ZCPCanvas::canvasWithAttachmentManager(document->attachmentManager());
        view = ZCCanvasView::make(pf::Rect{{0, 0}, {300, 200}}, canvas.get());
        canvas->addDisplayData(*view->viewData());
        canvas->setCurrentDisplayView(view.get());
        window->setContentView(view.get());
        window->makeFirstResponder(view.get());
        locator.anyView = document.get();
        inspector = pf::make<ZCIAttachmentInspector>();
        EXPECT_NE(inspector->view(), nullptr);
    }
    ~AttachmentInspectorTest() override
    {
        // The open panel is shared, so a script left on it by chooseFiles would outlive the test.
        // The document is cleaned before it is closed because the tests leave changes in it.
        pf::OpenPanel::setShared(nullptr);
        document->clean(nullptr);
        document->closeDocument(nullptr);
    }

    // Makes a graphic for the notes file and puts it on the canvas through an existence change, as
    // a user's insertion would be recorded. The style is set before that change and the lock after
    // it. The selection is extended, not replaced, so two calls in a row give a selection of two.
    ZCPAttachmentGraphic& add(int type, int style = ZCPDisplayStyle::Image, bool locked = false)
    {
        pf::Ref<ZDAttachment> attachment
            = ZDAttachment::attachmentWithPath(notes, type, *document->attachmentManager());
        pf::Ref<ZCPAttachmentGraphic> graphic
            = ZCPAttachmentGraphic::graphicWithCanvas(canvas.get(), *attachment);
        graphic->setDisplayStyle(style);
        CMChangeScope(*CMExistenceChange::existenceChangeToAddObject(*graphic), view.get()).end();
        if (locked)
            graphic->lock();
        view->addGraphicToSelection(*graphic);
        return *graphic;
    }
    // One inspection of the selection, as the panel runs it.
    bool inspect()
    {
        // The answer is kept but does not stop the inspection: the begin and end steps run on an
        // empty selection too, and that is what leaves the controls disabled.
        bool can = inspector->canInspect();
        inspector->beginInspection();
        inspector->inspect();
        inspector->endInspection();
        return can;
    }
    int shownStyle() const
    {
        // A mixed selection leaves no cell selected, and -1 reports that.
        pf::Cell* cell = inspector->shapeMatrix()->selectedCell();
        return cell ? cell->tag() : -1;
    }
    void chooseStyle(int tag)
    {
        // Selecting the cell and sending the action are separate steps here; a click would do
        // both.
        inspector->shapeMatrix()->selectCellWithTag(tag);
        inspector->shapeMatrix()->sendAction();
    }
    void chooseFiles(std::vector<std::string> names, int button = pf::SavePanel::OKButton)
    {
        // The script plays the user's part once the click below runs the panel, so it must be set
        // first. It captures by value because it stays on the shared panel after this function has
        // returned.
        pf::OpenPanel::shared().setScript([names, button](pf::OpenPanel& panel) {
            EXPECT_FALSE(panel.allowsMultipleSelection());
            panel.chooseFilenames(names);
            return button;
        });
        inspector->promptForNewPathButton()->performClick(nullptr);
    }

    ScratchDefaults defaults;
    // Declared before the two paths built from it, since members are initialised in the order of
    // declaration.
    ScratchDirectory scratch;
    const std::string notes = scratch / "notes.txt";
    const std::string other = scratch / "other.txt";
    TestLedgerLocator locator;
    pf::Ref<InspectedDocument> document;
    pf::Ref<ZCPCanvas> canvas;
    pf::Ref<ZCCanvasView> view;
    pf::Ref<ZCIAttachmentInspector> inspector;
};

// Both graphics link to the same file, so the path can be shown although the styles differ. The
// first choice, Button, alters just the first graphic, as the second has that style already; the
// second choice, Icon, alters both. Two undos then bring back Icon and Button and leave nothing to
// undo, so a choice is one step however many graphics it touches.
TEST_F(AttachmentInspectorTest, MixedStylesShowNoChoiceAndOneChoiceChangesEveryGraphicInOneStep)
{
    ZCPAttachmentGraphic& image = add(ZDAttachmentLinkType, ZCPDisplayStyle::Icon);
    ZCPAttachmentGraphic& button = add(ZDAttachmentLinkType, ZCPDisplayStyle::Button, true);
    ASSERT_TRUE(inspect());
    EXPECT_EQ(shownStyle(), -1);
    EXPECT_EQ(inspector->pathField()->stringValue(), notes);
    EXPECT_FALSE(inspector->pathField()->isEnabled());
    EXPECT_TRUE(inspector->promptForNewPathButton()->isEnabled());

    document->reset(nullptr);
    chooseStyle(ZCPDisplayStyle::Button);
    EXPECT_EQ(image.displayStyle(), ZCPDisplayStyle::Button);
    EXPECT_EQ(document->undoMenuTitle(), "Undo Apperance Change");
    chooseStyle(ZCPDisplayStyle::Icon);
    EXPECT_EQ(button.displayStyle(), ZCPDisplayStyle::Icon) << "locked graphics change too";
    document->undo(nullptr);
    document->undo(nullptr);
    EXPECT_EQ(image.displayStyle(), ZCPDisplayStyle::Icon);
    EXPECT_EQ(button.displayStyle(), ZCPDisplayStyle::Button);
    EXPECT_FALSE(document->canUndo());

    // A locked graphic alone shows its controls disabled.
    view->clearSelection();
    view->addGraphicToSelection(button);
    inspect();
    EXPECT_EQ(shownStyle(), ZCPDisplayStyle::Button);
    EXPECT_FALSE(inspector->shapeMatrix()->isEnabled());
    EXPECT_FALSE(inspector->attachmentIsResidentButton()->isEnabled());
}

TEST_F(AttachmentInspectorTest, TheResidentSwitchCopiesLinksAndNeverLinksAgain)
{
    struct Case {
        int type;
        int state;
        bool enabled;
    };
    // Clearing the selection makes each type be inspected alone, while both graphics stay on the
    // canvas for the second half of the test.
    for (const Case& each :
        std::vector<Case>{{ZDAttachmentLinkType, 0, true}, {ZDAttachmentResidentType, 1, false}}) {
        view->clearSelection();
        add(each.type);
        inspect();
        EXPECT_EQ(inspector->attachmentIsResidentButton()->state(), each.state) << each.type;
        EXPECT_EQ(inspector->attachmentIsResidentButton()->isEnabled(), each.enabled) << each.type;
    }
    std::vector<ZCPAttachmentGraphic*> all;
    // The list runs from the latest graphic to the earliest: the resident one was added last and
    // is all[0], the link is all[1].
    for (const pf::Ref<ZCGraphic>& graphic : canvas->graphicsList().array()) {
        all.push_back(dynamic_cast<ZCPAttachmentGraphic*>(graphic.get()));
        view->addGraphicToSelection(*graphic);
    }
    inspect();
    // Kept to tell later whether the graphic still has the very same attachment object, not just
    // one of the same kind.
    ZDAttachment* resident = all[0]->attachment();
    document->reset(nullptr);

    // Switching off does nothing, even with a resident file selected: a resident is not turned
    // back into a link. Switching on replaces the link and leaves the existing resident untouched.
    inspector->attachmentIsResidentButton()->setState(0);
    inspector->perform("changeAttachmentIsResident:", inspector->attachmentIsResidentButton());
    EXPECT_FALSE(document->canUndo());
    inspector->attachmentIsResidentButton()->setState(1);
    inspector->perform("changeAttachmentIsResident:", inspector->attachmentIsResidentButton());
    EXPECT_EQ(document->undoMenuTitle(), "Undo filename change");
    EXPECT_NE(dynamic_cast<ZDFileResident*>(all[1]->attachment()), nullptr);
    EXPECT_EQ(all[0]->attachment(), resident);
    document->undo(nullptr);
    EXPECT_NE(dynamic_cast<ZDFileLink*>(all[1]->attachment()), nullptr);
}

TEST_F(AttachmentInspectorTest, AnotherFileBecomesALinkOfEveryGraphicWhenExactlyOneIsChosen)
{
    ZCPAttachmentGraphic& resident = add(ZDAttachmentResidentType);
    ZCPAttachmentGraphic& link = add(ZDAttachmentLinkType, ZCPDisplayStyle::Image, true);
    inspect();
    document->reset(nullptr);
    // A cancelled panel changes nothing although a file is named in it, and neither does an
    // accepted one with two files.
    chooseFiles({other}, pf::SavePanel::CancelButton);
    chooseFiles({other, notes});
    EXPECT_FALSE(document->canUndo());

    chooseFiles({other});
    // The resident file turns into a link as well, and the lock on the second graphic does not
    // keep it from changing.
    for (ZCPAttachmentGraphic* graphic : {&resident, &link}) {
        ASSERT_NE(dynamic_cast<ZDFileLink*>(graphic->attachment()), nullptr);
        EXPECT_EQ(graphic->attachment()->attachmentPath(), other);
    }
    EXPECT_EQ(document->undoMenuTitle(), "Undo filename change");
    document->undo(nullptr);
    // The resident graphic is the telling one after the undo, because the other held a link both
    // before and after the change.
    EXPECT_NE(dynamic_cast<ZDFileResident*>(resident.attachment()), nullptr);
}

TEST_F(AttachmentInspectorTest, CommandsChangeNothingOnceTheCanvasViewIsGone)
{
    ZCPAttachmentGraphic& graphic = add(ZDAttachmentLinkType, ZCPDisplayStyle::Icon);
    inspect();
    document->reset(nullptr);
    // Replacing the content view and dropping the fixture's own reference lets the canvas view go.
    // The null check below confirms that the inspector did not keep it alive; the graphic remains,
    // as it belongs to the canvas.
    window->setContentView(pf::make<pf::View>(pf::Rect{{0, 0}, {300, 200}}).get());
    view = nullptr;
    ASSERT_EQ(inspector->canvasView(), nullptr);
    chooseStyle(ZCPDisplayStyle::Button);
    inspector->attachmentIsResidentButton()->setState(1);
    inspector->perform("changeAttachmentIsResident:", inspector->attachmentIsResidentButton());
    EXPECT_EQ(graphic.displayStyle(), ZCPDisplayStyle::Icon);
    EXPECT_NE(dynamic_cast<ZDFileLink*>(graphic.attachment()), nullptr);
    EXPECT_FALSE(document->canUndo());
}

TEST_F(AttachmentInspectorTest, OtherGraphicsLeaveNothingToInspect)
{
    // Nothing has been added, so the selection is empty.
    EXPECT_FALSE(inspect());
    EXPECT_FALSE(inspector->promptForNewPathButton()->isEnabled());
}

TEST_F(AttachmentInspectorTest, TheInspectorPanelMakesTheInspectorByNameAndShowsItsPage)
{
    // The graphic is selected before the panel opens, so that the attachment cell is enabled when
    // it is looked up.
    add(ZDAttachmentLinkType, ZCPDisplayStyle::Icon);
    auto owner = pf::make<ZCIInspectorPanelOwner>();
    owner->showPanel(nullptr);
    ZIViewSwapper* swapper = owner->swapper();
    ASSERT_TRUE(swapper);
    pf::Matrix* cells = swapper->selectionMatrix();
    // The attachment page is expected in the last column, and the cast of the current owner
    // further down confirms it.
    pf::Cell* cell = cells->cellAtRow(0, cells->numberOfColumns() - 1);
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->isEnabled());
    cells->selectCell(cell);
    cells->sendAction();
    auto* page = dynamic_cast<ZCIAttachmentInspector*>(swapper->currentOwner());
    ASSERT_TRUE(page);
    // The update is asked for explicitly, so the fields can be read straight after it.
    owner->updateNow(nullptr);
    EXPECT_EQ(page->pathField()->stringValue(), notes);
    EXPECT_EQ(page->shapeMatrix()->selectedCell()->tag(), ZCPDisplayStyle::Icon);
}

} // namespace
