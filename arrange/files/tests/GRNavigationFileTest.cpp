/*
 * Checks that a set of digraphs, the navigation relationships between them and their intergraph
 * edges survive a trip through a navigation file with one model file per digraph. The fixture
 * tests build a three-digraph set, write it to a temporary directory and either look at the text
 * or read it into a second manager. Other tests write the files by hand and read them, to pin down
 * what happens with unknown names, absent model files and repeated names. Small helpers turn the
 * linked lists into strings, so that a whole set can be compared in one expectation.
 */
#include "gr/files/GRNavigationFile.h"

#include "DigraphText.h"
#include "GRTestFiles.h"
#include "gr/GRNavigationMgr.h"
#include "gr/GRNavigator.h"
#include "gr/files/GRFileStatus.h"
#include "gr/files/plain/GRNavigationFile.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// Where a view navigates to, by digraph name.
std::string navigatesTo(GRView* view)
{
    GRFromNavigator* navigator = view->pQueryFromNavigator();
    // A view without a navigator gives an empty string, but the view itself must not be null.
    if (!navigator)
        return "";
    GRDList digraphs;
    navigator->buildNavigateToDigraphDList(&digraphs);
    std::string names;
    for (GRDListOb* cell = digraphs.pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        const char* name = static_cast<GRDigraph*>(cell->pObject())->pNameText()->pString();
        names += name ? name : "<none>";
    }
    return names;
}

// Positions count from 1. A position without a list cell gives null, which is what ends the loop
// in setOf.
GRDigraph* digraphAt(GRNavigationMgr* manager, long position)
{
    GRDListOb* cell = manager->pDigraphDList()->pDListObInLocation(position);
    return cell ? static_cast<GRDigraph*>(cell->pObject()) : nullptr;
}

// Finds nodes and edges alike, since both are views. The finder only needs the manager whose
// digraphs it is to search.
GRView* findView(GRNavigationMgr* manager, const char* name)
{
    GRNavigationFile finder;
    finder.pNavigationMgr(manager);
    return finder.pFindViewByName(name);
}

class NavigationFile : public testing::Test {
protected:
    // Three digraphs: a node of the first navigates to the second, an edge of
    // the first to the third, and an edge joins the second to the third.
    void SetUp() override
    {
        manager = std::make_unique<GRNavigationMgr>();
        GRDigraph* top = manager->addDigraph();
        GRDigraph* inner = manager->addDigraph();
        GRDigraph* other = manager->addDigraph();
        GRNode* x = addNamedNode(top, "X", 0, 0);
        GRNode* y = addNamedNode(top, "Y", 200, 0);
        GREdge* e = top->addEdge(x, y);
        // The edge needs a name because the navigation file refers to the source of a relationship
        // by name alone.
        e->pNameText()->pString("E");
        GRNode* p = addNamedNode(inner, "P", 0, 0);
        GRNode* q = addNamedNode(other, "Q", 0, 0);
        manager->addNavigationRelationship(x, inner);
        manager->addNavigationRelationship(e, other);
        // Added through the manager because the ends lie in different digraphs. The edge is later
        // looked up in the inter digraph, not in either of theirs.
        manager->addEdge(p, q);
        // Makes the header's value TRUE in the written file.
        manager->topDown(1);
        manager->generateAllGraphDrawingLists(0);
    }

    TempDir dir;
    std::unique_ptr<GRNavigationMgr> manager;
};

