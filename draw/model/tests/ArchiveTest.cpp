/*
 * Checks that graphics and canvases survive being written to and read from two stored forms: a
 * property-list dictionary and the data of the keyed coder. The tests mostly write an archive as
 * text, parse it, build a canvas or graphic from the dictionary and compare the result with
 * expected values or with a second write. Reading a canvas runs in stages that the tests probe
 * separately: entries are turned into graphics by type name, identifiers are registered, then the
 * graphics are woken so that they can find each other by identifier. Bad input falls into two
 * groups, entries and counts that are dropped or replaced, and input that refuses the whole canvas
 * with an exception.
 */
#include "ModelFixtures.h"

#include <ZeltBase/TextArchive.h>
#include <ZeltBase/ZGObjectIdentifier.h>
#include <ZeltDraw/SHShape.h>
#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCSymbolGraphic.h>
#include <ZeltDraw/ZCVertex.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <pf/Archiver.h>
#include <pf/Array.h>
#include <pf/Assertion.h>
#include <pf/Data.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/Log.h>
#include <pf/PropertyList.h>
#include <pf/String.h>
#include <random>

namespace {

class ArchiveTest : public ModelTest {
protected:
    // The cast gives null when the text holds something other than a dictionary. Most tests
    // dereference the result directly, so the text they pass must have braces at its outermost
    // level.
    static pf::Ref<pf::Dictionary> parse(std::string_view text)
    {
        return pf::dynamicCast<pf::Dictionary>(pf::propertyListFromText(text));
    }

