/*
 * Drives attachment import through a live canvas view: drags, pastes and open panel choices go in,
 * and the tests check the graphics, attachments, selection and undo state that come out. A fixture
 * puts the view in a key window, ties it to the document and installs the attachment importers,
 * while its helpers build pasteboards and dragging sessions. A drag is entered before it is
 * concluded, and the results are read back from the canvas's graphics list, where the newest
 * graphic stands first.
 */
#include "ExtrasFixture.h"

#include <ZeltBase/ZGDataImportManager.h>
#include <ZeltDraw/ZCCanvasView.h>
#include <ZeltDraw/ZCGrid.h>
#include <ZeltDraw/ZCImporters.h>
#include <ZeltDrawExtras/ZCPAttachmentImport.h>
#include <cmath>
#include <pf/Array.h>
#include <pf/Dragging.h>
#include <pf/OpenPanel.h>
#include <pf/Pasteboard.h>
#include <pf/Window.h>

namespace {

// The origin of the extended bounds' lower left corner on the flipped view.
pf::Point dropCorner(ZCGraphic& graphic)
{
    // Extended bounds are used, not plain bounds, as drops are placed by them. With y growing
    // downwards the lower edge is origin.y plus the height: an origin of y 70 and a height of 80
    // give 150.
    const pf::Rect e = graphic.computeExtendedBounds();
    return {e.origin.x, e.origin.y + e.size.height};
}

} // namespace

// A canvas view of 300 by 200 points filling a key window, showing the document's canvas.
class ImportTest : public ExtrasTest {
protected:
    ImportTest()
    {
        // The size matters to the tests: the view fills 300 by 200 points, so its visible centre
        // is (150, 100), where pasted and panel-chosen attachments are expected.
        window = pf::Window::make({{100, 100}, {300, 200}});
        window->makeKeyAndOrderFront(nullptr);
        canvasView = ZCCanvasView::make(pf::Rect{{0, 0}, {300, 200}}, &canvas());
        canvas().addDisplayData(*canvasView->viewData());
        canvas().setCurrentDisplayView(canvasView.get());
        window->setContentView(canvasView.get());
        window->makeFirstResponder(canvasView.get());
        locator.views[canvasView.get()] = document.get();
        // Without snapping, graphics land within a point of where they are dropped, which the
        // position checks rely on. The one test of snapping turns the grid on itself.
        canvasView->grid().setGridEnabled(false);
        ZCPAttachmentMethods::initializeAttachmentImport(*canvasView);
    }
    ~ImportTest() override
    {
        // The shared panel outlives a test, and a script set on it may capture this fixture, so it
        // is let go before the fixture is gone.
        pf::OpenPanel::setShared(nullptr);
        window->close();
    }

    ZGDataImportManager& importers() const { return *canvasView->dataImportManager(); }
    // Enters the view with the drag and drops it there.
    void drop(pf::DraggingSession& session)
    {
        // The answer is ignored and the drop concluded even if it is None. Tests that check the
        // answer make the two calls themselves.
        importers().draggingEntered(session);
        importers().concludeDragOperation(session);
    }

