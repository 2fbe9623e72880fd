/*
 * Exercises pasteboards from declaring types, through storing data or having an owner supply it on
 * demand, to reading it back as bytes, strings, property lists, colours and images. Types must be
 * declared before data is set for them, and declaring again empties the board. Named boards and
 * file filters are registered process-wide, so the tests release the boards they name and remove
 * the filters they add. File filters work lazily as well: the conversion runs when the converted
 * type is read.
 */
#include <fstream>
#include <gtest/gtest.h>
#include <pf/Array.h>
#include <pf/CairoContext.h>
#include <pf/Color.h>
#include <pf/Data.h>
#include <pf/Dictionary.h>
#include <pf/Image.h>
#include <pf/ImageRep.h>
#include <pf/Pasteboard.h>
#include <pf/String.h>
#include <testsupport/ScratchDirectory.h>

namespace {

using pf::Pasteboard;
using Types = std::vector<std::string>;

constexpr std::string_view ListType = "Test Graphics v1";
constexpr std::string_view BytesType = "Test Bytes";
constexpr std::string_view PictureType = "Test Picture";

// Provides the picture type only when asked, and counts the requests.
class LazyOwner final : public pf::Object, public pf::PasteboardOwner {
public:
    void pasteboardProvideDataForType(Pasteboard& pasteboard, std::string_view type) override
    {
        // The request is noted before the type is checked, so asked also shows requests that the
        // owner could not meet.
        asked.emplace_back(type);
        if (type == PictureType)
            pasteboard.setData("picture bytes", type);
    }
    Types asked;
};

// A fresh pasteboard of its own for each test.
class PasteboardTest : public testing::Test {
protected:
    // Takes the board out of the global registry, where it could otherwise outlive the test.
    ~PasteboardTest() override { board->releaseGlobally(); }
    pf::Ref<Pasteboard> board = Pasteboard::withUniqueName();
};

TEST_F(PasteboardTest, PropertyListsAndDataRoundTripAndTheOwnerProvidesTheRestWhenAsked)
{
    auto owner = pf::make<LazyOwner>();
    int before = board->changeCount();
    // Declaring raises the change count by one and returns the new value, however many types are
    // listed.
    int count = board->declareTypes(
        {std::string(ListType), std::string(BytesType), std::string(PictureType)}, owner.get());
    EXPECT_EQ(count, before + 1);
    EXPECT_EQ(
        board->types(), (Types{std::string(ListType), std::string(BytesType), std::string(PictureType)}));

    auto list = pf::MutableDictionary::make();
    auto items = pf::MutableArray::make();
    items->addObject(pf::String::make("a box"));
    // Spaces, semicolons and quotes have a meaning in property list text, so this string comes
    // back intact only if it is quoted and escaped properly.
    items->addObject(pf::String::make("two words; \"quoted\""));
    list->setObject(items, "selectionArray");
    ASSERT_TRUE(board->setPropertyList(*list, ListType));
    // The explicit length of 9 is needed: without it the string would end at the leading zero byte
    // and be empty. The bytes check that data is neither cut at a zero nor treated as text.
    const std::string bytes{"\0\x01\xff\n tail", 9};
    ASSERT_TRUE(board->setData(bytes, BytesType));
    EXPECT_TRUE(owner->asked.empty()) << "nothing is provided before it is read";

    pf::Ref<pf::Object> read = board->propertyListForType(ListType);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isEqual(*list));
    ASSERT_TRUE(board->dataForType(BytesType));
    EXPECT_EQ(board->dataForType(BytesType)->view(), bytes);
    EXPECT_TRUE(owner->asked.empty()) << "data given at once is not asked for";

    // The first read calls the owner, which stores the bytes through setData; the second finds
    // them on the board. The change count has to stay the same, or a reader comparing counts would
    // take a mere read for new contents.
    EXPECT_EQ(board->stringForType(PictureType), "picture bytes");
    EXPECT_EQ(board->stringForType(PictureType), "picture bytes");
    EXPECT_EQ(owner->asked, (Types{std::string(PictureType)})) << "the owner is asked once";
    EXPECT_EQ(board->changeCount(), count) << "providing data is no change";
}

TEST_F(PasteboardTest, WhatIsNotOfferedCannotBeSetOrRead)
{
    auto owner = pf::make<LazyOwner>();
    board->declareTypes({std::string(BytesType)}, owner.get());
    EXPECT_FALSE(board->setString("text", pf::StringPboardType));
    // A type that was not declared is refused without asking the owner, so asked holds just the
    // declared type afterwards.
    EXPECT_FALSE(board->dataForType(pf::StringPboardType));
    EXPECT_FALSE(board->dataForType(BytesType)) << "the owner had nothing for the type";
    EXPECT_EQ(owner->asked, (Types{std::string(BytesType)}));

    // Storing succeeds or fails by type, not by content: the text is accepted here, and the
    // unclosed parenthesis shows up as a null result when it is read as a property list.
    board->setString("not a list (", BytesType);
    EXPECT_FALSE(board->propertyListForType(BytesType));
}