    // Makes a graphic with no canvas, no assigned identifier and no archive to read, so that what
    // it writes comes from its defaults and the setters a test calls. Its identifier is then 0,
    // not -1.
    template <class T = StandInPlain> pf::Ref<T> loose()
    {
        return ZCGraphic::graphicWithCanvas<T>(nullptr, false, nilDictionary());
    }
};

TEST_F(ArchiveTest, AGraphicWritesOnlyWhatDiffersFromTheDefaults)
{
    pf::Ref<StandInPlain> g = loose();
    g->setUniqueID(7);
    g->setBounds(pf::makeRect(10, 20, 30, 40));
    EXPECT_TRUE(g->archiveDictionary()->isEqual(
        *parse("{type = plain; id = 7; bounds = {x = 10; y = 20; w = 30; h = 40;};}")));
    // An identifier of -1 means none and is left out of the archive. Zero is not treated that way:
    // the abstract graphic at the end of this test still writes id = 0.
    pf::Ref<StandInPlain> bare = loose();
    bare->setUniqueID(-1);
    EXPECT_TRUE(bare->archiveDictionary()->isEqual(*parse("{type = plain;}")));
    bare->setRotationAngle(45);
    bare->lock();
    bare->setHorizontalFlip(true);
    bare->setVerticalFlip(true);
    EXPECT_TRUE(bare->archiveDictionary()->isEqual(
        *parse("{type = plain; rotation = 45; locked = Y; horizontalFlip = Y; verticalFlip = Y;}")));
    EXPECT_TRUE(
        loose<ZCGraphic>()->archiveDictionary()->isEqual(*parse("{type = \"abstract graphic\"; id = 0;}")));
}

TEST_F(ArchiveTest, ReadingKeepsTheArchivedAngleAndIdentifier)
{
    // The angle 450 is more than a full turn and must come back as 450, not 90. The sine and
    // cosine still describe the same direction, since 450 - 360 = 90 gives 1 and 0. They are
    // compared with a tolerance because they are computed from the angle.
    pf::Ref<pf::Dictionary> d
        = parse("{type = plain; id = 12; rotation = 450; locked = YES; bounds = {w = 5;};}");
    pf::Ref<ZCGraphic> g
        = ZCGraphic::graphicOfClass(*ZCGraphic::classForDictionary(*d), canvas.get(), true, *d);
    EXPECT_EQ(g->rotationAngle(), 450);
    EXPECT_NEAR(g->rotationSine(), 1, 1e-6);
    EXPECT_NEAR(g->rotationCosine(), 0, 1e-6);
    EXPECT_EQ(g->uniqueID(), 12);
    // Reading with a canvas also enters the archived identifier in that canvas's map, which is how
    // other graphics find this one later.
    EXPECT_EQ(canvas->objectIdentifier().objectForIdentifier(12), g.get());
    EXPECT_TRUE(g->isGraphicLocked());
    // Keys missing from a frame read as 0, so {w = 5;} becomes a frame at the origin, 5 wide and 0
    // high. The original size is taken from that same frame.
    EXPECT_EQ(g->bounds(), pf::makeRect(0, 0, 5, 0));
    EXPECT_EQ(g->originalSize(), (pf::Size{5, 0}));
}

// An archived id of 0 counts as no id at all: both read as -1 when no assignment is asked for.
// With assignment on, a graphic lacking an id gets the canvas's next one, and an archived id such
// as 40 is kept and registered.
TEST_F(ArchiveTest, IdentifiersAreHandedOutOnlyWhenAskedAndNoneWasArchived)
{
    struct Case {
        const char* archive;
        bool assign;
        std::int32_t identifier;
        bool registered;
    } cases[] = {
        {"{type = plain;}", false, -1, false},
        {"{type = plain; id = 0;}", false, -1, false},
        {"{type = plain;}", true, 1, true},
        {"{type = plain; id = 40;}", true, 40, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.archive);
        // A new canvas for each row keeps the rows independent. On a shared canvas the third row's
        // expected identifier of 1 would depend on what earlier rows had registered.
        pf::Ref<ZCCanvas> fresh = ZCCanvas::canvas();
        pf::Ref<StandInPlain> g
            = ZCGraphic::graphicWithCanvas<StandInPlain>(fresh.get(), c.assign, *parse(c.archive));
        EXPECT_EQ(g->uniqueID(), c.identifier);
        EXPECT_EQ(fresh->objectIdentifier().objectHasIdentifier(*g), c.registered);
    }
    // The nil dictionary is not the same as an archive without an id: here the identifier stays at
    // its initial 0, while the first row above reads as -1.
    pf::Ref<StandInPlain> unassigned
        = ZCGraphic::graphicWithCanvas<StandInPlain>(canvas.get(), false, nilDictionary());
    EXPECT_EQ(unassigned->uniqueID(), 0);
}

TEST_F(ArchiveTest, TypeNamesFindTheirClasses)
{
    EXPECT_EQ(ZCGraphic::classForDictionary(*parse("{type = link;}")), &StandInLink::classObject());
    EXPECT_EQ(ZCGraphic::classForDictionary(*parse("{type = \"abstract graphic\";}")), nullptr);
    EXPECT_EQ(ZCGraphic::classForDictionary(*parse("{id = 3;}")), nullptr);
    // A class without a type name of its own is written under the abstract name, and that name
    // leads back to no class. Such a graphic can therefore be written but not read again as its
    // class.
    EXPECT_EQ(ZCGraphic::nameOfClass(StandInGroup::classObject()), "abstract graphic");
}

// The sine and cosine are compared exactly here, unlike in the dictionary test. A right angle must
// give 1 and 0 themselves, as a tiny remainder in the cosine would put a slight tilt on the
// graphic.
TEST_F(ArchiveTest, TheCoderFormKeepsFlagsAndExactRightAngles)
{
    pf::Ref<StandInPlain> g = loose();
    g->setBounds(pf::makeRect(1, 2, 3, 4));
    g->setUniqueID(9);
    g->setRotationAngle(90);
    g->setVerticalFlip(true);
    pf::Ref<ZCGraphic> back
        = pf::dynamicCast<ZCGraphic>(pf::unarchiveObjectWithData(*pf::archivedDataWithRootObject(*g)));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->bounds(), g->bounds());
    EXPECT_EQ(back->uniqueID(), 9);
    // The graphic that was read has the extended-bound flag set whatever the written one had, so
    // the flag is added to the expected side. The other flags, the vertical flip among them, must
    // match bit for bit.
    EXPECT_EQ(back->flags(), g->flags() | ZCGraphic::CalcExtendedBound);
    EXPECT_EQ(back->rotationSine(), 1);
    EXPECT_EQ(back->rotationCosine(), 0);
    EXPECT_EQ(back->canvas(), nullptr);
}