TEST_F(NavigationFile, WrittenAndReadBackGivesTheSameSet)
{
    const std::string name = dir.file("set.nav");
    ASSERT_EQ(manager->writeNavigationFile(name.c_str(), "graph", ".mdl"), GR_FILE_OK);
    const std::string text = readWhole(name);
    // With a start position of 0, rfind can only match at the very beginning, so this tests a
    // prefix.
    EXPECT_EQ(text.rfind("// Arkplan\nNavigation file\n// topDown\nTRUE\n", 0), 0u);
    EXPECT_NE(text.find("// Graphs\ngraph1.mdl\ngraph2.mdl\ngraph3.mdl\n"), std::string::npos);
    // Each relationship takes two lines, the view's name and then the model file it leads to: X to
    // graph2.mdl, E to graph3.mdl.
    EXPECT_NE(text.find("// Navigation relationships\nX\ngraph2.mdl\nE\ngraph3.mdl\n"), std::string::npos);
    EXPECT_NE(text.find("// Intergraph edges\nP\nQ\n"), std::string::npos);
    for (const char* file : {"graph1.mdl", "graph2.mdl", "graph3.mdl"})
        EXPECT_TRUE(std::filesystem::exists(dir.file(file))) << file;
    // The three unnamed digraphs used up the numbers 1 to 3, so the next one would be 4.
    EXPECT_EQ(manager->untitledIndex(), 4);

    // A fresh manager, so whatever is found in it below must have come from the files.
    GRNavigationMgr copy;
    ASSERT_EQ(copy.readNavigationFile(name.c_str()), GR_FILE_OK);
    ASSERT_EQ(copy.pDigraphDList()->itemsInDList(), 3);
    EXPECT_EQ(copy.topDown(), 1);
    EXPECT_EQ(copy.generateAllGraphDrawingLists(), 0);
    EXPECT_EQ(nodesAndEdgesOf(digraphAt(&copy, 1)), "node X 0,0 40x40\nnode Y 200,0 40x40\nedge E X->Y\n");
    EXPECT_EQ(navigatesTo(findView(&copy, "X")), "graph2.mdl");
    EXPECT_EQ(navigatesTo(findView(&copy, "E")), "graph3.mdl");
    GRDigraph* inter = copy.pQueryInterDigraph();
    ASSERT_NE(inter, nullptr);
    ASSERT_EQ(inter->numberOfEdges(), 1);
    // Safe to take the first cell without a check because the edge count was just asserted to be
    // 1.
    auto* joined = static_cast<GREdge*>(inter->pEdgeDList()->pFirstDListOb()->pObject());
    EXPECT_EQ(nameOf(joined->pFromNode()) + "->" + nameOf(joined->pToNode()), "P->Q");
}

// Node and edge names of any length are written and read back as they are.
TEST_F(NavigationFile, LongNamesComeBackWhole)
{
    GRDigraph* top = digraphAt(manager.get(), 1);
    // 1016 characters with blanks among them, so the reader has to take the whole line as the
    // name.
    const std::string node = "Copy Of Copy Of " + std::string(1000, 'x');
    const std::string edge(300, 'e');
    // Longer than 65535, so a length kept in 16 bits could not hold it.
    const std::string inner(70000, 'p');
    findView(manager.get(), "X")->pNameText()->pString(node.c_str());
    // The first digraph has a single edge, so the first cell is E.
    static_cast<GREdge*>(top->pEdgeDList()->pFirstDListOb()->pObject())->pNameText()->pString(edge.c_str());
    findView(manager.get(), "P")->pNameText()->pString(inner.c_str());
    const std::string name = dir.file("set.nav");
    ASSERT_EQ(manager->writeNavigationFile(name.c_str(), "graph", ".mdl"), GR_FILE_OK);

    GRNavigationMgr copy;
    ASSERT_EQ(copy.readNavigationFile(name.c_str()), GR_FILE_OK);
    GRView* x = findView(&copy, node.c_str());
    GRView* e = findView(&copy, edge.c_str());
    ASSERT_NE(x, nullptr);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(navigatesTo(x), "graph2.mdl");
    EXPECT_EQ(navigatesTo(e), "graph3.mdl");
    GRDigraph* inter = copy.pQueryInterDigraph();
    ASSERT_NE(inter, nullptr);
    ASSERT_EQ(inter->numberOfEdges(), 1);
    auto* joined = static_cast<GREdge*>(inter->pEdgeDList()->pFirstDListOb()->pObject());
    EXPECT_EQ(nameOf(joined->pFromNode()) + "->" + nameOf(joined->pToNode()), inner + "->Q");
}

// The index is set back to 1 while graph1.mdl already exists on disk. The writer must step over
// that number and use 2, 3 and 4, leaving the existing file's content as it was.
TEST_F(NavigationFile, UnnamedDigraphsTakeTheNextFreeNumbers)
{
    writeWhole(dir.file("graph1.mdl"), "taken");
    manager->untitledIndex(1);
    ASSERT_EQ(manager->writeNavigationFile(dir.file("set.nav").c_str(), "graph", ".mdl"), GR_FILE_OK);
    EXPECT_EQ(readWhole(dir.file("graph1.mdl")), "taken");
    EXPECT_NE(readWhole(dir.file("set.nav")).find("// Graphs\ngraph2.mdl\ngraph3.mdl\ngraph4.mdl\n"),
        std::string::npos);
}