TEST_F(PasteboardTest, DeclaringEmptiesTheBoardAndAddingKeepsIt)
{
    board->declareTypes({std::string(BytesType)}, nullptr);
    board->setString("kept", BytesType);
    // The type that is already present keeps its place and its data and is not listed twice; the
    // new one goes to the end.
    int count = board->addTypes({std::string(pf::StringPboardType), std::string(BytesType)}, nullptr);
    EXPECT_EQ(count, board->changeCount());
    EXPECT_EQ(board->types(), (Types{std::string(BytesType), std::string(pf::StringPboardType)}));
    EXPECT_EQ(board->stringForType(BytesType), "kept");
    // The order of the argument decides, not that of the board: "other" is not offered, and the
    // string type wins because it comes before the bytes type in the list, although the board has
    // them the other way round.
    EXPECT_EQ(
        board->availableTypeFromArray({"other", std::string(pf::StringPboardType), std::string(BytesType)}),
        std::string(pf::StringPboardType));
    EXPECT_FALSE(board->availableTypeFromArray({"other"}));

    // The bytes type and its data are gone after this, and the string type is offered with neither
    // data nor an owner to supply it.
    board->declareTypes({std::string(pf::StringPboardType)}, nullptr);
    EXPECT_FALSE(board->hasType(BytesType));
    EXPECT_FALSE(board->dataForType(pf::StringPboardType));
}

TEST_F(PasteboardTest, AnOwnerThatWentAwayProvidesNothing)
{
    auto owner = pf::make<LazyOwner>();
    board->declareTypes({std::string(PictureType)}, owner.get());
    // Drops the test's reference to the owner. The board was given a plain pointer and must not
    // keep the owner alive, yet it has to notice that the owner is gone instead of calling it.
    owner = nullptr;
    EXPECT_FALSE(board->dataForType(PictureType));
}

TEST_F(PasteboardTest, PasteboardsAreSharedByName)
{
    pf::Ref<Pasteboard> styles = Pasteboard::named("Test Style Board");
    EXPECT_EQ(Pasteboard::named("Test Style Board").get(), styles.get());
    EXPECT_EQ(&Pasteboard::general(), Pasteboard::named(pf::GeneralPboard).get());
    EXPECT_NE(Pasteboard::withUniqueName().get(), board.get());
    styles->releaseGlobally();
    // Releasing frees the name, so asking for it again makes another board. styles still holds the
    // old one, so the two addresses cannot coincide by reuse.
    EXPECT_NE(Pasteboard::named("Test Style Board").get(), styles.get());
    // Releases the replacement too, leaving the name unused for later tests.
    Pasteboard::named("Test Style Board")->releaseGlobally();
}

TEST(PasteboardTypes, FileNameTypesNameTheirFileType)
{
    EXPECT_EQ(pf::createFilenamePboardType("tiff"), "NSTypedFilenamesPboardType:tiff");
    EXPECT_EQ(pf::getFileType("NSTypedFilenamesPboardType:diagram"), "diagram");
    // A typed name with nothing after the colon gives an empty file type, which is a value; the
    // plain file names type below gives no value at all.
    EXPECT_EQ(pf::getFileType("NSTypedFilenamesPboardType:"), "");
    EXPECT_FALSE(pf::getFileType(pf::FilenamesPboardType));
}

TEST(PasteboardFilters, AFilterTurnsAFileIntoAnotherTypeWhenItIsRead)
{
    ScratchDirectory scratch;
    std::ofstream(scratch / "old.draw") << "old";
    int runs = 0;
    // The callback keeps a reference to runs, a local variable, so the filter must be removed
    // before this test returns.
    Pasteboard::registerFileFilter(
        {"draw", "diagram", [&](const std::string& path) -> std::optional<std::string> {
             ++runs;
             return path + ".diagram";
         }});
    std::string native = pf::createFilenamePboardType("diagram");
    // The wanted type comes first, followed by the types a filter can turn into it. A type without
    // filters yields just itself.
    EXPECT_EQ(Pasteboard::typesFilterableTo(native), (Types{native, pf::createFilenamePboardType("draw")}));
    EXPECT_EQ(Pasteboard::typesFilterableTo("plain"), (Types{"plain"}));

    pf::Ref<Pasteboard> filtered = Pasteboard::pasteboardByFilteringFile(scratch / "old.draw");
    // The file's own type is listed before the converted one, and listing them does not run the
    // filter.
    EXPECT_EQ(filtered->types(), (Types{pf::createFilenamePboardType("draw"), native}));
    EXPECT_EQ(runs, 0);
    // The value is the path the callback returned. No such file is created, so the board passes on
    // the path without opening it.
    EXPECT_EQ(filtered->stringForType(native), scratch / "old.draw.diagram");
    // Reading the original type needs no conversion, so the run count stays at one.
    EXPECT_EQ(filtered->stringForType(pf::createFilenamePboardType("draw")), scratch / "old.draw");
    EXPECT_EQ(runs, 1);
    filtered->releaseGlobally();

    Pasteboard::removeFileFilters();
    EXPECT_EQ(Pasteboard::pasteboardByFilteringFile(scratch / "old.draw")->types().size(), 1u);
}