// The coder form carries the page size, which the dictionary form leaves out: a canvas read from a
// dictionary has a zero page size.
TEST_F(ArchiveTest, TheCoderFormOfACanvasKeepsItsGraphicsAndPages)
{
    canvas->setPageSize({100, 50});
    canvas->setVerticalPages(3);
    pf::Ref<StandInPlain> g = graphic<StandInPlain>(pf::makeRect(1, 2, 3, 4));
    canvas->addGraphic(*g);
    auto back
        = pf::dynamicCast<ZCCanvas>(pf::unarchiveObjectWithData(*pf::archivedDataWithRootObject(*canvas)));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pageSize(), (pf::Size{100, 50}));
    EXPECT_EQ(back->verticalPages(), 3);
    EXPECT_EQ(back->defaultFont(), canvas->defaultFont());
    ASSERT_EQ(back->graphicsList().count(), 1u);
    // Graphics must belong to the canvas that was read, not to the one that was written, and the
    // list must find them under the identifiers they had before.
    EXPECT_EQ(back->graphicsList().objectAtIndex(0).canvas(), back.get());
    EXPECT_EQ(back->graphicsList().graphicWithID(g->uniqueID()), &back->graphicsList().objectAtIndex(0));
}

// Values at their defaults are left out, so a single page across adds no key. The vectors are
// compared element by element, which makes the order of the keys part of the check.
TEST_F(ArchiveTest, AnEmptyCanvasWritesItsFontItsGraphicsAndItsHighestIdentifier)
{
    pf::Ref<pf::MutableDictionary> archive = canvas->archiveDictionary();
    EXPECT_EQ(archive->keys(), (std::vector<std::string_view>{"defaultFont", "graphics", "highestID"}));
    EXPECT_TRUE(archive->objectForKey("graphics")->isEqual(*pf::Array::make()));
    EXPECT_EQ(intForKey(*archive, "highestID", -1), 0);
    EXPECT_EQ(canvas->horizontalPages(), 1);
    EXPECT_EQ(canvas->pageSize(), pf::ZeroSize);
}

TEST_F(ArchiveTest, ACanvasReadsBackEqualAndInStackingOrder)
{
    canvas->setHorizontalPages(2);
    canvas->setPalette(true);
    canvas->grid().setGridEnabled(false);
    pf::Ref<StandInPlain> back = graphic<StandInPlain>(pf::makeRect(0, 0, 10, 10));
    // The link is added second and so lies in front, at index 0, and the plain graphic at index 1.
    // The archive lists graphics front to back, and reading must keep that order instead of adding
    // them one by one in front, which would reverse it.
    pf::Ref<StandInLink> front = graphic<StandInLink>(pf::makeRect(5, 5, 10, 10));
    front->targetID = back->uniqueID();
    canvas->addGraphic(*back);
    canvas->addGraphic(*front);
    canvas->setPageSize({600, 800});
    pf::Ref<pf::MutableDictionary> archive = canvas->archiveDictionary();
    EXPECT_EQ(archive->keys(),
        (std::vector<std::string_view>{
            "palette", "defaultFont", "graphics", "horizontalPages", "enabled", "highestID"}));

    // Going through text as well as through the dictionary shows that each written value also
    // survives printing and parsing. Writing the read canvas again and comparing the archives
    // covers values that have no check of their own below.
    pf::Ref<ZCCanvas> read = ZCCanvas::canvasWithDictionary(*parse(pf::propertyListText(*archive)));
    EXPECT_TRUE(read->archiveDictionary()->isEqual(*archive));
    EXPECT_EQ(read->pageSize(), pf::ZeroSize);
    ASSERT_EQ(read->graphicsList().count(), 2u);
    auto& link = dynamic_cast<StandInLink&>(read->graphicsList().objectAtIndex(0));
    // The archive holds only the number of the target. The pointer is found again during the
    // wake-up, so it must lead to the graphic in the new canvas and not to the one that was
    // written.
    EXPECT_EQ(link.target, &read->graphicsList().objectAtIndex(1));
    EXPECT_EQ(link.canvas(), read.get());
    EXPECT_EQ(read->objectIdentifier().objectForIdentifier(link.uniqueID()), &link);
}