    // A drag of the files (or a picture) offering the operations, its image at the point of the view.
    pf::Ref<pf::DraggingSession> drag(pf::Pasteboard& pasteboard, pf::DragOperation mask, pf::Point at = {})
    {
        pf::Ref<pf::DraggingSession> session = pf::DraggingSession::make(pasteboard, nullptr, mask);
        // Tests give points in the view's own coordinates; converting to a null view turns them
        // into the window's, which the session is given. The default point serves tests that look
        // at the answer alone.
        session->setDraggedImageLocation(canvasView->convertPoint(at, static_cast<pf::View*>(nullptr)));
        return session;
    }
    static pf::Ref<pf::Pasteboard> files(const std::vector<std::string>& names, bool alsoText = false)
    {
        pf::Ref<pf::Pasteboard> pasteboard = pf::Pasteboard::withUniqueName();
        std::vector<std::string> types{std::string(pf::FilenamesPboardType)};
        if (alsoText)
            types.emplace_back(pf::StringPboardType);
        pasteboard->declareTypes(types, nullptr);
        std::string joined;
        // Names share one string with a tab between them, so a and b become "a\tb" and a single
        // name has no separator.
        for (const std::string& name : names)
            joined += (joined.empty() ? "" : "\t") + name;
        pasteboard->setString(joined, pf::FilenamesPboardType);
        if (alsoText)
            pasteboard->setString(joined, pf::StringPboardType);
        return pasteboard;
    }
    pf::Ref<pf::Pasteboard> picture(pf::Pasteboard* into = nullptr, bool readable = true)
    {
        pf::Ref<pf::Pasteboard> pasteboard
            = into ? pf::Ref<pf::Pasteboard>(into) : pf::Pasteboard::withUniqueName();
        pasteboard->declareTypes({std::string(pf::TIFFPboardType)}, nullptr);
        // Both branches fill the same declared type, so an unreadable picture looks like a real
        // one until its data is decoded.
        if (readable)
            pasteboard->setData(
                *pf::Data::withString(*pf::FileManager::contentsOfFile(photo)), pf::TIFFPboardType);
        else
            pasteboard->setData("not a picture", pf::TIFFPboardType);
        return pasteboard;
    }
    std::vector<ZCPAttachmentGraphic*> graphics() const
    {
        std::vector<ZCPAttachmentGraphic*> all;
        for (const pf::Ref<ZCGraphic>& graphic : canvas().graphicsList().array())
            all.push_back(dynamic_cast<ZCPAttachmentGraphic*>(graphic.get()));
        return all;
    }

    pf::Ref<pf::Window> window;
    pf::Ref<ZCCanvasView> canvasView;
};

TEST_F(ImportTest, PicturesAndFileNamesAreOfferedBeforeText)
{
    auto classes = [](const ZGDataImportManager& manager) {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < manager.count(); ++i)
            names.push_back(manager.importerAtIndex(i).objectClass().name());
        return names;
    };
    EXPECT_EQ(classes(importers()),
        (std::vector<std::string>{"ZCNativeImporter", "ZCPImagableImporter", "ZCPFilePathImporter",
            "ZCTextImporter", "ZCColorImporter"}));
    // A file drag that offers its names as text too makes an attachment, not a text.
    EXPECT_EQ(importers().draggingEntered(*drag(*files({notes}, true), pf::dragop::Copy | pf::dragop::Link)),
        pf::dragop::Link);

    // A view without a text importer takes them at the end.
    pf::Ref<ZCCanvasView> other = ZCCanvasView::make(pf::Rect{{0, 0}, {100, 100}}, &canvas());
    ZGDataImportManager& manager = *other->dataImportManager();
    // Takes away the importer that the attachment importers are otherwise placed in front of.
    manager.removeImporterAtIndex(manager.indexOfImporterWithClass(ZCTextImporter::classObject()));
    ZCPAttachmentMethods::initializeAttachmentImport(*other);
    EXPECT_EQ(classes(manager),
        (std::vector<std::string>{
            "ZCNativeImporter", "ZCColorImporter", "ZCPImagableImporter", "ZCPFilePathImporter"}));
}

TEST_F(ImportTest, FileDragsAnswerTheFirstResponseTheSourceAllows)
{
    // Index 2 follows from the order checked in the test above; if that order changes, the
    // reference cast throws std::bad_cast.
    ZCPFilePathImporter& importer = dynamic_cast<ZCPFilePathImporter&>(importers().importerAtIndex(2));
    struct Case {
        std::string file;
        pf::DragOperation mask;
        pf::DragOperation answer;
    };
    // Link wins when both Copy and Link are allowed, Copy is taken when it stands alone, and a
    // mask with neither, such as Generic, is refused.
    for (const Case& each : std::vector<Case>{{notes, pf::dragop::Copy, pf::dragop::Copy},
             {notes, pf::dragop::Copy | pf::dragop::Link, pf::dragop::Link},
             {notes, pf::dragop::Generic, pf::dragop::None}, {photo, pf::dragop::All, pf::dragop::Link}})
        EXPECT_EQ(importer.draggingUpdated(*drag(*files({each.file}), each.mask)), each.answer)
            << each.file << " " << each.mask;
    // Changes the response for image files alone: the photo now answers Copy under the same mask,
    // while the notes still answer Link.
    importer.setImageFileDragResponse({std::string(ZCPCopyDragResponse)});
    EXPECT_EQ(importer.draggingUpdated(*drag(*files({photo}), pf::dragop::All)), pf::dragop::Copy);
    EXPECT_EQ(importer.draggingUpdated(*drag(*files({notes}), pf::dragop::All)), pf::dragop::Link);
    canvas().setIsLocked(true);
    EXPECT_EQ(importer.draggingUpdated(*drag(*files({notes}), pf::dragop::All)), pf::dragop::None);
}

