/*
 * Tests for replacing the file behind an attachment graphic and for turning links into residents.
 * They follow which attachment a graphic shows, which file carries the removal mark and which
 * document records the step, through do, undo and redo. The fixture supplies the document, canvas,
 * view, ledger locator and sample files. Attachments compared later are held in a Ref, so that a
 * pointer stays valid after the graphic has moved on to another one.
 */
#include "ExtrasFixture.h"

#include <ZeltDrawExtras/ZCPAttachmentGraphicChange.h>
#include <ZeltFolio/ZDFileArchivist.h>

namespace {

// Also false for null, for a link and for a resident without an archivist, so a false answer alone
// does not prove that a resident exists.
bool marked(ZDAttachment* attachment)
{
    auto* resident = dynamic_cast<ZDFileResident*>(attachment);
    return resident && resident->archivist() && resident->archivist()->markedForRemoval();
}

} // namespace

TEST_F(ExtrasTest, MakingAllResidentCopiesEveryLinkInOneStep)
{
    // With no links on the canvas the command must leave no undo step.
    canvas().makeAllAttachmentGraphicsResident(nullptr);
    EXPECT_FALSE(document->canUndo());

    ZCPAttachmentGraphic& first = add(photo, ZDAttachmentLinkType);
    ZCPAttachmentGraphic& resident = add(notes, ZDAttachmentResidentType);
    ZCPAttachmentGraphic& second = add(notes, ZDAttachmentLinkType);
    ZDAttachment* keptResident = resident.attachment();
    pf::Ref<ZDAttachment> firstLink(first.attachment());
    pf::Ref<ZDAttachment> secondLink(second.attachment());
    // Forgets the steps of the three additions, so that canUndo being false after one undo proves
    // the conversion was a single step.
    document->reset(nullptr);

    canvas().makeAllAttachmentGraphicsResident(nullptr);
    EXPECT_EQ(document->undoMenuTitle(), "Undo filename change");
    for (ZCPAttachmentGraphic* graphic : {&first, &second})
        EXPECT_NE(dynamic_cast<ZDFileResident*>(graphic->attachment()), nullptr);
    // A graphic that was resident from the start keeps the very same attachment instead of getting
    // a fresh copy.
    EXPECT_EQ(resident.attachment(), keptResident);

    document->undo(nullptr);
    EXPECT_EQ(first.attachment(), firstLink.get());
    EXPECT_EQ(second.attachment(), secondLink.get());
    EXPECT_FALSE(document->canUndo());
}

TEST_F(ExtrasTest, ADocumentReadFromDiskMakesAFreshManagerThatFindsItsResidents)
{
    add(photo, ZDAttachmentResidentType);
    const std::string path = scratch / "kept.drawing";
    saveAs(*document, path);
    ZDAttachmentManager* before = &manager();
    pf::Ref<DrawingDocument> opened = reopen(path);
    ASSERT_TRUE(opened);
    ASSERT_NE(opened->attachmentManager(), nullptr);
    // The manager belongs to the opened document and is not the one that made the file, which is
    // still alive for the comparison.
    EXPECT_NE(opened->attachmentManager(), before);
    pf::Ref<pf::MutableDictionary> archive = opened->archiveDictionary();
    // The manager is left out of the archive; a reader makes its own.
    EXPECT_EQ(archive->objectForKey("attachmentManager"), nullptr);
    auto& graphic = dynamic_cast<ZCPAttachmentGraphic&>(*opened->canvas->graphicsList().array().at(0));
    EXPECT_EQ(graphic.attachment()->manager(), opened->attachmentManager());
    // The resident is found inside the opened folder, not at the place the photo was first copied
    // from.
    EXPECT_EQ(graphic.attachment()->attachmentPath(), path + "/Residents/photo.tiff");
    closeQuietly(*opened);
}