// A host may read a document before anything has shown a canvas (one opened at launch): the shapes
// its symbols name are known once the library is registered. A fresh process shows that first read.
TEST_F(ArchiveTest, SymbolsReadBeforeAnyViewKeepTheirShapes)
{
    // How many symbols lost their shape.
    auto wronglyRead = [] {
        const char* names[] = {"Circle", "Diamond", "Hexagon", "Vertical Arrow", "Cylinder"};
        std::string text;
        for (const char* name : names)
            text += (text.empty() ? "" : ", ") + pf::format("{type = symbol; shape = \"%s\";}", name);
        pf::Ref<ZCCanvas> read = ZCCanvas::canvasWithDictionary(*parse("{graphics = (" + text + ");}"));
        int wrong = 0;
        for (std::size_t i = 0; i < std::size(names); ++i) {
            auto& symbol = dynamic_cast<ZCSymbolGraphic&>(read->graphicsList().objectAtIndex(i));
            pf::Ref<pf::MutableDictionary> archive = symbol.archiveDictionary();
            auto* written = dynamic_cast<pf::String*>(archive->objectForKey("shape"));
            if (symbol.shape().shapeName() != names[i] || !written || written->str() != names[i]) {
                std::fprintf(stderr, "%s read as %s\n", names[i], symbol.shape().shapeName().c_str());
                ++wrong;
            }
        }
        return wrong;
    };
    // The threadsafe style runs the test program again for the death test, so the child starts
    // without the state that earlier tests left in this process. The style is global to the test
    // framework, hence it is saved here and put back afterwards.
    std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // _Exit ends the child at once with the count as its status, without running static
    // destructors that could change the outcome.
    EXPECT_EXIT(std::_Exit(wronglyRead()), testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

TEST_F(ArchiveTest, ReadingStoredCountsAndDroppingUnknownTypes)
{
    // Two of the three entries are dropped: one has an unknown type and the other is a number, not
    // a dictionary. The remaining graphic moves up to index 0 and keeps its archived identifier 5.
    // Unusable entries do not refuse the canvas.
    pf::Ref<ZCCanvas> read = ZCCanvas::canvasWithDictionary(*parse(
        "{horizontalPages = 3; graphics = ({type = nonsense; id = 4;}, {type = plain; id = 5;}, 7);}"));
    EXPECT_EQ(read->horizontalPages(), 3);
    EXPECT_EQ(read->verticalPages(), 1);
    ASSERT_EQ(read->graphicsList().count(), 1u);
    EXPECT_EQ(read->graphicsList().objectAtIndex(0).uniqueID(), 5);
    // A stored count below 1 reads as 1, since a canvas has at least one page each way.
    read = ZCCanvas::canvasWithDictionary(*parse("{horizontalPages = -2; verticalPages = 0;}"));
    EXPECT_EQ(read->horizontalPages(), 1);
    EXPECT_EQ(read->verticalPages(), 1);
}

// A count beyond the bound cannot be right (opening it would not end): it is read as 1 and logged.
// The setters take such a count as the bound.
TEST_F(ArchiveTest, PageCountsBeyondTheBoundAreReadAsOne)
{
    // The first row sits exactly on the bound and is accepted; the third goes one past it. Each
    // direction is judged separately, so the last row keeps its 4 across while the count down
    // falls back to 1, with one log line for each count refused.
    const struct {
        const char* archive;
        int across;
        int down;
        std::size_t logged;
    } cases[] = {
        {"{horizontalPages = 10000; verticalPages = 10000;}", 10000, 10000, 0},
        {"{horizontalPages = 1000000000;}", 1, 1, 1},
        {"{horizontalPages = 10001; verticalPages = 2147483647;}", 1, 1, 2},
        {"{horizontalPages = 4; verticalPages = 99999;}", 4, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.archive);
        // The capture is made inside the loop so that its lines belong to this row alone.
        pf::LogCapture log;
        pf::Ref<ZCCanvas> read = ZCCanvas::canvasWithDictionary(*parse(c.archive));
        EXPECT_EQ(read->horizontalPages(), c.across);
        EXPECT_EQ(read->verticalPages(), c.down);
        EXPECT_EQ(log.lines().size(), c.logged);
        for (const std::string& line : log.lines())
            EXPECT_NE(line.find("cannot be right: it is read as 1"), std::string::npos) << line;
    }
    canvas->setHorizontalPages(1000000000);
    canvas->setVerticalPages(ZCCanvas::MaxPages + 1);
    EXPECT_EQ(canvas->horizontalPages(), ZCCanvas::MaxPages);
    EXPECT_EQ(canvas->verticalPages(), ZCCanvas::MaxPages);
}

TEST_F(ArchiveTest, GraphicsWakeFromTheBackAndWaitBehindTheOthers)
{
    // A, B, C front to back, where A waits for B.
    pf::Ref<ZCCanvas> read
        = ZCCanvas::canvasWithDictionary(*parse("{graphics = ({type = link; id = 3; target = 2;}, {type = "
                                                "link; id = 2;}, {type = link; id = 1;});}"));
    // Waking starts at the last entry. By the time graphic 3 asks for its target 2, that one is
    // already awake, so nothing has to wait and each graphic is asked once.
    EXPECT_EQ(StandInLink::wakeLog, (std::vector<std::string>{"1+", "2+", "3+"}));
    StandInLink::wakeLog.clear();
    // Now the waiting graphic is at the back and is asked first. Its target 2 still sleeps, so it
    // answers no (3-) and goes behind the others; 2 and 1 wake, and the second time 3 succeeds.
    // The log was cleared because it is shared by the reads.
    read = ZCCanvas::canvasWithDictionary(*parse("{graphics = ({type = link; id = 1;}, {type = link; id = "
                                                 "2;}, {type = link; id = 3; target = 2;});}"));
    EXPECT_EQ(StandInLink::wakeLog, (std::vector<std::string>{"3-", "2+", "1+", "3+"}));
    EXPECT_TRUE(read->graphicIsAwake(read->graphicsList().objectAtIndex(2)));
}

TEST_F(ArchiveTest, GraphicsThatWaitForEachOtherRefuseTheCanvas)
{
    // Each link waits for the other, so a pass over the queue wakes neither. The wake-up must
    // notice the lack of progress and raise instead of asking them forever.
    pf::Ref<pf::Dictionary> archive
        = parse("{graphics = ({type = link; id = 1; target = 2;}, {type = link; id = 2; target = 1;});}");
    try {
        ZCCanvas::canvasWithDictionary(*archive);
        FAIL() << "read";
    } catch (const pf::Exception& e) {
        EXPECT_EQ(e.name(), "SleepyGraphics");
        EXPECT_EQ(e.reason(), "Unable to awaken all graphics in canvas");
    }
    // The failed wake-up left nothing queued: the same canvas wakes other graphics afterwards.
    pf::Ref<StandInLink> waiting = graphic<StandInLink>(pf::ZeroRect);
    // No graphic here has the identifier 99, so this one can never wake and the call must raise.
    // Afterwards it counts as awake, because that answer depends on the queue of sleepers, which
    // the failure has to empty.
    waiting->targetID = 99;
    std::vector<pf::Ref<ZCGraphic>> sleepy{waiting};
    EXPECT_THROW(canvas->wakeGraphics(&sleepy, canvas->objectIdentifier()), pf::Exception);
    EXPECT_TRUE(canvas->graphicIsAwake(*waiting));
    std::vector<pf::Ref<ZCGraphic>> awake{graphic<StandInLink>(pf::ZeroRect)};
    canvas->wakeGraphics(&awake, canvas->objectIdentifier());
    EXPECT_EQ(StandInLink::wakeLog.back().back(), '+');
}

// Geometry read from an archive must be a number a drawing holds: a graphic with one beyond the
// float range, or so large that sums of it overflow, refuses the canvas instead of standing nowhere.
TEST_F(ArchiveTest, NumbersNoDrawingHoldsRefuseTheCanvas)
{
    // A float ends near 3.4e38, so 1e39 is past it, and 1e400 is past a double too. The last two
    // rows do fit in a float but are still too large to calculate with: 3e38 added to itself
    // already overflows.
    const char* const refused[] = {
        "{type = \"free text\"; id = 1; isFlexText = Y; bounds = {x = 0; y = 0; w = 100; h = 1e39;};}",
        "{type = \"free text\"; id = 1; isFlexText = Y; bounds = {x = 0; y = 0; w = 100; h = 1e400;};}",
        "{type = \"free text\"; id = 1; isFlexText = Y; bounds = {x = 0; y = 0; w = -1e39; h = 20;};}",
        "{type = symbol; id = 1; bounds = {x = -1e400; y = 0; w = 10; h = 10;};}",
        "{type = symbol; id = 1; width = 1e39;}",
        "{type = symbol; id = 1; shadowY = -1e40;}",
        "{type = vertex; id = 1; location = {x = 1e400; y = 0;};}",
        "{type = vertex; id = 1; position = 1e39;}",
        "{type = line; id = 1; position = -1e39;}",
        "{type = line; id = 1; offset = -1e300;}",
        "{type = \"free text\"; id = 1; isFlexText = Y; bounds = {x = 0; y = 0; w = 100; h = 3e38;};}",
        "{type = symbol; id = 1; bounds = {x = 0; y = 1.5e9; w = 10; h = 10;};}",
    };
    for (const char* graphic : refused) {
        SCOPED_TRACE(graphic);
        try {
            ZCCanvas::canvasWithDictionary(*parse(std::string("{graphics = (") + graphic + ");}"));
            // A failure that does not end the test is used here, so the remaining rows are still
            // tried when one of them is read by mistake.
            ADD_FAILURE() << "read";
        } catch (const pf::Exception& e) {
            EXPECT_EQ(e.name(), pf::InvalidArgumentException);
        }
    }
    // Large numbers below the limit must still be read, negative ones included. The check asks
    // only for a finite height, not for the archived one.
    for (const char* height : {"1e8", "-1e9"}) {
        pf::Ref<ZCCanvas> read = ZCCanvas::canvasWithDictionary(
            *parse(pf::format("{graphics = ({type = \"free text\"; id = 1; isFlexText = Y; bounds = {x = 0; "
                              "y = 0; w = 100; h = %s;};});}",
                height)));
        ASSERT_EQ(read->graphicsList().count(), 1u) << height;
        EXPECT_TRUE(std::isfinite(read->graphicsList().objectAtIndex(0).bounds().size.height)) << height;
    }
}

// A line's end named to attach to itself, to its own line or to a group holding the line would
// place itself: it stays unattached where it was archived, and the canvas reads the same once written.
TEST_F(ArchiveTest, AVertexNamedToAttachToWhatHoldsItStaysUnattached)
{
    const char* const vertex = "{type = vertex; id = 2; graphicID = %s; location = {x = 10; y = 10;};}, "
                               "{type = vertex; id = 3; location = {x = 50; y = 20;};}";
    const char* const line = "{type = line; id = %s; corners = (2, 3); headType = Arrow;}";
    struct Case {
        const char* graphicID;
        std::string rest;
    };
    for (const Case& row : std::vector<Case>{
             {"1", pf::format(line, "1")}, // its own line
             {"1e400", pf::format(line, "1e39")}, // numbers past the integers read as 1
             {"2", pf::format(line, "1")}, // itself
             {"4", "{type = group; id = 4; components = (" + pf::format(line, "1") + ");}"},
         }) {
        std::string text = "{graphics = (" + pf::format(vertex, row.graphicID) + ", " + row.rest + ");}";
        SCOPED_TRACE(text);
        pf::Ref<ZCCanvas> read = ZCCanvas::canvasWithDictionary(*parse(text));
        auto* end = dynamic_cast<ZCVertex*>(read->objectIdentifier().objectForIdentifier(2));
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(end->graphic(), nullptr);
        EXPECT_EQ(end->point(), (pf::Point{10, 10}));
        // The first write may differ from the text above in form, so it is not compared with it.
        // What must hold is that reading that write and writing again changes nothing.
        const std::string once = pf::propertyListText(*read->archiveDictionary());
        const std::string twice
            = pf::propertyListText(*ZCCanvas::canvasWithDictionary(*parse(once))->archiveDictionary());
        EXPECT_EQ(twice, once);
    }
}

// A damaged diagram whose symbol reads as a line: the line ends attached to it cannot be held by a
// line, so they stay where they were saved, and every later write and read agrees with the first read.
TEST_F(ArchiveTest, LineEndsOnAGraphicThatCannotHoldThemKeepTheirPlaceAcrossSaves)
{
    // Three symbols, and two arrows from the outer ones that end on the middle one's outline.
    const char* const healthy = "{graphics = ("
                                "{type = vertex; id = 2; graphicID = 11; location = {x = 0; y = 0;};}, "
                                "{type = vertex; id = 3; graphicID = 10; location = {x = 0; y = 0;};}, "
                                "{type = line; id = 1; corners = (2, 3); headType = Arrow;}, "
                                "{type = vertex; id = 5; graphicID = 12; location = {x = 0; y = 0;};}, "
                                "{type = vertex; id = 6; graphicID = 10; location = {x = 0; y = 0;};}, "
                                "{type = line; id = 4; corners = (5, 6); headType = Arrow;}, "
                                "{type = symbol; id = 10; bounds = {x = 250; y = 100; w = 90; h = 40;};}, "
                                "{type = symbol; id = 11; bounds = {x = 20; y = 30; w = 90; h = 40;};}, "
                                "{type = symbol; id = 12; bounds = {x = 300; y = 260; w = 90; h = 40;};}"
                                "); highestID = 12;}";
    // As the editor saved it, with its symbol 10 then made a line.
    pf::Ref<ZCCanvas> saved = ZCCanvas::canvasWithDictionary(*parse(healthy));
    std::string damaged = "{graphics = (";
    for (std::size_t i = 0; i < saved->graphicsList().count(); ++i) {
        ZCGraphic& g = saved->graphicsList().objectAtIndex(i);
        pf::Ref<pf::MutableDictionary> d = g.archiveDictionary();
        // Only the type is replaced; the other keys stay those of a symbol. The vertices still
        // name 10 as their graphic, but it now reads as a line, which cannot hold them.
        if (g.uniqueID() == 10)
            d->setObject(pf::String::make("line"), "type");
        damaged += (i ? ", " : "") + pf::propertyListText(*d);
    }
    damaged += "); highestID = 12;}";
    const std::map<int, pf::Point> stored = [&] {
        std::map<int, pf::Point> points;
        for (int id : {2, 3, 5, 6})
            points[id] = dynamic_cast<ZCVertex&>(*saved->objectIdentifier().objectForIdentifier(id)).point();
        return points;
    }();
    // Had end 3 stayed at its placeholder, the later comparison with the stored place would prove
    // nothing about attached ends.
    ASSERT_NE(stored.at(3), (pf::Point{0, 0}));

    auto pointsOf = [](ZCCanvas& read) {
        std::map<int, pf::Point> points;
        for (int id : {2, 3, 5, 6}) {
            auto* v = dynamic_cast<ZCVertex*>(read.objectIdentifier().objectForIdentifier(id));
            // A vertex that was lost is given a far-off point, so the comparison fails with a
            // readable difference instead of a null dereference.
            points[id] = v ? v->point() : pf::Point{-1e6f, -1e6f};
        }
        return points;
    };
    pf::Ref<ZCCanvas> first = ZCCanvas::canvasWithDictionary(*parse(damaged));
    const std::map<int, pf::Point> firstRead = pointsOf(*first);
    // Only the ends on the damaged graphic are compared with their stored places. The outer two
    // are still attached to intact symbols, and for them later reads need only agree with the
    // first.
    EXPECT_EQ(firstRead.at(3), stored.at(3));
    EXPECT_EQ(firstRead.at(6), stored.at(6));
    std::string text = pf::propertyListText(*first->archiveDictionary());
    std::vector<std::string> writes{text};
    for (int write = 2; write <= 3; ++write) {
        SCOPED_TRACE(write);
        // Each round reads what the previous round wrote, so a small drift at each save would add
        // up and show in the comparison with the first write.
        pf::Ref<ZCCanvas> again = ZCCanvas::canvasWithDictionary(*parse(text));
        EXPECT_EQ(pointsOf(*again), firstRead);
        text = pf::propertyListText(*again->archiveDictionary());
        writes.push_back(text);
    }
    EXPECT_EQ(writes[1], writes[0]);
    EXPECT_EQ(writes[2], writes[0]);
}

// A vertex is placed by its "location"; one archived with a frame and no location stands at the
// frame's centre, and the line ends attached to it meet it there from the first read on.
TEST_F(ArchiveTest, AVertexArchivedWithAFrameAndNoLocationStandsAtTheFramesCentre)
{
    struct Case {
        const char* place;
        pf::Point expected;
    };
    const char* const line = "{type = vertex; id = 2; graphicID = 5; location = {x = 90; y = 90;};}, "
                             "{type = vertex; id = 3; location = {x = 50; y = 20;};}, "
                             "{type = line; id = 1; corners = (2, 3);}";
    // The centre in the first row is (10 + 4 / 2, 20 + 6 / 2) = (12, 23). A frame without a size
    // has its centre at its origin. In the third row the location (0, 0) wins over the frame, so
    // what decides is whether the key is there, not whether its value is zero.
    for (const Case& row : std::vector<Case>{
             {"bounds = {x = 10; y = 20; w = 4; h = 6;};", {12, 23}},
             {"bounds = {x = 10; y = 20;};", {10, 20}},
             {"bounds = {x = 10; y = 20; w = 4; h = 6;}; location = {x = 0; y = 0;};", {0, 0}},
             {"bounds = {x = 10; y = 20;}; location = {x = 7; y = 8;};", {7, 8}},
         }) {
        std::string text = pf::format("{graphics = (%s, {type = vertex; id = 5; %s});}", line, row.place);
        SCOPED_TRACE(text);
        std::string archives[2];
        // The second pass reads the text written by the first. Vertex 2, archived at (90, 90),
        // must already meet the junction in the first pass, although it comes before the junction
        // in the archive.
        for (std::string& archive : archives) {
            pf::Ref<ZCCanvas> read = ZCCanvas::canvasWithDictionary(*parse(text));
            auto* junction = dynamic_cast<ZCVertex*>(read->objectIdentifier().objectForIdentifier(5));
            auto* end = dynamic_cast<ZCVertex*>(read->objectIdentifier().objectForIdentifier(2));
            ASSERT_NE(junction, nullptr);
            ASSERT_NE(end, nullptr);
            EXPECT_EQ(junction->point(), row.expected);
            EXPECT_EQ(junction->bounds().origin, row.expected);
            EXPECT_EQ(end->graphic(), junction);
            EXPECT_EQ(end->point(), row.expected);
            archive = text = pf::propertyListText(*read->archiveDictionary());
        }
        EXPECT_EQ(archives[1], archives[0]);
    }
}

// Mutated canvas archives read, or raise a platform exception; they never crash.
TEST_F(ArchiveTest, MutatedCanvasArchivesReadOrRaise)
{
    canvas->setHorizontalPages(2);
    pf::Ref<StandInPlain> plain = graphic<StandInPlain>(pf::makeRect(0, 0, 10, 10));
    plain->setRotationAngle(30);
    pf::Ref<StandInLink> link = graphic<StandInLink>(pf::makeRect(1, 2, 3, 4));
    link->targetID = plain->uniqueID();
    canvas->addGraphic(*plain);
    canvas->addGraphic(*link);
    std::string seed = pf::propertyListText(*canvas->archiveDictionary());
    static constexpr std::string_view specials = "{}()\";=,-0123456789 aYN";
    // The fixed seed gives the same inputs on each run with the same standard library, so a
    // failure can be repeated. The trace in the loop also prints the mutated text.
    std::mt19937 random(2812);
    // The argument must be at least 1, because 0 - 1 would wrap to the largest size. The input
    // keeps to this: three edits remove at most 18 characters, far fewer than the seed archive
    // has.
    auto below = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    int read = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string input = seed;
        for (int edits = 1 + static_cast<int>(below(3)); edits > 0; --edits) {
            std::size_t at = below(input.size());
            switch (below(3)) {
            case 0:
                input[at] = specials[below(specials.size())];
                break;
            case 1:
                input.insert(at, 1, specials[below(specials.size())]);
                break;
            default:
                // Removes one to six characters; near the end of the text, erase stops at the end
                // by itself.
                input.erase(at, 1 + below(6));
            }
        }
        SCOPED_TRACE(input);
        pf::Ref<pf::Dictionary> archive;
        try {
            archive = pf::dynamicCast<pf::Dictionary>(pf::propertyListFromText(input));
        } catch (const pf::Exception&) {
            continue;
        }
        // The text may still parse but give a string or an array at the top, which the cast turns
        // into null. Such input says nothing about reading a canvas.
        if (!archive)
            continue;
        try {
            pf::Ref<ZCCanvas> mutated = ZCCanvas::canvasWithDictionary(*archive);
            // Writing is part of the trial, since a damaged canvas could be read without trouble
            // and only fail when its values are used.
            mutated->archiveDictionary();
            ++read;
        } catch (const pf::Exception& e) {
            EXPECT_FALSE(e.reason().empty()) << e.name();
        }
    }
    // Without this the test would also pass if every mutated archive were rejected.
    EXPECT_GT(read, 0);
}

} // namespace

