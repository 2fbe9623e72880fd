/*
 * Tests for attachment graphics: styles, archiving, sizes, drawing, client references and the
 * files of residents. Many go through a full round trip, writing a canvas or document and reading
 * it back, some after damaging the archive on purpose. A graphic on the canvas counts as one
 * client of its attachment, and several tests follow that count through replacement, removal and
 * undo. The last two follow a deleted picture's file on disk through saves, undo, redo and
 * closing. To read from disk alone, a test closes the document and lets go of its references
 * before reopening.
 */
#include "ExtrasFixture.h"

#include <ZeltBase/ZGObjectIdentifier.h>
#include <ZeltDraw/ZCGroup.h>
#include <ZeltDraw/ZCImage.h>
#include <algorithm>
#include <editledger/CMObjectChange.h>
#include <optional>
#include <pf/Array.h>
#include <pf/Log.h>
#include <pf/Number.h>
#include <pf/PropertyList.h>
#include <pf/RecordingContext.h>
#include <pf/String.h>
#include <pf/UserDefaults.h>

namespace {

// The style as the archive holds it; "(none)" stands for an absent key, which is what a graphic
// showing its picture writes.
std::string styleKey(const ZCGraphic& graphic)
{
    pf::Ref<pf::MutableDictionary> archive = graphic.archiveDictionary();
    auto* style = archive->objectForKeyAs<pf::String>("style");
    return style ? style->str() : "(none)";
}

// Takes the first graphic without checking that it is alone. An empty list or another kind of
// graphic throws and so fails the test.
ZCPAttachmentGraphic& only(const ZCCanvas& canvas)
{
    return dynamic_cast<ZCPAttachmentGraphic&>(*canvas.graphicsList().array().at(0));
}

// A plain text search in the saved tree: "photo.tiff" is also found inside ".photo.tiff". A
// missing tree file answers false.
bool treeNames(const std::string& directory, const std::string& name)
{
    std::optional<std::string> tree = pf::FileManager::contentsOfFile(directory + "/Wrapper.dictionary");
    return tree && tree->find(name) != std::string::npos;
}

// Sorted so that comparisons do not depend on the order of the listing. Hidden names are listed as
// well, and a missing folder reads as an empty one.
std::vector<std::string> residentFiles(const std::string& directory)
{
    std::vector<std::string> names
        = pf::FileManager::directoryContents(directory + "/Residents").value_or(std::vector<std::string>{});
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST_F(ExtrasTest, NewGraphicsShowTheFirstPictureTheFileHasAndArchiveTheStyleShown)
{
    // A row gives a file, the default for files without a picture, and the style expected on
    // screen and in the archive. A null default means that none is set.
    struct Case {
        std::string file;
        const char* plainDefault;
        int style;
        std::string archived;
    };
    const std::vector<Case> cases{
        {photo, nullptr, ZCPDisplayStyle::Image, "(none)"},
        {notes, nullptr, ZCPDisplayStyle::Icon, "Icon"},
        {notes, "2", ZCPDisplayStyle::Button, "Button"},
        // Out of range, as an old default may hold it: the button, and saving does not raise.
        {notes, "7", ZCPDisplayStyle::Button, "Button"},
        {notes, "-1", ZCPDisplayStyle::Button, "Button"},
    };
    for (const Case& each : cases) {
        // The default outlives a row, so it is set or removed anew for each one.
        if (each.plainDefault)
            defaults->setObject(pf::String::make(each.plainDefault), ZCPPlainFileDisplayStyleDefaultName);
        else
            defaults->removeObjectForKey(ZCPPlainFileDisplayStyleDefaultName);
        ZCPAttachmentGraphic& graphic = add(each.file, ZDAttachmentLinkType);
        EXPECT_EQ(graphic.displayStyle(), each.style)
            << each.file << " " << (each.plainDefault ? each.plainDefault : "");
        EXPECT_EQ(styleKey(graphic), each.archived);
        // A new graphic takes the size of what it shows, be it picture, icon or button.
        EXPECT_EQ(graphic.bounds().size, graphic.currentImage()->size());
    }
    EXPECT_EQ(dynamic_cast<ZCPAttachmentGraphic&>(*canvas().graphicsList().array().back()).bounds().size,
        (pf::Size{40, 80}));

    ZCPAttachmentGraphic& photoGraphic = add(photo, ZDAttachmentLinkType);
    // An unknown style set directly becomes the button, as it does when it comes from the default.
    photoGraphic.setDisplayStyle(9);
    EXPECT_EQ(photoGraphic.displayStyle(), ZCPDisplayStyle::Button);
    pf::Ref<pf::MutableDictionary> numeric = photoGraphic.archiveDictionary();
    // The archive normally holds a name. A number out of range is read as the button too, and is
    // written back by name.
    numeric->setObject(pf::String::make("5"), "style");
    EXPECT_EQ(
        styleKey(*ZCGraphic::graphicOfClass(ZCPAttachmentGraphic::classObject(), &canvas(), true, *numeric)),
        "Button");
}

TEST_F(ExtrasTest, ArchivedGraphicsShareMatchingAttachmentsAndNeedOne)
{
    ZCPAttachmentGraphic& first = add(photo, ZDAttachmentLinkType, {{0, 0}, {40, 80}});
    ZCPAttachmentGraphic& second = add(notes, ZDAttachmentLinkType);
    // Both graphics now show one attachment, so the archive names it twice and the reader has to
    // bring the two together again.
    second.setAttachment(first.attachment());
    pf::Ref<pf::MutableDictionary> archive = canvas().archiveDictionary();
    // A graphic whose archive names no attachment is dropped.
    pf::Ref<pf::MutableDictionary> orphan = first.archiveDictionary();
    orphan->removeObjectForKey("attachment");
    // Gets a number of its own, so that the lookup of 99 below can show that the dropped graphic
    // left no entry in the identifier map.
    orphan->setObject(pf::String::make("99"), "id");
    auto* graphics = archive->objectForKeyAs<pf::Array>("graphics");
    // The archived array is copied into a mutable one to take the orphan: two graphics plus one
    // make three.
    pf::Ref<pf::MutableArray> withOrphan = pf::MutableArray::withCapacity(3);
    for (std::size_t i = 0; i < graphics->count(); ++i)
        withOrphan->addObject(graphics->objectAtIndex(i));
    withOrphan->addObject(orphan);
    archive->setObject(withOrphan, "graphics");

    pf::Ref<ZCPCanvas> read = ZCPCanvas::canvasWithDictionary(*archive, &manager());
    ASSERT_EQ(read->graphicsList().count(), 2u);
    auto& a = dynamic_cast<ZCPAttachmentGraphic&>(*read->graphicsList().array()[0]);
    auto& b = dynamic_cast<ZCPAttachmentGraphic&>(*read->graphicsList().array()[1]);
    // The same object, not two attachments for one file; otherwise each graphic would count as a
    // client of its own copy.
    EXPECT_EQ(a.attachment(), b.attachment());
    EXPECT_EQ(read->objectIdentifier().objectForIdentifier(99), nullptr);

    // Read without a canvas, the attachment waits in its archive until the graphic has one.
    pf::Ref<ZCGraphic> loose = ZCGraphic::graphicOfClass(
        ZCPAttachmentGraphic::classObject(), nullptr, true, *first.archiveDictionary());
    auto& pending = dynamic_cast<ZCPAttachmentGraphic&>(*loose);
    // Nothing can be made without a manager, yet the graphic is valid, because it still refers to
    // an attachment.
    EXPECT_EQ(pending.attachment(), nullptr);
    EXPECT_TRUE(pending.isValid());
    // Getting a canvas gives the graphic a manager to ask, and the attachment is made at that
    // moment.
    pending.setCanvas(&canvas());
    ASSERT_NE(pending.attachment(), nullptr);
    // A new attachment for the same file, not the object the first graphic shows.
    EXPECT_NE(pending.attachment(), first.attachment());
    EXPECT_EQ(pending.attachment()->attachmentPath(), photo);
}

TEST_F(ExtrasTest, GraphicsOnTheCanvasHoldOneClientReferenceAndSavedResidentsSurviveReopening)
{
    ZCPAttachmentGraphic& graphic = add(photo, ZDAttachmentResidentType);
    // The extra Ref keeps the object alive for the checks without counting as a client: the count
    // is 1, for the graphic.
    pf::Ref<ZDAttachment> held(graphic.attachment());
    ZDAttachment& resident = *held;
    EXPECT_EQ(resident.clientCount(), 1);
    const std::string path = scratch / "saved.drawing";
    saveAs(*document, path);
    const std::string residentFile = path + "/Residents/photo.tiff";
    ASSERT_TRUE(pf::FileManager::fileExists(residentFile));

    // Replacing the attachment moves the reference.
    pf::Ref<ZDAttachment> link = attach(notes, ZDAttachmentLinkType);
    // The resident goes from 1 to 0 and the link from 0 to 1; setting the resident again turns
    // both around.
    graphic.setAttachment(link.get());
    EXPECT_EQ(resident.clientCount(), 0);
    EXPECT_EQ(link->clientCount(), 1);
    graphic.setAttachment(&resident);
    EXPECT_EQ(link->clientCount(), 0);
    // When its count falls to zero, the link leaves the manager's list, though the Ref here still
    // holds the object.
    EXPECT_FALSE(manager().containsAttachment(*link));

    // Document, view and attachment are let go, so that what follows is read from the folder and
    // not from objects in memory.
    closeQuietly(*document);
    view = nullptr;
    document = nullptr;
    held = nullptr;
    // Opening and closing must not count as deleting the picture. The second round would find the
    // file missing if the first close had removed it.
    for (int round = 0; round < 2; ++round) {
        pf::Ref<DrawingDocument> opened = reopen(path);
        ASSERT_TRUE(opened);
        ZCPAttachmentGraphic& restored = only(*opened->canvas);
        ASSERT_NE(restored.attachment(), nullptr);
        EXPECT_EQ(restored.attachment()->clientCount(), 1);
        EXPECT_TRUE(restored.holdsAttachmentReference());
        closeQuietly(*opened);
        opened = nullptr;
        EXPECT_TRUE(pf::FileManager::fileExists(residentFile)) << "round " << round;
    }

    // Removal gives the reference back; undo takes it again.
    document = reopen(path);
    // The edit below is recorded through the view and the locator, so both must point to the
    // reopened document.
    view = StandInView::showing(canvas());
    locator.anyView = document.get();
    ZCPAttachmentGraphic& restored = only(canvas());
    pf::Ref<ZDAttachment> kept(restored.attachment());
    ZCGraphicEdit edit(view.get(), {pf::Ref<ZCGraphic>(&restored)});
    edit.remove(restored);
    edit.end();
    // Off the canvas the graphic is no client any more, even though the undo step still keeps it.
    EXPECT_EQ(kept->clientCount(), 0);
    document->undo(nullptr);
    EXPECT_EQ(kept->clientCount(), 1);
    EXPECT_EQ(canvas().graphicsList().count(), 1u);
}

// In a group, at any depth, as at the top level: a graphic whose archive names no attachment is not
// made, the group keeps the others and takes their frame, and the canvas reads the same once written.
TEST_F(ExtrasTest, AGroupedGraphicWhoseArchiveNamesNoAttachmentIsNotMade)
{
    // The two frames lie side by side: together {0, 0, 140, 80}, and {0, 0, 40, 80} once the
    // damaged graphic is gone.
    ZCPAttachmentGraphic& kept = add(photo, ZDAttachmentLinkType, {{0, 0}, {40, 80}});
    ZCPAttachmentGraphic& damaged = add(notes, ZDAttachmentLinkType, {{100, 0}, {40, 80}});
    const std::int32_t damagedID = damaged.uniqueID();
    // Builds a group's archive by hand, since the damaged component has to be put in as a
    // dictionary.
    auto groupOf = [](std::vector<pf::Ref<pf::Object>> components, int id) {
        pf::Ref<pf::MutableDictionary> group = pf::MutableDictionary::make();
        group->setObject(pf::String::make("group"), "type");
        group->setObject(pf::String::make(std::to_string(id)), "id");
        group->setObject(pf::Array::make(std::move(components)), "components");
        return group;
    };
    // Four runs: the damaged graphic directly in a group or one group deeper, with its attachment
    // missing or its attachment number set to -1.
    for (bool nested : {false, true})
        for (const char* damage : {"attachment", "attachmentID"}) {
            SCOPED_TRACE(std::string(damage) + (nested ? " nested" : ""));
            pf::Ref<pf::MutableDictionary> archive = damaged.archiveDictionary();
            if (std::string_view(damage) == "attachment")
                archive->removeObjectForKey(damage);
            else
                archive->setObject(pf::String::make("-1"), damage);
            pf::Ref<pf::MutableDictionary> group = groupOf({kept.archiveDictionary(), archive}, 50);
            // The first group becomes the single component of an outer one, so the damaged graphic
            // lies two levels down.
            if (nested)
                group = groupOf({group}, 51);
            pf::Ref<pf::MutableDictionary> canvasArchive = canvas().archiveDictionary();
            canvasArchive->setObject(pf::Array::make({group}), "graphics");

            pf::Ref<ZCPCanvas> read = ZCPCanvas::canvasWithDictionary(*canvasArchive, &manager());
            ASSERT_EQ(read->graphicsList().count(), 1u);
            // In the nested runs the top graphic is the outer group, and the group of interest is
            // its first component.
            auto* holder = dynamic_cast<ZCGroup*>(read->graphicsList().array()[0].get());
            if (nested)
                holder = dynamic_cast<ZCGroup*>(holder->list().at(0).get());
            ASSERT_NE(holder, nullptr);
            ASSERT_EQ(holder->list().size(), 1u);
            auto& left = dynamic_cast<ZCPAttachmentGraphic&>(*holder->list()[0]);
            EXPECT_NE(left.attachment(), nullptr);
            // The graphic that stays must still belong to the group after the group's list has
            // been replaced.
            EXPECT_EQ(left.ownerGroup(), holder);
            EXPECT_EQ(holder->bounds(), (pf::Rect{{0, 0}, {40, 80}}));
            // The dropped graphic's number must be free, as if it had not been read.
            EXPECT_EQ(read->objectIdentifier().objectForIdentifier(damagedID), nullptr);

            // The repaired canvas is written, read and written again. Equal texts show that the
            // first read left nothing for a second one to repair.
            const std::string once = pf::propertyListText(*read->archiveDictionary());
            pf::Ref<ZCPCanvas> again = ZCPCanvas::canvasWithDictionary(
                *pf::dynamicCast<pf::Dictionary>(pf::propertyListFromText(once)), &manager());
            EXPECT_EQ(pf::propertyListText(*again->archiveDictionary()), once);
        }
}

// A damaged attachment in a saved drawing reads as the same drawing once written back and read again:
// the attachment is kept with whatever could be made of it, never dropped by the second read.
TEST_F(ExtrasTest, ADamagedAttachmentReadsTheSameAfterAWriteAndARead)
{
    // A piece of the saved text and what to put in its place; each row starts again from the
    // undamaged text.
    struct Case {
        const char* found;
        const char* damaged;
    };
    add(photo, ZDAttachmentResidentType);
    const std::string path = scratch / "saved.drawing";
    saveAs(*document, path);
    closeQuietly(*document);
    view = nullptr;
    document = nullptr;
    const std::string file = path + "/" + ZDDocument::documentArchiveName();
    const std::string saved = *pf::FileManager::contentsOfFile(file);

    for (Case row : std::vector<Case>{
             {"residentPath=", "residPath="}, // no file named
             {"residentPath=Residents/photo.tiff", "residentPath=Residents"}, // a folder named
             {"uniqueID=1;", "uniqueID=-1e39;"}, // an identifier that means none
             // Not in the tree and no document named: copied in from where it came from.
             {"residentPath=Residents/photo.tiff;uniqueID=1;wrapperPath=",
                 "residentPath=Residents/photo;uniqueID=1;Path="},
         }) {
        SCOPED_TRACE(row.damaged);
        std::string damaged = saved;
        std::size_t at = damaged.find(row.found);
        // If the archive stops containing the piece, the row fails here instead of passing on an
        // undamaged file.
        ASSERT_NE(at, std::string::npos) << saved;
        damaged.replace(at, std::string_view(row.found).size(), row.damaged);
        ASSERT_TRUE(pf::FileManager::createFile(file, damaged));

        std::string texts[2];
        // The first pass reads the damaged file and writes out what it made of it; the second
        // reads that result.
        for (std::string& text : texts) {
            pf::Ref<DrawingDocument> read = reopen(path);
            ASSERT_TRUE(read);
            ASSERT_EQ(read->canvas->graphicsList().count(), 1u);
            ASSERT_NE(only(*read->canvas).attachment(), nullptr);
            text = pf::propertyListText(*read->archiveDictionary());
            closeQuietly(*read);
            // Written after the close, so that the close cannot disturb the text the next pass
            // reads.
            ASSERT_TRUE(pf::FileManager::createFile(file, text));
        }
        EXPECT_EQ(texts[1], texts[0]);
    }
    // Puts the undamaged archive back in the folder.
    ASSERT_TRUE(pf::FileManager::createFile(file, saved));
}

// A canvas read without an attachment manager keeps each attachment as it was archived, so a
// damaged one is written back as read and reads again the same, as through a document.
TEST_F(ExtrasTest, ADamagedAttachmentReadWithoutAManagerReadsTheSameAfterAWrite)
{
    ZCPAttachmentGraphic& graphic = add(notes, ZDAttachmentLinkType, {{0, 0}, {40, 80}});
    const std::int32_t graphicID = graphic.uniqueID();
    // A number that means none, an array and an empty dictionary: the last two are not numbers at
    // all.
    for (const char* uniqueID : {"-1", "(1)", "{}"}) {
        SCOPED_TRACE(uniqueID);
        pf::Ref<pf::MutableDictionary> archived = graphic.archiveDictionary();
        // The attachment's entries are copied into a mutable dictionary, where the identifier can
        // be replaced.
        pf::Ref<pf::MutableDictionary> attachment = pf::MutableDictionary::make();
        attachment->addEntriesFromDictionary(*archived->objectForKeyAs<pf::Dictionary>("attachment"));
        attachment->setObject(pf::propertyListFromText(uniqueID), "uniqueID");
        archived->setObject(attachment, "attachment");
        pf::Ref<pf::MutableDictionary> canvasArchive = canvas().archiveDictionary();
        canvasArchive->setObject(pf::Array::make({archived}), "graphics");

        std::string texts[2];
        std::string text = pf::propertyListText(*canvasArchive);
        for (std::string& written : texts) {
            // Without a manager no attachment is made, so the graphic has to carry its archived
            // form along unchanged.
            pf::Ref<ZCPCanvas> read = ZCPCanvas::canvasWithDictionary(
                *pf::dynamicCast<pf::Dictionary>(pf::propertyListFromText(text)), nullptr);
            ASSERT_EQ(read->graphicsList().count(), 1u);
            auto& restored = dynamic_cast<ZCPAttachmentGraphic&>(*read->graphicsList().array()[0]);
            // The damaged number belongs to the attachment; the graphic's own must come through
            // untouched.
            EXPECT_EQ(restored.uniqueID(), graphicID);
            EXPECT_TRUE(restored.refersToAttachment());
            // The text just written is also the input of the next pass.
            written = text = pf::propertyListText(*read->archiveDictionary());
        }
        EXPECT_EQ(texts[1], texts[0]);
        // A document reads what was written as it reads the first archive.
        pf::Ref<ZCPCanvas> inDocument = ZCPCanvas::canvasWithDictionary(
            *pf::dynamicCast<pf::Dictionary>(pf::propertyListFromText(texts[1])), &manager());
        ASSERT_EQ(inDocument->graphicsList().count(), 1u);
        EXPECT_NE(dynamic_cast<ZCPAttachmentGraphic&>(*inDocument->graphicsList().array()[0]).attachment(),
            nullptr);
    }
}

TEST_F(ExtrasTest, OnlyPicturesResizeAndNaturalRatiosComeFromThePicture)
{
    // The size expected after fitting to the natural ratio, and whether the style lets the graphic
    // be resized.
    struct Case {
        int style;
        pf::Size natural;
        bool resizes;
    };
    // The box is 100 by 50. The 40 by 80 photo fits at min(100 / 40, 50 / 80) = 0.625, giving 25
    // by 50; the icon and the button are square and give 50 by 50.
    for (const Case& each : std::vector<Case>{{ZCPDisplayStyle::Image, {25, 50}, true},
             {ZCPDisplayStyle::Icon, {50, 50}, false}, {ZCPDisplayStyle::Button, {50, 50}, false}}) {
        ZCPAttachmentGraphic& graphic = add(photo, ZDAttachmentLinkType);
        graphic.setDisplayStyle(each.style);
        graphic.setBounds({{10, 10}, {100, 50}});
        EXPECT_EQ(graphic.willGraphicResize(), each.resizes);
        // (110, 60) is the far corner of the bounds, 10 + 100 and 10 + 50, where a graphic that
        // can be resized has a knob.
        EXPECT_EQ(graphic.knobHit({110, 60}, true) > 0, each.resizes) << each.style;
        graphic.sizeToNaturalAspectRatio();
        EXPECT_EQ(graphic.bounds().size, each.natural) << each.style;
        graphic.sizeToOriginalSize();
        EXPECT_EQ(graphic.bounds().size, graphic.attachmentImage()->originalSize());
    }
}

TEST_F(ExtrasTest, DrawingFramesWhileResizingAndGraphicsThatCannotResizeShowAPaleFrame)
{
    ZCPAttachmentGraphic& graphic = add(notes, ZDAttachmentLinkType, {{10, 10}, {48, 48}});
    pf::Ref<pf::RecordingContext> context = pf::RecordingContext::make();
    // Sends drawing to the recording context for as long as focus lives.
    pf::GraphicsContext::Focus focus(*context);
    // The notes file is shown by its icon, which cannot be resized, so a light gray frame stands
    // in for the knobs.
    graphic.drawKnobs({{0, 0}, {200, 200}});
    EXPECT_EQ(context->operatorNames(), (std::vector<std::string>{"setgray", "setlinewidth", "rectstroke"}));
    EXPECT_EQ(context->operations()[0].operands, (std::vector<double>{pf::gray::LightGray}));
    context->clear();
    graphic.startResize();
    graphic.drawGraphic();
    graphic.drawKnobs({{0, 0}, {200, 200}});
    // The two calls together leave one frame: during a resize the content and the pale knob frame
    // are not drawn in addition.
    EXPECT_EQ(context->operatorNames(), (std::vector<std::string>{"setgray", "setlinewidth", "rectstroke"}));
    // The second operation is the line width, which is hair thin while resizing.
    EXPECT_FLOAT_EQ(context->operations()[1].operands.at(0), 0.15);
    graphic.finishResize();
}

TEST_F(ExtrasTest, DoubleClickOpensTheFile)
{
    // The open request must carry the attachment's path, once, and the double click must cope with
    // a null event.
    add(notes, ZDAttachmentLinkType).doubleClick(nullptr);
    EXPECT_EQ(pf::Workspace::shared().openedFiles(), (std::vector<std::string>{notes}));
}

TEST_F(ExtrasTest, StyleAndAttachmentChangesTitleThemselvesAndUndo)
{
    ZCPAttachmentGraphic& graphic = add(photo, ZDAttachmentLinkType);
    // A plain pointer suffices, since the recorded change needs this attachment for its undo.
    ZDAttachment* before = graphic.attachment();
    {
        // The scope opens a change around the setter, and the undo title shows that the change
        // took its name from what was altered.
        CMChangeScope change(*CMObjectChange::objectChangeWithObject(graphic), view.get());
        graphic.setDisplayStyle(ZCPDisplayStyle::Button);
        change.end();
    }
    EXPECT_EQ(document->undoMenuTitle(), "Undo Apperance Change");
    {
        CMChangeScope change(*CMObjectChange::objectChangeWithObject(graphic), view.get());
        EXPECT_TRUE(graphic.makeAttachmentResident());
        // The attachment is a resident by now, so the second call answers false and makes no
        // further copy.
        EXPECT_FALSE(graphic.makeAttachmentResident());
        change.end();
    }
    EXPECT_EQ(document->undoMenuTitle(), "Undo filename change");
    // Nothing has been undone yet, so the redo item bears its plain title.
    EXPECT_EQ(document->redoMenuTitle(), "Redo");
    document->undo(nullptr);
    // The first undo takes back the copy alone; the style, an earlier step, follows with the
    // second.
    EXPECT_EQ(graphic.attachment(), before);
    EXPECT_EQ(before->clientCount(), 1);
    document->undo(nullptr);
    EXPECT_EQ(graphic.displayStyle(), ZCPDisplayStyle::Image);

    // The attachment shown already: nothing to redraw.
    view->damage.clear();
    graphic.setAttachment(before);
    EXPECT_TRUE(view->damage.empty());
}

// A deleted picture's file is left out of the trees of the saves after the deletion, so that no later
// save looks for it, and out of the folder once the document closes. A picture that leaves the
// canvas to join a group keeps its file.
TEST_F(ExtrasTest, APictureDeletedAndSavedIsLeftOutOfTheSavedTreeAndLaterSaves)
{
    ZCPAttachmentGraphic& graphic = add(photo, ZDAttachmentResidentType);
    const std::string path = scratch / "deleted.drawing";
    saveAs(*document, path);
    const std::string residentFile = path + "/Residents/photo.tiff";
    ASSERT_TRUE(pf::FileManager::fileExists(residentFile));
    auto treeNamesPicture = [](const std::string& directory) {
        std::optional<std::string> tree = pf::FileManager::contentsOfFile(directory + "/Wrapper.dictionary");
        return tree && tree->find("photo.tiff") != std::string::npos;
    };
    ASSERT_TRUE(treeNamesPicture(path));

    // Deletes a graphic as an edit of its own, so that one undo brings it back.
    auto remove = [&](ZCGraphic& shown) {
        ZCGraphicEdit edit(view.get(), {pf::Ref<ZCGraphic>(&shown)});
        edit.remove(shown);
        edit.end();
    };
    remove(graphic);
    // An undone deletion must leave no trace: the graphic is a client again and the next save
    // keeps the file.
    document->undo(nullptr);
    ASSERT_EQ(canvas().graphicsList().count(), 1u);
    EXPECT_EQ(only(canvas()).attachment()->clientCount(), 1);
    ASSERT_TRUE(document->save(nullptr));
    EXPECT_TRUE(treeNamesPicture(path));
    EXPECT_TRUE(pf::FileManager::fileExists(residentFile));

    {
        // Held here, because the graphic is about to leave the canvas list and is put back further
        // down.
        pf::Ref<ZCGraphic> picture(&only(canvas()));
        pf::Ref<ZCGroup> group = ZCGraphic::graphicWithCanvas<ZCGroup>(&canvas());
        // The group takes the picture before the edit, which then swaps the two on the canvas. The
        // picture remains in use though it is off the top level.
        group->setList({picture});
        ZCGraphicEdit edit(view.get(), {picture});
        edit.remove(*picture);
        edit.add(*group);
        edit.end();
        ASSERT_TRUE(document->save(nullptr));
        EXPECT_TRUE(treeNamesPicture(path));
        // The group is emptied and the picture's owner cleared, so that removing the group does
        // not take the picture with it and the picture returns as a graphic of its own.
        group->setList({});
        ZCGraphicEdit back(view.get(), {pf::Ref<ZCGraphic>(group)});
        back.remove(*group);
        picture->setOwnerGroup(nullptr);
        back.add(*picture);
        back.end();
        ASSERT_EQ(&only(canvas()), picture.get());
    }

    remove(only(canvas()));
    // Collects the log from the final deletion on, for the check that no later save went looking
    // for the missing file.
    pf::LogCapture log;
    ASSERT_TRUE(document->save(nullptr));
    EXPECT_FALSE(treeNamesPicture(path));
    // The file is gone from its visible name as soon as the save is done, before the document
    // closes.
    EXPECT_FALSE(pf::FileManager::fileExists(residentFile));
    closeQuietly(*document);
    view = nullptr;
    document = nullptr;
    EXPECT_FALSE(pf::FileManager::fileExists(residentFile));

    pf::Ref<DrawingDocument> opened = reopen(path);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->canvas->graphicsList().count(), 0u);
    ASSERT_TRUE(opened->save(nullptr));
    // A save under a new name goes through the files again, and the deleted picture must not turn
    // up in the new tree either.
    saveAs(*opened, scratch / "copy.drawing");
    EXPECT_FALSE(treeNamesPicture(scratch / "copy.drawing"));
    closeQuietly(*opened);
    for (const std::string& line : log.lines())
        EXPECT_EQ(line.find("Could not find file"), std::string::npos) << line;
}

// A picture deleted and then saved, and saved again under another name or not, comes back by undo
// with its file and its picture and is saved with them. Until then its file is kept hidden in the
// document's folder, out of the way of a new file of its name (a save as takes it along and leaves
// nothing in the folder it left); redoing the deletion and closing removes it.
TEST_F(ExtrasTest, APictureDeletedSavedAndUndoneComesBackWithItsFileAndIsSavedWithIt)
{
    // Two passes: the deletion is followed by a save in place, or by that and a save under another
    // name.
    for (bool saveAsAnother : {false, true}) {
        SCOPED_TRACE(saveAsAnother ? "saved as another" : "saved in place");
        // The first pass closes the document at its end, so the second needs a new one, with a
        // view and locator to match.
        if (!document || document->isClosed()) {
            document = ZDDocument::document<DrawingDocument>();
            view = StandInView::showing(canvas());
            locator.anyView = document.get();
        }
        add(photo, ZDAttachmentResidentType);
        const std::string first = scratch / (saveAsAnother ? "first.drawing" : "kept.drawing");
        saveAs(*document, first);
        {
            ZCGraphicEdit edit(view.get(), {pf::Ref<ZCGraphic>(&only(canvas()))});
            edit.remove(only(canvas()));
            edit.end();
        }
        ASSERT_TRUE(document->save(nullptr));
        const std::string path = saveAsAnother ? scratch / "second.drawing" : first;
        if (saveAsAnother) {
            saveAs(*document, path);
            // Saving as another took the hidden file along, so the first folder has no resident
            // left, hidden or not.
            EXPECT_TRUE(residentFiles(first).empty());
        }
        // The search would find the hidden name too, so neither ".photo.tiff" nor "photo.tiff"
        // stands in the tree.
        EXPECT_FALSE(treeNames(path, "photo.tiff"));
        // The leading dot hides the file and leaves the name photo.tiff free for a new one, while
        // undo can still bring the old one back.
        EXPECT_EQ(residentFiles(path), std::vector<std::string>{".photo.tiff"});
        ASSERT_TRUE(document->canUndo());

        document->undo(nullptr);
        // The saved folder no longer matches the canvas, so the undo has to leave the document in
        // need of a save.
        EXPECT_TRUE(document->isDirty());
        ASSERT_EQ(canvas().graphicsList().count(), 1u);
        ZCPAttachmentGraphic& back = only(canvas());
        ASSERT_NE(back.attachment(), nullptr);
        // In the folder the document lives in now, which in the second pass is not the one the
        // picture was first saved to.
        EXPECT_EQ(back.attachment()->attachmentPath(), path + "/Residents/photo.tiff");
        EXPECT_EQ(back.attachment()->attachmentName(), "photo.tiff");
        // The picture itself has to load again; a right path alone would not show that the file
        // came back whole.
        ASSERT_TRUE(back.attachment()->contentImage());
        EXPECT_EQ(back.attachment()->contentImage()->size(), (pf::Size{40, 80}));
        EXPECT_EQ(back.currentImage()->size(), (pf::Size{40, 80}));
        ASSERT_TRUE(document->save(nullptr));
        EXPECT_TRUE(treeNames(path, "photo.tiff"));
        // The visible name has replaced the hidden one, and no second copy is left beside it.
        EXPECT_EQ(residentFiles(path), std::vector<std::string>{"photo.tiff"});

        // Deleted again and saved, then the deletion undone and redone: the close takes the file.
        document->redo(nullptr);
        ASSERT_TRUE(document->save(nullptr));
        document->undo(nullptr);
        // No save follows this redo. The undo before it brought the visible name back, and hiding
        // the file is the work of a save, so it is still listed by that name.
        document->redo(nullptr);
        EXPECT_EQ(residentFiles(path), std::vector<std::string>{"photo.tiff"}) << "shown again by the undo";
        closeQuietly(*document);
        // After the close no undo can ask for the picture, so its file leaves the folder, hidden
        // or not.
        EXPECT_TRUE(residentFiles(path).empty());

        pf::Ref<DrawingDocument> opened = reopen(path);
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->canvas->graphicsList().count(), 0u);
        closeQuietly(*opened);
    }
}