TEST_F(ImportTest, DroppedFilesStepFromTheDropPointSkippingThoseWithoutAttachment)
{
    const std::string missing = scratch / "missing.txt";
    // Three names go in but two graphics are expected. The photo lands at (40, 150) and the notes
    // one step of 9 points further, at (49, 159).
    pf::Ref<pf::DraggingSession> session
        = drag(*files({notes, photo, missing}), pf::dragop::Copy | pf::dragop::Link, {40, 150});
    EXPECT_EQ(importers().draggingEntered(*session), pf::dragop::Link);
    importers().concludeDragOperation(*session);

    std::vector<ZCPAttachmentGraphic*> made = graphics();
    ASSERT_EQ(made.size(), 2u);
    // Last name first; the missing file takes no step.
    ZCPAttachmentGraphic& first = *made[1];
    ZCPAttachmentGraphic& second = *made[0];
    EXPECT_EQ(first.attachment()->attachmentPath(), photo);
    EXPECT_EQ(second.attachment()->attachmentPath(), notes);
    for (auto [graphic, step] : {std::pair{&first, 0.0f}, std::pair{&second, 9.0f}}) {
        pf::Point corner = dropCorner(*graphic);
        EXPECT_NEAR(corner.x, 40 + step, 1.0f);
        EXPECT_NEAR(corner.y, 150 + step, 1.0f);
        // Origins are whole points, which is why the corners above are compared with a tolerance
        // of one point.
        EXPECT_EQ(graphic->bounds().origin.x, std::floor(graphic->bounds().origin.x));
    }
    EXPECT_EQ(manager().attachments().size(), 2u);
    EXPECT_EQ(canvasView->selectedGraphics().size(), 2u);
    // A single undo removes both graphics, so the whole drop has to be one change.
    document->undo(nullptr);
    EXPECT_EQ(canvas().graphicsList().count(), 0u);
    EXPECT_FALSE(document->isChangeOpen());

    canvasView->grid().setGridSpacing(8);
    canvasView->grid().setGridEnabled(true);
    // Neither coordinate is a multiple of 8, so the origin can't pass by luck. The bounds' origin
    // is what snaps, not the dropped corner.
    drop(*drag(*files({notes}), pf::dragop::Copy, {43, 151}));
    pf::Point origin = graphics().at(0)->bounds().origin;
    EXPECT_EQ(std::fmod(origin.x, 8.0f), 0.0f);
    EXPECT_EQ(std::fmod(origin.y, 8.0f), 0.0f);
}

TEST_F(ImportTest, ADroppedCopySurvivesSaveCloseAndReopenAndOpensOnDoubleClick)
{
    // Offering Copy alone matters: with Link allowed too, the file would be linked and there would
    // be no resident to save.
    drop(*drag(*files({photo}), pf::dragop::Copy, {20, 120}));
    ASSERT_EQ(graphics().size(), 1u);
    EXPECT_EQ(graphics()[0]->displayStyle(), ZCPDisplayStyle::Image);
    const std::string path = scratch / "dropped.drawing";
    saveAs(*document, path);
    // Closed before reopening, so what is checked next comes from the saved drawing and not from
    // the graphics still in memory.
    closeQuietly(*document);

    pf::Ref<DrawingDocument> opened = reopen(path);
    ASSERT_TRUE(opened);
    auto& restored = dynamic_cast<ZCPAttachmentGraphic&>(*opened->canvas->graphicsList().array().at(0));
    ASSERT_NE(dynamic_cast<ZDFileResident*>(restored.attachment()), nullptr);
    const std::string resident = path + "/Residents/photo.tiff";
    EXPECT_EQ(restored.attachment()->attachmentPath(), resident);
    EXPECT_EQ(*pf::FileManager::contentsOfFile(resident), *pf::FileManager::contentsOfFile(photo));
    // The double click has to open the resident inside the drawing, not the photo it was copied
    // from.
    restored.doubleClick(nullptr);
    EXPECT_EQ(pf::Workspace::shared().openedFiles(), (std::vector<std::string>{resident}));
    closeQuietly(*opened);
}

