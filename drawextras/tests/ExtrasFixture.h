/*
 * Sets up a document type that stores a canvas, a view that records redraw requests, and a fixture
 * that ties the two together. The fixture's constructor resets the shared application objects,
 * registers the classes and writes the two files before it opens a document and shows its canvas.
 * Tests put graphics on that canvas as recorded edits, and can save the document and reopen it to
 * check what was archived. The destructor lets go of the view before it closes the document.
 */
#pragma once

// Documents whose one canvas holds attachment graphics, shown by a stand-in view, over scratch files:
// a 40 by 80 picture and a plain text.

#include <ZeltDraw/ZCCanvasDisplayer.h>
#include <ZeltDraw/ZCDisplayData.h>
#include <ZeltDraw/ZCGraphicEdit.h>
#include <ZeltDraw/ZCGraphicsList.h>
#include <ZeltDrawExtras/Registration.h>
#include <ZeltDrawExtras/ZCPAttachmentDocument.h>
#include <ZeltDrawExtras/ZCPAttachmentGraphic.h>
#include <ZeltDrawExtras/ZCPCanvas.h>
#include <ZeltFolio/ZDFileLink.h>
#include <ZeltFolio/ZDFileResident.h>
#include <editledger/CMChangeScope.h>
#include <editledger/CMExistenceChange.h>
#include <gtest/gtest.h>
#include <pf/Application.h>
#include <pf/Class.h>
#include <pf/Data.h>
#include <pf/Dictionary.h>
#include <pf/FileManager.h>
#include <pf/Image.h>
#include <pf/ImageRep.h>
#include <pf/SavePanel.h>
#include <pf/WindowServer.h>
#include <pf/Workspace.h>
#include <string>
#include <testsupport/LedgerFixture.h>
#include <testsupport/ScratchDirectory.h>
#include <vector>

// A drawing kept under "canvas" in the document's dictionary.
class DrawingDocument : public ZCPAttachmentDocument {
public:
    PF_CLASS();
    static std::vector<std::string> extensionsArray() { return {"drawing"}; }

    void initWithDictionary(const pf::Dictionary& dictionary) override
    {
        ZCPAttachmentDocument::initWithDictionary(dictionary);
        auto* stored = dictionary.objectForKeyAs<pf::Dictionary>("canvas");
        // When the lookup answers null, as for a document with no stored drawing, nilDictionary()
        // takes its place, so a null pointer is never dereferenced.
        canvas = ZCPCanvas::canvasWithDictionary(stored ? *stored : nilDictionary(), attachmentManager());
    }
    pf::Ref<pf::MutableDictionary> archiveDictionary() const override
    {
        pf::Ref<pf::MutableDictionary> dictionary = ZCPAttachmentDocument::archiveDictionary();
        // The key must match the one initWithDictionary reads, or a reopened document loses its
        // drawing. The entry joins the base class's dictionary, so both parts are saved.
        dictionary->setObject(canvas->archiveDictionary(), "canvas");
        return dictionary;
    }

    pf::Ref<ZCPCanvas> canvas;
};

inline pf::Class& DrawingDocument::classObject()
{
    // Defined on the first call; later calls answer the same object. Asking for the base's class
    // object as an argument gets that one defined first.
    static pf::Class& defined
        = pf::Class::define<DrawingDocument>("DrawingDocument", ZCPAttachmentDocument::classObject());
    return defined;
}

// Shows a canvas at zoom 1 and keeps the damage it is told of.
class StandInView final : public pf::Object, public ZCCanvasDisplayer {
public:
    static pf::Ref<StandInView> showing(ZCCanvas& canvas)
    {
        pf::Ref<StandInView> view = pf::make<StandInView>();
        view->m_canvas = &canvas;
        view->data = pf::make<ZCDisplayData>();
        // The data gets its view before the canvas gets the data, so the canvas is not handed data
        // without a view.
        view->data->setDisplayView(view.get());
        canvas.addDisplayData(*view->data);
        canvas.setCurrentDisplayView(view.get());
        return view;
    }
    pf::Object& displayerObject() override { return *this; }
    ZCCanvas* displayedCanvas() const override { return m_canvas.get(); }
    // Rectangles are appended and never cleared here, so a test interested in one step clears the
    // vector before it. Damage is kept even between a disable and a reenable, since those do
    // nothing.
    void doInvalidateRect(const pf::Rect& r) override { damage.push_back(r); }
    void doDrawInvalid() override { }
    void doDisableDrawInvalid() override { }
    void doReenableDrawInvalid() override { }

