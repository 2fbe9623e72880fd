/*
 * Runs the host's main job once, then holds its recorded pictures, printed files and saved diagram
 * against what they should show. The suite's setup fills four static pointers, and the tests read
 * them and work on copies of the saved folder when they need a damaged one. Diagrams are compared
 * as text, either the lines of describeDiagram or the property list a document archives to, so a
 * difference shows up in the failure message. The last two tests stand apart: each runs the layout
 * job on a model file, with an application, defaults and scratch folder of its own.
 */
#include "host/HostJob.h"

#include "ModelFiles.h"
#include "host/DiagramDocument.h"

#include <ZeltBase/ZGInstance.h>
#include <ZeltBase/ZGObjectIdentifier.h>
#include <ZeltDraw/ZCGraphicsList.h>
#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCVertex.h>
#include <ZeltDrawPanels/ZCICanvasInspector.h>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <pf/Application.h>
#include <pf/Array.h>
#include <pf/Data.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/FileManager.h>
#include <pf/ImageRep.h>
#include <pf/Log.h>
#include <pf/PropertyList.h>
#include <pf/String.h>
#include <pf/WindowServer.h>
#include <random>
#include <string_view>
#include <testsupport/ScratchDirectory.h>

namespace {

std::string text(pf::Rect r)
{
    return "{{" + std::to_string(r.origin.x) + ", " + std::to_string(r.origin.y) + "}, {"
        + std::to_string(r.size.width) + ", " + std::to_string(r.size.height) + "}}";
}

// A job runs in an application of its own. What the program keeps across applications goes with
// the old one: the inspectors' owner holds panels of the application it was first asked in.
void freshApplication()
{
    pf::Application::setShared(nullptr);
    pf::WindowServer::setShared(nullptr);
    setInstance(ZCIInspectorPanelOwner::classObject(), *pf::make<ZCIInspectorPanelOwner>());
}

// The host's main job runs once for the whole suite, on a fresh application, into a scratch
// directory; each test checks one of its outputs.
class HostJobTest : public testing::Test {
protected:
    // Googletest calls this once before the first test of the suite. The scratch folder has to
    // exist before the job runs, because the job's output goes below it.
    static void SetUpTestSuite()
    {
        freshApplication();
        defaults = new ScratchDefaults;
        scratch = new ScratchDirectory;
        char* text = nullptr;
        std::size_t size = 0;
        std::FILE* lines = open_memstream(&text, &size);
        record = new HostJobRecord(runHostJob(*scratch / "output", lines));
        // The memory stream settles the buffer's address and size only when it is flushed or
        // closed, so the report is copied after this. The buffer then belongs to the caller, who
        // frees it.
        std::fclose(lines);
        report = new std::string(text, size);
        std::free(text);
    }
    // Deletes in the reverse order of the setup and ends on a fresh application, so that a later
    // suite in the same program does not inherit this job's windows.
    static void TearDownTestSuite()
    {
        delete report;
        delete record;
        delete scratch;
        delete defaults;
        freshApplication();
    }