TEST_F(ImportTest, TheOpenPanelsFilesStepFromTheVisibleCentre)
{
    pf::OpenPanel::shared().setScript([this](pf::OpenPanel& panel) {
        EXPECT_TRUE(panel.allowsMultipleSelection());
        EXPECT_TRUE(panel.canChooseDirectories());
        // The notes are chosen twice on purpose: a repeated name still makes its own graphic,
        // giving three in all.
        panel.chooseFilenames({notes, photo, notes});
        return pf::SavePanel::OKButton;
    });
    canvasView->perform("promptUserForAttachmentGraphicLink:", nullptr);
    std::vector<ZCPAttachmentGraphic*> made = graphics();
    ASSERT_EQ(made.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        // The oldest graphic is last in the list, so counting back from 2 follows the order of
        // making: (150, 100), (159, 109), (168, 118).
        pf::Point corner = dropCorner(*made[2 - i]);
        EXPECT_NEAR(corner.x, 150 + 9.0f * i, 1.0f) << i;
        EXPECT_NEAR(corner.y, 100 + 9.0f * i, 1.0f) << i;
    }
    document->undo(nullptr);
    EXPECT_TRUE(canvas().graphicsList().array().empty());

    // The canvas is empty after the undo, so any graphic found after cancelling would come from
    // this second run.
    pf::OpenPanel::shared().setScript([](pf::OpenPanel&) { return pf::SavePanel::CancelButton; });
    canvasView->perform("promptUserForAttachmentGraphicCopy:", nullptr);
    EXPECT_TRUE(graphics().empty());
}

TEST_F(ImportTest, PastedAndDroppedPicturesBecomeResidentsAndFailuresLeaveNothing)
{
    picture(&pf::Pasteboard::general());
    // The pasteboard already holds a good picture, so the lock is what stops this paste; the same
    // content is pasted once it is lifted.
    canvas().setIsLocked(true);
    importers().paste(nullptr);
    EXPECT_TRUE(graphics().empty());
    canvas().setIsLocked(false);

    importers().paste(nullptr);
    ASSERT_EQ(graphics().size(), 1u);
    ZCPAttachmentGraphic& pasted = *graphics()[0];
    EXPECT_NE(dynamic_cast<ZDFileResident*>(pasted.attachment()), nullptr);
    EXPECT_EQ(pasted.bounds().size, (pf::Size{40, 80}));
    // A 40 by 80 picture centred on (150, 100) starts at 150 - 20 = 130 and 100 - 40 = 60.
    EXPECT_EQ(pasted.bounds().origin, (pf::Point{130, 60}));

    pf::Ref<pf::DraggingSession> dropped = drag(*picture(), pf::dragop::Copy, {200, 190});
    EXPECT_EQ(importers().draggingEntered(*dropped), pf::dragop::Copy);
    importers().concludeDragOperation(*dropped);
    ASSERT_EQ(graphics().size(), 2u);
    EXPECT_NEAR(dropCorner(*graphics()[0]).x, 200, 1.0f);
    // Picture data has no file to link to, so a source that allows Link alone is refused.
    EXPECT_EQ(importers().draggingEntered(*drag(*picture(), pf::dragop::Link)), pf::dragop::None);

    // Data that is no picture: skipped, nothing listed, no change left open or recorded.
    document->reset(nullptr);
    std::size_t listed = manager().attachments().size();
    picture(&pf::Pasteboard::general(), false);
    importers().paste(nullptr);
    drop(*drag(*picture(nullptr, false), pf::dragop::Copy));
    EXPECT_EQ(graphics().size(), 2u);
    EXPECT_EQ(manager().attachments().size(), listed);
    EXPECT_FALSE(document->canUndo());
    EXPECT_FALSE(document->isChangeOpen());
}