    pf::Ref<ZCDisplayData> data;
    std::vector<pf::Rect> damage;

private:
    // Weak, so the view does not keep the canvas alive; displayedCanvas() answers null once it is
    // gone.
    pf::Weak<ZCCanvas> m_canvas;
};

class ExtrasTest : public testing::Test {
protected:
    ExtrasTest()
    {
        pf::Application::setShared(nullptr);
        pf::WindowServer::setShared(nullptr);
        // The workspace that was shared before is kept, and the destructor puts it back.
        m_workspace = pf::Workspace::setShared(pf::Workspace::make(false));
        registerZeltDrawExtrasClasses();
        ZDDocument::registerDocumentClass<DrawingDocument>();
        // The unequal sides let a test notice width and height being swapped.
        pf::Ref<pf::Image> picture = pf::Image::make({40, 80});
        picture->addRepresentation(*pf::BitmapImageRep::make(40, 80, true));
        pf::FileManager::createFile(photo, picture->TIFFRepresentation()->view());
        pf::FileManager::createFile(notes, "notes");
        document = ZDDocument::document<DrawingDocument>();
        view = StandInView::showing(canvas());
        locator.anyView = document.get();
    }
    ~ExtrasTest() override
    {
        view = nullptr;
        // A test may have closed the document or dropped it already; both are checked so that it
        // is not closed twice.
        if (document && !document->isClosed())
            closeQuietly(*document);
        document = nullptr;
        pf::Workspace::setShared(m_workspace);
        pf::Application::setShared(nullptr);
        pf::WindowServer::setShared(nullptr);
    }

    ZCPCanvas& canvas() const { return *document->canvas; }
    ZDAttachmentManager& manager() const { return *document->attachmentManager(); }

    pf::Ref<ZDAttachment> attach(const std::string& path, int type)
    {
        return ZDAttachment::attachmentWithPath(path, type, manager());
    }
    // A new graphic for the file, added to the canvas in one recorded change.
    ZCPAttachmentGraphic& add(const std::string& path, int type, pf::Rect frame = {})
    {
        pf::Ref<ZCPAttachmentGraphic> graphic
            = ZCPAttachmentGraphic::graphicWithCanvas(&canvas(), *attach(path, type));
        // Only the width decides: with the default frame, or any frame of width 0, the graphic
        // keeps the bounds it was made with.
        if (frame.size.width > 0)
            graphic->setBounds(frame);
        ZCGraphicEdit edit(view.get(), {graphic});
        edit.add(*graphic);
        edit.end();
        // The local reference ends here, so the result is valid only while the canvas or the
        // recorded change holds the graphic.
        return *graphic;
    }
    void saveAs(DrawingDocument& drawing, const std::string& path)
    {
        // The script answers the panel in a user's place, so it has to be set before saveAs runs.
        pf::SavePanel::shared().setScript([path](pf::SavePanel& panel) {
            panel.chooseFilename(path);
            return pf::SavePanel::OKButton;
        });
        EXPECT_TRUE(drawing.saveAs(nullptr));
        // Dropping the shared panel drops the script with it, so a later save does not reuse this
        // path.
        pf::SavePanel::setShared(nullptr);
    }
    static void closeQuietly(DrawingDocument& drawing)
    {
        drawing.clean(nullptr);
        drawing.closeDocument(nullptr);
    }
    // Answers a separate document read from the file. The caller closes it, as the destructor
    // closes only the fixture's own.
    pf::Ref<DrawingDocument> reopen(const std::string& path)
    {
        return ZDDocument::documentWithContentsOfFile<DrawingDocument>(path);
    }

    ScratchDefaults defaults;
    // Declared before the two paths because they are built from it, and before the document so
    // that it outlives it.
    ScratchDirectory scratch;
    const std::string photo = scratch / "photo.tiff";
    const std::string notes = scratch / "notes.txt";
    pf::Ref<DrawingDocument> document;
    pf::Ref<StandInView> view;
    // The view's changes go to the document; those with no view to nobody unless a test says so.
    TestLedgerLocator locator;

private:
    pf::Ref<pf::Workspace> m_workspace;
};