    // Interprets the whole file on a device that draws nothing and judges by the exit status
    // alone. A shell that cannot find gs exits with a nonzero status too, so a machine without
    // Ghostscript fails the test rather than passing it.
    static bool ghostscriptAccepts(const std::string& path)
    {
        std::string command
            = "gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=nullpage '" + path + "' >/dev/null 2>&1";
        return std::system(command.c_str()) == 0;
    }
    // Counts lines that hold the part, not occurrences: a line holding it twice adds one.
    static long count(const HostJobRecord::Diagram& diagram, const std::string& part)
    {
        return std::count_if(diagram.begin(), diagram.end(),
            [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }

    // Pointers rather than objects, so that they are made and destroyed in the suite's setup and
    // teardown and not at the start and end of the program. They are null outside that span.
    static inline ScratchDefaults* defaults;
    static inline ScratchDirectory* scratch;
    static inline HostJobRecord* record;
    static inline std::string* report;
};

TEST_F(HostJobTest, ReportsItsFolderAndOneLinePerPictureOfTheWindow)
{
    EXPECT_EQ(report->rfind("output: " + record->outputDirectory + "\n", 0), 0u) << *report;
    ASSERT_FALSE(record->pictures.empty());
    for (const std::string& path : record->pictures) {
        std::string name = path.substr(path.rfind('/') + 1);
        // The line feed closes the name, so a longer name that merely begins the same way does not
        // count as a match.
        EXPECT_NE(report->find(" s  " + name + "\n"), std::string::npos) << name;
        std::optional<std::string> png = pf::FileManager::contentsOfFile(path);
        ASSERT_TRUE(png) << name;
        std::vector<pf::Ref<pf::BitmapImageRep>> pictures
            = pf::BitmapImageRep::fromData(*pf::Data::withString(*png));
        ASSERT_EQ(pictures.size(), 1u) << name;
        pf::BitmapImageRep& shot = *pictures[0];
        // The panels' picture shows them beside the window; every other is the window alone.
        const float windowWidth = DiagramDocument::ToolsWidth + DiagramDocument::ViewSize.width;
        // Beside the window the panels must add more than 400 pixels of width.
        if (name.ends_with("-panels.png"))
            EXPECT_GT(shot.pixelsWide(), windowWidth + 400) << name;
        else
            EXPECT_EQ(shot.pixelsWide(), windowWidth) << name;
        // Past the first two (an empty drawing, then its page layout), the canvas shows ink.
        int ink = 0;
        // Samples every second pixel of every second row, a quarter of the canvas, starting right
        // of the tools so that their dark pixels are not counted. A sample is ink when its red is
        // below 128.
        for (int y = 0; y < shot.pixelsHigh(); y += 2)
            for (int x = int(DiagramDocument::ToolsWidth); x < shot.pixelsWide(); x += 2)
                ink += shot.pixelAt(x, y).red < 128;
        // For the first picture the second comparison is not evaluated, so a record of one picture
        // does not index past its end.
        bool empty = path == record->pictures[0] || path == record->pictures[1];
        // Checks both ways: a drawn diagram needs more than 100 dark samples, and the first two
        // pictures may have at most 100, which leaves room for a few stray dark pixels.
        EXPECT_EQ(ink > 100, !empty) << name << " " << ink;
    }
}

TEST_F(HostJobTest, EveryPictureShowsTheWholeDiagram)
{
    // The two lists run in parallel, entry i of one describing entry i of the other, so their
    // sizes must agree before the loop indexes both.
    ASSERT_EQ(record->shown.size(), record->pictures.size());
    for (std::size_t i = 0; i < record->shown.size(); ++i) {
        const HostJobRecord::Shown& shown = record->shown[i];
        EXPECT_TRUE(pf::isEmptyRect(shown.drawing) || pf::containsRect(shown.visible, shown.drawing))
            << record->pictures[i] << ": " << text(shown.drawing) << " outside " << text(shown.visible);
    }
}

TEST_F(HostJobTest, NoCleanUpReachesTheCaptionedPicture)
{
    ASSERT_EQ(record->cleanUps.size(), 4u);
    for (const HostJobRecord::LaidOut& cleanUp : record->cleanUps)
        EXPECT_FALSE(pf::intersectsRect(cleanUp.chart, cleanUp.leftOut))
            << text(cleanUp.chart) << " and " << text(cleanUp.leftOut);
}

// The canvas is set to the pages its drawing needs before printing: one page each.
TEST_F(HostJobTest, ThePrintedDocumentsHaveOnePageEach)
{
    EXPECT_EQ(record->printedPagesAcross, 1);
    EXPECT_EQ(record->printedPagesDown, 1);
    for (const std::string& path : {record->pdfPath, record->postScriptPath}) {
        // Ghostscript's bounding box device reports one box a page.
        std::string command = "gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=bbox '" + path + "' 2>&1";
        // The bounding box device writes to standard error, which is why the command joins that to
        // the standard output the pipe reads.
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_TRUE(pipe);
        int pages = 0;
        char line[256];
        // Ghostscript also prints a %%HiResBoundingBox line for a page. Matching from the start of
        // the line leaves it out, so a page counts once.
        while (std::fgets(line, sizeof line, pipe))
            pages += std::string_view(line).starts_with("%%BoundingBox:");
        EXPECT_EQ(pclose(pipe), 0) << path;
        EXPECT_EQ(pages, 1) << path;
    }
}

TEST_F(HostJobTest, TheInfoPanelThePreferencesAndTheInspectorsWerePictured)
{
    ASSERT_EQ(record->panels.size(), 3u);
    for (const std::string& path : record->panels) {
        std::optional<std::string> png = pf::FileManager::contentsOfFile(path);
        ASSERT_TRUE(png) << path;
        EXPECT_EQ(pf::BitmapImageRep::fromData(*pf::Data::withString(*png)).size(), 1u) << path;
    }
}

TEST_F(HostJobTest, GhostscriptAcceptsThePrintedDocuments)
{
    for (const std::string& path : {record->pdfPath, record->postScriptPath}) {
        // Checked apart from the next line, so that a file the job did not write is told from one
        // Ghostscript refuses.
        ASSERT_TRUE(pf::FileManager::fileExists(path)) << path;
        EXPECT_TRUE(ghostscriptAccepts(path)) << path;
    }
}

TEST_F(HostJobTest, TheSavedDirectoryReadsBackIntoTheSameDiagram)
{
    const HostJobRecord::Diagram& saved = record->saved;
    struct Part {
        const char* text;
        long count;
    };
    // Each part is paired with the number of lines that must hold it. The parts overlap: the six
    // lines with centred text include those of "Start" and "Catalogue".
    for (Part part :
        std::vector<Part>{{" shape ", 6}, {"head 1", 5}, {"ZCGroup", 1}, {"  ZCPAttachmentGraphic", 1},
            {"attaches picture.png", 1}, {"text \"Start\" centred", 1}, {"text \"Catalogue\" centred", 1},
            {"\" centred", 6}, {"label \"yes\"", 1}, {"label \"later\"", 1}})
        EXPECT_EQ(count(saved, part.text), part.count) << part.text;
    EXPECT_EQ(record->reopened, saved);

    // Read once more, apart from the job's controller.
    pf::Ref<DiagramDocument> read
        = ZDDocument::documentWithContentsOfFile<DiagramDocument>(record->documentPath);
    ASSERT_TRUE(read);
    EXPECT_EQ(describeDiagram(read->canvas()), saved);
    EXPECT_EQ(read->canvas().pageSize(), DiagramDocument::layoutPageSize())
        << "a canvas page is a sheet of the page layout";
    read->closeDocument(nullptr);
}

TEST_F(HostJobTest, UndoingACleanUpPutsEveryGraphicBack)
{
    // Without this, two empty descriptions would compare equal and the undo would seem to work.
    ASSERT_FALSE(record->beforeCleanUp.empty());
    EXPECT_EQ(record->afterUndo, record->beforeCleanUp);
}

// The saved diagram with numbers made undefined, infinite or huge, or with its text cut and mutated,
// opens or is refused as damaged, never hangs; one that opens writes what reads back the same.
// ZELT_FUZZ_ITERATIONS sets the number of mutants.
TEST_F(HostJobTest, MutatedDiagramDocumentsOpenOrAreRefusedAsDamaged)
{
    const std::string copy = *scratch / "mutated.zdiagram";
    // The mutants overwrite the document file inside this copy, so the folder the other tests read
    // keeps its contents.
    ASSERT_TRUE(pf::FileManager::copyItem(record->documentPath, copy));
    const std::string file = copy + "/Document.dictionary";
    const std::string original = *pf::FileManager::contentsOfFile(file);
    // Every run of digits, signs, points and exponents: where a number is.
    std::vector<std::pair<std::size_t, std::size_t>> numbers;
    // A run starts at a digit and takes in a minus sign just before it. In "x = -12.5;" the first
    // digit is at 5, the run starts at 4 and stops at the semicolon at 9, which records the pair
    // (4, 5): place and length.
    for (std::size_t at = 0; at < original.size();) {
        if (!std::isdigit(static_cast<unsigned char>(original[at]))) {
            ++at;
            continue;
        }
        std::size_t from = at > 0 && original[at - 1] == '-' ? at - 1 : at;
        while (at < original.size() && std::strchr("0123456789.eE+-", original[at]))
            ++at;
        numbers.emplace_back(from, at - from);
    }
    // Also keeps below() from being asked for a number out of none.
    ASSERT_GT(numbers.size(), 100u);
    // The magnitudes sit around the limits of the number types: 3e38 still fits a float, 1e39 does
    // not, 1e400 is too large even for a double, and 1e-50 is too small for a float.
    const char* const wild[]
        = {"nan", "-nan", "inf", "-inf", "1e39", "-1e39", "1e400", "3e38", "-3e38", "1e-50"};
    const std::string symbols = "{}();=\",aZ0123456789.-e";

    const char* setting = std::getenv("ZELT_FUZZ_ITERATIONS");
    // Text that is no number reads as 0 and is raised to 1, so at least one mutant is tried.
    const int mutants = setting ? std::max(1, std::atoi(setting)) : 200;
    // The fixed seed makes each run with the same standard library try the same mutants, so a
    // failure can be repeated.
    std::mt19937 random(20261213);
    // A number from 0 to n - 1. n must be at least 1, since 0 - 1 wraps round to the largest size.
    auto below = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    int opened = 0;
    pf::LogCapture quiet;
    for (int round = 0; round < mutants; ++round) {
        std::string mutated = original;
        // Two rounds in three change numbers and the third changes the text: of the default 200
        // rounds, 134 and 66.
        if (round % 3 != 2) {
            // Numbers, from the back so that the earlier places stay where they were.
            std::vector<std::size_t> chosen;
            for (int n = 1 + static_cast<int>(below(3)); n > 0; --n)
                chosen.push_back(below(numbers.size()));
            std::sort(chosen.rbegin(), chosen.rend());
            // A place drawn twice must be replaced once. If a run of six characters became "inf",
            // a second replacement with the old length of six would swallow three characters after
            // it. Sorting has put equal places side by side, which unique needs.
            chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
            for (std::size_t i : chosen)
                mutated.replace(numbers[i].first, numbers[i].second, wild[below(std::size(wild))]);
        } else {
            for (int n = 1 + static_cast<int>(below(3)); n > 0; --n) {
                // Drawn anew each time because the edits change the length. The text cannot run
                // empty: it holds over 100 numbers, and three erasures take at most 24 characters.
                std::size_t at = below(mutated.size());
                switch (below(3)) {
                case 0:
                    mutated[at] = symbols[below(symbols.size())];
                    break;
                case 1:
                    mutated.insert(at, 1, symbols[below(symbols.size())]);
                    break;
                default:
                    // Takes one to eight characters, or fewer where the text ends sooner.
                    mutated.erase(at, 1 + below(8));
                }
            }
        }
        // Prints the whole mutant with a failure, so that it can be opened by hand.
        SCOPED_TRACE(mutated);
        ASSERT_TRUE(pf::FileManager::createFile(file, mutated));
        pf::Ref<DiagramDocument> read;
        try {
            read = ZDDocument::documentWithContentsOfFile<DiagramDocument>(copy);
        } catch (const pf::Exception& e) {
            // A refusal must carry this name; an exception of another name fails the test.
            EXPECT_EQ(e.name(), ZDRestoreException) << e.reason();
            continue;
        }
        if (!read)
            continue;
        ++opened;
        // The first write is the yardstick, not the mutant: reading may drop or correct damaged
        // values, but what was written then has to read back and write unchanged.
        const std::string once = pf::propertyListText(*read->archiveDictionary());
        read->closeDocument(nullptr);
        ASSERT_TRUE(pf::FileManager::createFile(file, once));
        pf::Ref<DiagramDocument> again = ZDDocument::documentWithContentsOfFile<DiagramDocument>(copy);
        ASSERT_TRUE(again);
        EXPECT_EQ(pf::propertyListText(*again->archiveDictionary()), once);
        again->closeDocument(nullptr);
    }
    // If every mutant were refused, the round trip above would never have been tried.
    EXPECT_GT(opened, 0);
}

// The second job, on a model of the engine's demo tests.
// The saved diagram with one of its shapes archived as a line, as a damaged file may have it: the line
// ends on it stay where they were saved, and the second and third writes agree with the first read.
TEST_F(HostJobTest, AShapeArchivedAsALineMovesNoLineEndAtASave)
{
    const std::string copy = *scratch / "line-typed.zdiagram";
    ASSERT_TRUE(pf::FileManager::copyItem(record->documentPath, copy));
    const std::string file = copy + "/Document.dictionary";
    pf::Ref<pf::MutableDictionary> document = pf::dictionaryWithContentsOfFile(file);
    ASSERT_TRUE(document);
    pf::Ref<pf::MutableDictionary> canvas = document->objectForKeyAs<pf::Dictionary>("Canvas")->mutableCopy();
    pf::Ref<pf::MutableArray> graphics = canvas->objectForKeyAs<pf::Array>("graphics")->mutableCopy();
    // A key that is missing or holds something other than a string gives an empty string.
    auto stringOf = [](const pf::Dictionary& d, std::string_view key) {
        auto* value = d.objectForKeyAs<pf::String>(key);
        return value ? value->str() : std::string();
    };
    // The first shape that line ends are attached to, and those ends.
    std::map<std::string, std::vector<int>> endsOn;
    // Groups the line ends by the graphic they are attached to: a vertex with id 7 and graphicID 3
    // adds 7 to the list under "3". Ends attached to nothing are passed over.
    for (const pf::Ref<pf::Object>& g : *graphics)
        if (auto* d = dynamic_cast<pf::Dictionary*>(g.get()); d && stringOf(*d, "type") == "vertex")
            if (std::string on = stringOf(*d, "graphicID"); !on.empty())
                endsOn[on].push_back(std::stoi(stringOf(*d, "id")));
    // The count serves as "none found yet"; the loop ends as soon as a real index replaces it.
    std::size_t damaged = graphics->count();
    for (std::size_t i = 0; i < graphics->count() && damaged == graphics->count(); ++i) {
        auto* d = graphics->objectAtIndexAs<pf::Dictionary>(i);
        std::string type = d ? stringOf(*d, "type") : "";
        if (type != "vertex" && type != "line" && endsOn.count(stringOf(*d, "id")))
            damaged = i;
    }
    ASSERT_LT(damaged, graphics->count());
    const std::vector<int> ends = endsOn[stringOf(*graphics->objectAtIndexAs<pf::Dictionary>(damaged), "id")];
    pf::Ref<pf::MutableDictionary> shape = graphics->objectAtIndexAs<pf::Dictionary>(damaged)->mutableCopy();
    // Only the type changes. The entry keeps its id and its other keys, so the line ends still
    // refer to it.
    shape->setObject(pf::String::make("line"), "type");
    graphics->replaceObjectAtIndex(damaged, shape);
    // The edits were made on mutable copies, so each copy is put back into its container, from the
    // inside out, before the document is written.
    canvas->setObject(graphics, "graphics");
    document->setObject(canvas, "Canvas");
    ASSERT_TRUE(pf::FileManager::createFile(file, pf::propertyListText(*document)));

    // Where every line end of the diagram stands.
    auto endsOf = [](DiagramDocument& read) {
        // Keyed by id, so comparing two of these maps also finds an end that was lost or added.
        std::map<int, pf::Point> points;
        for (const pf::Ref<ZCGraphic>& g : read.canvas().graphicsList())
            if (auto* vertex = dynamic_cast<ZCVertex*>(g.get()))
                points[vertex->uniqueID()] = vertex->point();
        return points;
    };
    pf::Ref<DiagramDocument> saved
        = ZDDocument::documentWithContentsOfFile<DiagramDocument>(record->documentPath);
    ASSERT_TRUE(saved);
    const std::map<int, pf::Point> before = endsOf(*saved);
    saved->closeDocument(nullptr);

    std::map<int, pf::Point> firstRead;
    std::string firstWrite;
    // Read 1 opens the damaged file, read 2 what read 1 wrote, and read 3 what read 2 wrote. Drift
    // that begins only at a second save is caught as well.
    for (int read = 1; read <= 3; ++read) {
        SCOPED_TRACE(read);
        pf::Ref<DiagramDocument> opened = ZDDocument::documentWithContentsOfFile<DiagramDocument>(copy);
        ASSERT_TRUE(opened);
        if (read == 1) {
            firstRead = endsOf(*opened);
            ASSERT_FALSE(ends.empty());
            // Compares just the ends attached to the damaged shape with their places in the intact
            // diagram. The other ends are held to the first read, not to the intact diagram.
            for (int end : ends)
                EXPECT_EQ(firstRead[end], before.at(end)) << end;
        }
        EXPECT_EQ(endsOf(*opened), firstRead);
        const std::string written = pf::propertyListText(*opened->archiveDictionary());
        if (read == 1)
            firstWrite = written;
        EXPECT_EQ(written, firstWrite);
        // Closed before the file is replaced, so that no open document stands on the folder while
        // its contents change.
        opened->closeDocument(nullptr);
        ASSERT_TRUE(pf::FileManager::createFile(file, written));
    }
}

TEST(LayoutJobTest, AModelBecomesNamedSymbolsAndArrowsCleanedUpInTheStyleAndSaved)
{
    freshApplication();
    ScratchDefaults defaults;
    ScratchDirectory scratch;
    std::FILE* lines = std::fopen("/dev/null", "w");
    const std::string model = std::string(ARRANGE_DEMO_FIXTURES) + "/complete-bipartite.mdl";
    // An unknown layout name must throw. The next job uses the same stream and output folder, so
    // the refused one has to leave both usable.
    EXPECT_THROW(runLayoutJob(model, "spiral", scratch / "output", lines), pf::Exception);
    HostJobRecord record = runLayoutJob(model, "circular", scratch / "output", lines);
    std::fclose(lines);

    ASSERT_EQ(record.pictures.size(), 4u);
    EXPECT_NE(record.pictures[2].find("-circular.png"), std::string::npos);
    for (const HostJobRecord::Shown& shown : record.shown)
        EXPECT_TRUE(pf::isEmptyRect(shown.drawing) || pf::containsRect(shown.visible, shown.drawing))
            << text(shown.drawing) << " outside " << text(shown.visible);
    pf::Ref<DiagramDocument> read
        = ZDDocument::documentWithContentsOfFile<DiagramDocument>(record.documentPath);
    ASSERT_TRUE(read);
    HostJobRecord::Diagram diagram = describeDiagram(read->canvas());
    EXPECT_EQ(diagram, record.saved);
    auto count = [&](const char* part) {
        return std::count_if(diagram.begin(), diagram.end(),
            [&](const std::string& line) { return line.find(part) != std::string::npos; });
    };
    // Six shapes and nine arrows are the numbers of a complete bipartite graph with three nodes on
    // each side: 3 + 3 nodes and 3 * 3 edges.
    EXPECT_EQ(count("shape Rectangle text"), 6);
    EXPECT_EQ(count("head 1"), 9);
    read->closeDocument(nullptr);
    freshApplication();
}

// A model of a couple of thousand nodes and edges goes into the canvas in one step and reports how
// far each long step has come.
TEST(LayoutJobTest, ALargeModelReportsTheProgressOfItsLongSteps)
{
    freshApplication();
    ScratchDefaults defaults;
    ScratchDirectory scratch;
    // A chain of 1001 nodes has 1000 edges, the numbers the progress lines below are checked for.
    writeChain(scratch / "chain.mdl", 1'001, 40);
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* lines = open_memstream(&text, &size);
    HostJobRecord record = runLayoutJob(scratch / "chain.mdl", "circular", scratch / "output", lines);
    std::fclose(lines);
    const std::string report(text, size);
    std::free(text);
    // Each line is looked for anywhere in the report, so their order is not checked.
    for (const char* progress : {"  nodes made: 101 of 1001\n", "  nodes made: 1001 of 1001\n",
             "  lines made: 1000 of 1000\n", "  laying out 1001 nodes and 1000 edges\n"})
        EXPECT_NE(report.find(progress), std::string::npos) << progress << " in\n" << report;
    EXPECT_NE(report.find("put 1001 nodes and 1000 edges of chain in"), std::string::npos) << report;
    // The description has one line for a node and three for an edge: 1001 + 3000 = 4001.
    EXPECT_EQ(record.saved.size(), 1'001u + 3 * 1'000u);
    freshApplication();
}

} // namespace