// Relationships are stored by view name, so a node and an edge both called X could not be told
// apart on reading. Writing changes the edge's name in the live set, while a view named X can
// still be found.
TEST_F(NavigationFile, ANodeAndAnEdgeOfTheSameNameAreRenamedApart)
{
    auto* e = static_cast<GREdge*>(digraphAt(manager.get(), 1)->pEdgeDList()->pFirstDListOb()->pObject());
    e->pNameText()->pString("X");
    ASSERT_EQ(manager->writeNavigationFile(dir.file("set.nav").c_str(), "g", ".mdl"), GR_FILE_OK);
    EXPECT_NE(nameOf(e), "X");
    EXPECT_EQ(nameOf(findView(manager.get(), "X")), "X");
}

TEST(NavigationFileRead, ReadsTheModelFilesBesideIt)
{
    TempDir dir;
    // The model gives only a name; position 0,0 and size 40x40 in the expected text are what the
    // reader supplies.
    writeWhole(dir.file("a.mdl"), "// Topology\n// Nodes\n// Node\n// name\nA\n");
    writeWhole(dir.file("set.nav"),
        "// Arkplan\nNavigation file\n// topDown\ntrue\n// Graphs\na.mdl\n// Navigation "
        "relationships\nnobody\na.mdl\n");
    GRNavigationMgr manager;
    // Starts at 1 so that the 0 expected below must come from the file: lower-case "true" does not
    // count as TRUE.
    manager.topDown(1);
    ASSERT_EQ(manager.readNavigationFile(dir.file("set.nav").c_str()), GR_FILE_OK);
    EXPECT_EQ(manager.topDown(), 0);
    ASSERT_EQ(manager.pDigraphDList()->itemsInDList(), 1);
    EXPECT_EQ(nodesAndEdgesOf(digraphAt(&manager, 1)), "node A 0,0 40x40\n");
    // No view is called "nobody", so its relationship is dropped while the read still succeeds.
    // The navigation digraph may be absent or empty; both count as 0.
    EXPECT_EQ(manager.pQueryNavigationDigraph() ? manager.pQueryNavigationDigraph()->numberOfEdges() : 0, 0);
}

// Gives the 1-based position, or 0 if the digraph is null or not in the list.
long positionOf(GRNavigationMgr* manager, GRBDigraph* digraph)
{
    long position = 1;
    for (GRDListOb* cell = manager->pDigraphDList()->pFirstDListOb(); cell;
         cell = cell->pNextDListOb(), ++position) {
        if (cell->pObject() == digraph)
            return position;
    }
    return 0;
}

// The set as text: each digraph's nodes by position, then each relationship
// and intergraph edge with the positions of the digraphs its ends lie in.
std::string setOf(GRNavigationMgr* manager)
{
    std::string text;
    for (long position = 1; GRDigraph* digraph = digraphAt(manager, position); ++position) {
        text += std::to_string(position) + ":";
        for (GRDListOb* cell = digraph->pNodeDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb())
            text += " " + nameOf(static_cast<GRView*>(cell->pObject()));
        text += "\n";
    }
    // Writes a view as name@position, so C@2 is the view C in the second digraph. This tells equal
    // names in different digraphs apart.
    auto at = [manager](GRView* view) {
        return nameOf(view) + "@" + std::to_string(positionOf(manager, view->pParentBDigraph()));
    };
    if (GRDigraph* navigation = manager->pQueryNavigationDigraph()) {
        for (GRDListOb* cell = navigation->pEdgeDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
            auto* edge = static_cast<GREdge*>(cell->pObject());
            // Edges of the navigation digraph do not end at the views themselves. The parent
            // object of the from-node is the navigating view, and that of the to-node is the
            // target digraph.
            auto* view = dynamic_cast<GRView*>(edge->pFromNode()->pParentObject());
            auto* digraph = dynamic_cast<GRDigraph*>(edge->pToNode()->pParentObject());
            text += at(view) + " to " + std::to_string(positionOf(manager, digraph)) + "\n";
        }
    }
    if (GRDigraph* inter = manager->pQueryInterDigraph()) {
        for (GRDListOb* cell = inter->pEdgeDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
            auto* edge = static_cast<GREdge*>(cell->pObject());
            // Here the ends are the joined nodes themselves, so no step through a parent object is
            // needed.
            text += "edge " + at(edge->pFromNode()) + "->" + at(edge->pToNode()) + "\n";
        }
    }
    return text;
}