TEST_F(PasteboardTest, ColoursKeepTheirSpaceAndComponents)
{
    // Making the list also registers it by name, which is how the named colour below is found;
    // unregistering at the end undoes that.
    auto list = pf::ColorList::make("Test Crayons");
    list->setColor("Tangerine", *pf::Color::deviceRGB(1, 0.5f, 0, 1));
    const pf::Ref<pf::Color> colours[] = {
        pf::Color::calibratedWhite(1.0f / 3, 0.25f),
        pf::Color::deviceWhite(0.5f, 1),
        pf::Color::calibratedRGB(0.1f, 0.2f, 0.3f, 0.4f),
        pf::Color::deviceRGB(1, 0, 0.7f, 1),
        pf::Color::deviceCMYK(0.1f, 0.2f, 0.3f, 0.4f, 0.5f),
        pf::Color::named("Test Crayons", "Tangerine"),
    };
    for (const auto& colour : colours) {
        SCOPED_TRACE(colour->description());
        // Declaring afresh empties the board, so a failed write cannot be hidden by the previous
        // colour.
        board->declareTypes({std::string(pf::ColorPboardType)}, nullptr);
        ASSERT_TRUE(pf::writeColorToPasteboard(*colour, *board));
        pf::Ref<pf::Color> read = pf::colorFromPasteboard(*board);
        ASSERT_TRUE(read);
        EXPECT_TRUE(read->isEqual(*colour));
    }
    pf::ColorList::unregister("Test Crayons");

    board->declareTypes({std::string(BytesType)}, nullptr);
    EXPECT_FALSE(pf::writeColorToPasteboard(pf::Color::black(), *board)) << "the colour type is not offered";
    EXPECT_FALSE(pf::colorFromPasteboard(*board));
}

TEST_F(PasteboardTest, ImagesComeFromPicturesOrFromImageFiles)
{
    ScratchDirectory scratch;
    auto bitmap = pf::BitmapImageRep::make(4, 3, true);
    pf::Ref<pf::Data> tiff = bitmap->TIFFRepresentation();
    board->declareTypes({std::string(pf::TIFFPboardType)}, nullptr);
    // The answer depends on the offered type alone here, since no data has been set yet.
    EXPECT_TRUE(pf::canInitImageWithPasteboard(*board));
    board->setData(*tiff, pf::TIFFPboardType);
    pf::Ref<pf::Image> image = pf::imageFromPasteboard(*board);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (pf::Size{4, 3}));

    // The picture is 20 by 10 although the drawing covers just 5 by 5, so the size read back must
    // come from the document and not from its marks.
    auto eps = pf::CairoContext::forDocument(pf::DocumentFormat::EPS, {20, 10});
    eps->rectfill(pf::makeRect(0, 0, 5, 5));
    board->declareTypes({std::string(pf::PostScriptPboardType)}, nullptr);
    board->setData(*eps->finishDocument(), pf::PostScriptPboardType);
    image = pf::imageFromPasteboard(*board);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (pf::Size{20, 10}));
    EXPECT_TRUE(dynamic_cast<pf::EPSImageRep*>(image->bestRepresentation()));

    // The temporary stream closes at the end of the statement, so the file is complete before the
    // pasteboard functions look at it.
    std::ofstream(scratch / "picture.tiff", std::ios::binary) << tiff->view();
    board->declareTypes({std::string(pf::FilenamesPboardType)}, nullptr);
    // Several file names travel as one string separated by tabs. Here the image comes first; the
    // next string reverses the order.
    board->setString(scratch / "picture.tiff" + "\t" + scratch / "notes.txt", pf::FilenamesPboardType);
    EXPECT_TRUE(pf::canInitImageWithPasteboard(*board));
    ASSERT_TRUE(pf::imageFromPasteboard(*board));
    board->setString(scratch / "notes.txt" + "\t" + scratch / "picture.tiff", pf::FilenamesPboardType);
    EXPECT_FALSE(pf::canInitImageWithPasteboard(*board)) << "only the first file counts";
    EXPECT_FALSE(pf::imageFromPasteboard(*board));
}

} // namespace