TEST_F(ExtrasTest, AFileChangeSwapsAttachmentsAndTheirRemovalMarks)
{
    ZCPAttachmentGraphic& graphic = add(photo, ZDAttachmentResidentType);
    pf::Ref<ZDAttachment> old(graphic.attachment());
    // The new file is of another kind than the old one; what carries over is that the attachment
    // is a resident.
    pf::Ref change = pf::make<ZCPAttachmentGraphicChange>(view.get(), graphic, notes);
    change->doChangeInView(view.get());
    // A plain pointer will do, because the change keeps the new attachment across undo and redo.
    ZDAttachment* made = change->newAttachment();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<ZDFileResident*>(made), nullptr);
    EXPECT_EQ(graphic.attachment(), made);
    EXPECT_EQ(document->undoMenuTitle(), "Undo filename change");
    EXPECT_TRUE(marked(old.get()));
    EXPECT_FALSE(marked(made));

    // Two rounds, since a mark left behind by the first undo or redo would show up in the second.
    for (int round = 0; round < 2; ++round) {
        document->undo(nullptr);
        EXPECT_EQ(graphic.attachment(), old.get());
        EXPECT_FALSE(marked(old.get()));
        EXPECT_TRUE(marked(made));
        document->redo(nullptr);
        EXPECT_EQ(graphic.attachment(), made);
        EXPECT_TRUE(marked(old.get()));
        EXPECT_FALSE(marked(made));
    }
}

TEST_F(ExtrasTest, AFileChangeWithNoViewIsRecordedByTheDocumentOfTheGraphicsCanvas)
{
    // Another document is the key window's: a change with no view must not land there.
    pf::Ref<DrawingDocument> other = ZDDocument::document<DrawingDocument>();
    locator.key = other.get();
    // With the canvas shown nowhere, no view can be found and the change has to be routed to the
    // canvas's document.
    canvas().setCurrentDisplayView(nullptr);
    ZCPAttachmentGraphic& graphic = add(photo, ZDAttachmentResidentType);
    pf::Ref<ZDAttachment> old(graphic.attachment());
    document->clean(nullptr);

    pf::Ref change = pf::make<ZCPAttachmentGraphicChange>(nullptr, graphic, notes);
    change->doChange();
    EXPECT_TRUE(change->isRecorded());
    EXPECT_TRUE(document->canUndo());
    EXPECT_FALSE(other->canUndo());
    EXPECT_TRUE(marked(old.get()));

    // Unrecorded, the change cannot be taken back: the old file keeps its place.
    ZCPAttachmentGraphic& second = add(photo, ZDAttachmentResidentType);
    pf::Ref<ZDAttachment> secondOld(second.attachment());
    // While changes are disabled the graphic still switches to the new file, but no undo could
    // bring the old one back, so it must not be marked.
    document->disableChanges(nullptr);
    pf::Ref unrecorded = pf::make<ZCPAttachmentGraphicChange>(nullptr, second, notes);
    unrecorded->doChange();
    document->enableChanges(nullptr);
    EXPECT_FALSE(unrecorded->isRecorded());
    EXPECT_EQ(second.attachment(), unrecorded->newAttachment());
    EXPECT_FALSE(marked(secondOld.get()));
    closeQuietly(*other);
}

TEST_F(ExtrasTest, AFileChangeToAPathNoKindAcceptsChangesNothing)
{
    ZCPAttachmentGraphic& graphic = add(photo, ZDAttachmentResidentType);
    pf::Ref<ZDAttachment> old(graphic.attachment());
    std::size_t listed = manager().attachments().size();
    // The file does not exist, so no attachment can be made from it.
    pf::Ref change = pf::make<ZCPAttachmentGraphicChange>(view.get(), graphic, scratch / "missing.txt");
    change->doChangeInView(view.get());
    EXPECT_EQ(change->newAttachment(), nullptr);
    EXPECT_EQ(graphic.attachment(), old.get());
    EXPECT_FALSE(marked(old.get()));
    // The failed attempt leaves nothing listed in the manager, and the change is closed all the
    // same.
    EXPECT_EQ(manager().attachments().size(), listed);
    EXPECT_FALSE(change->isOpen());
}