// One case: the text that follows the topDown header, the setOf result it must give, and a
// fragment that must appear on stderr. An empty fragment demands that nothing is logged.
struct ReadSet {
    const char* title;
    const char* navigation;
    const char* set;
    const char* logged;
};

// GoogleTest picks this up by argument type and shows the title instead of its default output for
// the struct.
void PrintTo(const ReadSet& c, std::ostream* out)
{
    *out << c.title;
}

class NavigationFileSet : public testing::TestWithParam<ReadSet> { };

TEST_P(NavigationFileSet, ReadsWhatCanBeRead)
{
    TempDir dir;
    // Both models have a node A, while B is only in a.mdl and C only in b.mdl. Cases can thus use
    // a name that is ambiguous or one that is not.
    writeWhole(dir.file("a.mdl"), "// Topology\n// Nodes\n// Node\n// name\nA\n// Node\n// name\nB\n");
    writeWhole(dir.file("b.mdl"), "// Topology\n// Nodes\n// Node\n// name\nA\n// Node\n// name\nC\n");
    writeWhole(dir.file("set.nav"), std::string("// topDown\nTRUE\n") + GetParam().navigation);
    GRNavigationMgr manager;
    // Captures just the read, so the log check sees nothing from the setup.
    testing::internal::CaptureStderr();
    const int status = manager.readNavigationFile(dir.file("set.nav").c_str());
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, GR_FILE_OK);
    EXPECT_EQ(manager.topDown(), 1);
    EXPECT_EQ(setOf(&manager), GetParam().set);
    if (*GetParam().logged)
        EXPECT_NE(logged.find(GetParam().logged), std::string::npos) << logged;
    else
        EXPECT_EQ(logged, "");
}

// In the first case gone.mdl cannot be read, so b.mdl moves up to position 2, B's relationship is
// dropped and C's becomes "C@2 to 1". In the second, b.mdl is listed first, so A means its node
// and gives "A@1 to 2". In the third, a.mdl fills positions 2 and 3, and the relationship goes to
// 2, the earlier one.
INSTANTIATE_TEST_SUITE_P(GRNavigationFile, NavigationFileSet,
    testing::Values(
        ReadSet{"AMissingModelFileLosesOnlyItsDigraph",
            "// Graphs\na.mdl\ngone.mdl\nb.mdl\n// Navigation relationships\nB\ngone.mdl\nC\na.mdl\n"
            "// Intergraph edges\nB\nC\n",
            "1: A B\n2: A C\nC@2 to 1\nedge B@1->C@2\n", "gone.mdl"},
        ReadSet{"ARepeatedViewNameMeansTheFirstInDigraphOrder",
            "// Graphs\nb.mdl\na.mdl\n// Navigation relationships\nA\na.mdl\n// Intergraph edges\nB\nA\n",
            "1: A C\n2: A B\nA@1 to 2\nedge B@2->A@1\n", ""},
        ReadSet{"TheSameFileTwiceIsReadTwiceAndNamesTheFirst",
            "// Graphs\nb.mdl\na.mdl\na.mdl\n// Navigation relationships\nC\na.mdl\n",
            "1: A C\n2: A B\n3: A B\nC@1 to 2\n", ""}));

TEST(NavigationFileRead, ReportsMissingArguments)
{
    TempDir dir;
    GRNavigationMgr manager;
    GRNavigationFile file;
    EXPECT_EQ(file.readFile(nullptr, &manager), GR_FILE_NO_NAME);
    // A null manager is reported with the same status as a null file name.
    EXPECT_EQ(file.readFile("x", nullptr), GR_FILE_NO_NAME);
    EXPECT_EQ(file.writeFile(nullptr, "a", "b", &manager), GR_FILE_NO_NAME);
    EXPECT_EQ(manager.writeNavigationFile(nullptr, "a", "b"), GR_FILE_NO_NAME);
    EXPECT_EQ(manager.readNavigationFile(dir.file("missing.nav").c_str()), GR_FILE_CANNOT_OPEN);
    // This device exists but delivers zero bytes without end, so it has to be refused rather than
    // read to its end.
    EXPECT_EQ(manager.readNavigationFile("/dev/zero"), GR_FILE_CANNOT_OPEN);
    EXPECT_EQ(GRNavigationFileCastDown(&file), &file);
}

} // namespace