namespace {

// Starts a second wake-up of its canvas while the first one runs.
class Impatient final : public ZCGraphic {
public:
    bool awakeWithIdentifier(ZGObjectIdentifier& map) override
    {
        // The new graphic belongs to the same canvas, so the call below enters that canvas's
        // wake-up again while its outer loop is still running.
        std::vector<pf::Ref<ZCGraphic>> again{ZCGraphic::graphicWithCanvas(canvas())};
        canvas()->wakeGraphics(&again, map);
        return true;
    }
};

TEST_F(ArchiveTest, ANestedWakeUpIsAnAssertionFailure)
{
    std::vector<std::string> failures;
    // The handler collects failures in a local vector by reference, so the previous handler has to
    // be back in place before the vector goes away. Exactly one failure is expected, from the
    // inner call.
    pf::AssertionHandler previous = pf::setAssertionHandler(
        [&](const pf::AssertionFailure& failure, bool) { failures.push_back(failure.description); });
    std::vector<pf::Ref<ZCGraphic>> graphics{graphic<Impatient>(pf::ZeroRect)};
    canvas->wakeGraphics(&graphics, canvas->objectIdentifier());
    pf::setAssertionHandler(previous);
    EXPECT_EQ(failures, std::vector<std::string>{"Nested awake loops detected!"});
}

} // namespace
