/*
 * Reads and writes a text file that ties a set of digraphs together, in which a key line starting
 * with "//" tells what the value lines after it mean. On reading, each value goes to the handler
 * of the current key, which loads a model file, sets a switch on the manager or finds views by
 * name in the digraphs loaded so far. The graphs must therefore come before the lines that name
 * their nodes, and writing puts the sections in that order. What a read adds is noted in an Undo,
 * so a read that fails midway can be taken back. Both directions work on manager_ and on the
 * directory of the file, which are set first.
 */
#include "gr/files/GRNavigationFile.h"

#include "GRModelFileSupport.h"
#include "gr/GRCollapseDFS.h"
#include "gr/GRCopy.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNavigationMgr.h"
#include "gr/GRNode.h"
#include "gr/files/GRFileStatus.h"
#include "gr/files/GRModelFile.h"

#include <utility>

using namespace grfiles;

namespace {

// An empty name counts as none: the reader skips empty lines, so such a name would not come back
// from a file.
bool isNamed(GRView* view)
{
    const char* name = view ? view->pNameText()->pString() : nullptr;
    return name && *name;
}

// Drops the directory, since model files are stored by bare file name and found again beside the
// navigation file.
std::string filePart(const char* name)
{
    std::string file = name ? name : "";
    std::string path;
    GRASCIIFile().separatePathFromFile(name, file, path);
    return file;
}

} // namespace

// What a read added to the manager, so that a read that fails can take it out
// again: digraphs, relationships and edges, and the switches it set.
class GRNavigationFile::Undo {
public:
    // The switches are captured here, so the object has to exist before the first value line is
    // applied.
    explicit Undo(GRNavigationMgr* manager)
        : manager_(manager)
        , topDown_(manager->topDown())
        , layoutOnCollapse_(manager->layoutNavigateToDigraphsOnCollapse())
        , restoreSizes_(manager->restoreNodeSizesOnExpand())
        , allDrawingLists_(manager->generateAllGraphDrawingLists())
    {
    }

    void added(GRDigraph* digraph) { digraphs_.push_back(digraph); }
    void added(GRView* view, GRDigraph* digraph) { relationships_.emplace_back(view, digraph); }
    void added(GREdge* edge) { edges_.push_back(edge); }

    // Takes things out in the reverse order of their dependence: edges join nodes of the digraphs,
    // and relationships point at digraphs, so the digraphs go last.
    void rollback()
    {
        for (auto edge = edges_.rbegin(); edge != edges_.rend(); ++edge)
            if (GRBDigraph* holder = (*edge)->pParentBDigraph())
                holder->discardEdge(*edge);
        for (auto& [view, digraph] : relationships_)
            manager_->discardNavigationRelationship(view, digraph);
        for (GRDigraph* digraph : digraphs_)
            manager_->discardDigraph(digraph);
        // Restored whether or not the file set them; a switch it left alone simply gets its own
        // value again.
        manager_->topDown(topDown_);
        manager_->layoutNavigateToDigraphsOnCollapse(layoutOnCollapse_);
        manager_->restoreNodeSizesOnExpand(restoreSizes_);
        manager_->generateAllGraphDrawingLists(allDrawingLists_);
    }

private:
    GRNavigationMgr* manager_;
    int topDown_;
    int layoutOnCollapse_;
    int restoreSizes_;
    int allDrawingLists_;
    // These lists own nothing. They hold what the manager accepted, and it is the manager or the
    // parent digraph that discards it.
    std::vector<GRDigraph*> digraphs_;
    std::vector<std::pair<GRView*, GRDigraph*>> relationships_;
    std::vector<GREdge*> edges_;
};

GRNavigationFile::GRNavigationFile() = default;

GR_COPY_DEFINE(GRNavigationFile, GRASCIIFile());

GRNavigationFile::~GRNavigationFile() = default;

// Only the two settings are copied. The manager, the name index and the undo pointer belong to a
// single read or write and stay out of the copy.
void GRNavigationFile::GRNavigationFilememberCopy(const GRNavigationFile& other)
{
    if (&other == this)
        return;
    GRASCIIFilememberCopy(other);
    collapseAll_ = other.collapseAll_;
    forceRenaming_ = other.forceRenaming_;
}

// Keeps the first failure, so a later one cannot hide the status that is reported.
void GRNavigationFile::fail(int status)
{
    if (failure_ == GR_FILE_OK)
        failure_ = status;
}

// Readies the names for both reading and writing. It has to run first, because pPathName() gives
// the right directory only once the file name is set, and all model file paths are built from it.
void GRNavigationFile::preProcessFileName(const char* name)
{
    pFileName(name);
    const std::string directory = pPathName();
    const bool exists = fileExist(name) != 0;
    for (GRDigraph* digraph : GRDListObjects<GRDigraph>(*manager_->pDigraphDList())) {
        GRModelFile* model = digraph->pModelFile();
        model->nameAllNodesAndEdges();
        GRText* digraphName = digraph->pNameText();
        if (digraphName->pString())
            digraphName->pString(filePart(digraphName->pString()).c_str());
        // With no navigation file of this name yet, every digraph is marked to get a new model
        // file name.
        if (!exists) {
            forceRenaming_ = 1;
            model->forceRenaming(1);
            continue;
        }
        // In an existing set, a digraph without a name must get one, and a digraph whose model
        // file is already in the directory keeps its name. For a named digraph with no such file
        // the flag stays as it was.
        if (!digraphName->pString())
            model->forceRenaming(1);
        else if (fileExist((directory + digraphName->pString()).c_str()))
            model->forceRenaming(0);
    }
}

// ---- Reading ----

int GRNavigationFile::readFile(const char* name, GRNavigationMgr* manager)
{
    if (!name || !manager)
        return GR_FILE_NO_NAME;
    manager_ = manager;
    preProcessFileName(name);
    // Only regular files: a device or a pipe may never end.
    if (!grfiles::isRegularFile(name) || open(name, 0) != GR_FILE_OK)
        return GR_FILE_CANNOT_OPEN;

    // Local to this call; undo_ lets the line handlers report to it and is cleared again before
    // the object goes out of scope.
    Undo undo(manager);
    undo_ = &undo;
    failure_ = GR_FILE_OK;
    initBeforeReadNavigationFile();
    std::string line;
    // A long line is one record, never the start of another.
    while (failure_ == GR_FILE_OK && readRecord(line)) {
        // An empty line is passed over before pairing, so it never stands for one half of a
        // relationship or edge.
        if (line.empty())
            continue;
        // A new key drops a first name still waiting for its partner; otherwise it would be paired
        // with the first value of the next section.
        if (isDoubleSlashString(line.c_str())) {
            doubleSlashText(line);
            fromName_.clear();
        } else if (!doubleSlashText().empty()) {
            // Values ahead of the first key have no meaning yet and are ignored.
            readCurrentLine(line.c_str());
        }
    }
    // The loop ends alike at the end of the file and on a read error; this tells the two apart, so
    // a file cut short by an error is rolled back.
    if (failure_ == GR_FILE_OK && readFailed())
        failure_ = GR_FILE_CANNOT_OPEN;
    // The index and the map hold plain pointers into the digraphs, so they must not outlive the
    // read: a digraph may be deleted later.
    undo_ = nullptr;
    viewsByName_.clear();
    indexed_ = false;
    readFrom_.clear();

    if (failure_ != GR_FILE_OK) {
        close();
        undo.rollback();
        // The list names views of digraphs that have just been taken out, so it is emptied too.
        collapseNodes_.deleteAllFromDList();
        return failure_;
    }
    // Stored coordinates are a finished layout, and recalculating would replace it. One graph that
    // has them is enough to keep the whole set as read.
    const bool coordinates = anyGraphsHaveCoordinates();
    if (!manager->layoutNavigateToDigraphsOnCollapse() && !coordinates)
        manager->recalculateAll();
    // Collapsing everything takes precedence over the list of single nodes, which is then not
    // looked at.
    if (collapseAll_) {
        if (coordinates)
            fileHasCoordinatesCollapseAll();
        else
            manager->collapseAll();
    } else if (collapseNodes_.itemsInDList() > 0) {
        GRFileCollapseDFS(manager->pRecalculationDigraph(), &collapseNodes_).depthFirstSearch();
        if (!coordinates)
            manager->recalculateAll();
    }
    return close();
}

// Clears what an earlier read left. The key must be empty so that values before the first key are
// ignored. The manager's switches are not reset: one the file does not mention keeps its value.
void GRNavigationFile::initBeforeReadNavigationFile()
{
    doubleSlashText("");
    fromName_.clear();
    collapseNodes_.deleteAllFromDList();
    collapseAll_ = 0;
    viewsByName_.clear();
    indexed_ = false;
    readFrom_.clear();
}

// Acts on one value under the current key. A key not listed here has its values ignored, as
// happens to "Navigation file" under "// Arkplan".
void GRNavigationFile::readCurrentLine(const char* value)
{
    const std::string& key = doubleSlashText();
    const int on = readTrueOrFalse(value);
    if (key == "// topDown") {
        manager_->topDown(on);
    } else if (key == "// layoutNavigateToDigraphsOnCollapse") {
        manager_->layoutNavigateToDigraphsOnCollapse(on);
    } else if (key == "// restoreNodeSizesOnExpand") {
        manager_->restoreNodeSizesOnExpand(on);
    } else if (key == "// generateAllGraphDrawingLists") {
        manager_->generateAllGraphDrawingLists(on);
    } else if (key == "// Graphs") {
        readGraph(value);
    } else if (key == "// Navigation relationships" || key == "// Intergraph edges") {
        // Each pair of lines is one relationship or edge.
        if (fromName_.empty()) {
            // The first line of a pair is only remembered; the second completes it. The lines a,
            // f, b, g under the relationships key thus link view a to digraph f and view b to
            // digraph g.
            fromName_ = value;
            return;
        }
        if (key == "// Intergraph edges")
            readIntergraphEdge(fromName_.c_str(), value);
        else
            readNavigationRelationship(fromName_.c_str(), value);
        fromName_.clear();
    } else if (key == "// collapse") {
        // A name that no loaded view has is skipped. Collapsing waits until the whole file is
        // read, when all edges and relationships exist.
        if (GRView* view = lookupView(value))
            collapseNodes_.addIntoDList(collapseNodes_.pLastDListOb(), view);
    } else if (key == "// collapseAll") {
        collapseAll_ = on;
    }
}

// Loads one model file into a new digraph. Until insertDigraph accepts it the digraph belongs to
// this method, which deletes it on each path that fails.
void GRNavigationFile::readGraph(const char* name)
{
    GRDigraph* digraph = manager_->newDigraph();
    if (!digraph)
        return;
    digraph->layoutStyle(manager_->peekModelFile(name));
    const std::string path = std::string(pPathName()) + name;
    // One file that cannot be read costs its digraph, not the whole set.
    if (const int status = digraph->readModelFile(path.c_str()); status != GR_FILE_OK) {
        logLine(std::string(pFileName()) + ": model file " + path + " not read (status "
            + std::to_string(status) + "); its digraph is left out");
        delete digraph;
        return;
    }
    // Any answer other than the digraph itself means that the manager did not take it over.
    if (manager_->insertDigraph(digraph) != digraph) {
        delete digraph;
        return;
    }
    // Relationships refer to a digraph by its file, so the file it came from is remembered,
    // whatever name the digraph itself carries.
    readFrom_[digraph] = fullName(name);
    // The new nodes and edges are not in the index yet; the next lookup rebuilds it.
    indexed_ = false;
    if (undo_)
        undo_->added(digraph);
}

// A pair with an unknown view or digraph is skipped without failing the read. Only a relationship
// the manager reports as added is noted, so a rollback takes out no other.
void GRNavigationFile::readNavigationRelationship(const char* viewName, const char* digraphName)
{
    GRView* view = lookupView(viewName);
    GRDigraph* digraph = pFindToDigraphByName(digraphName);
    if (view && digraph && manager_->addNavigationRelationshipNoSearch(view, digraph) && undo_)
        undo_->added(view, digraph);
}

// The index holds edges as well as nodes, but only nodes can be the ends of an edge. The casts
// turn an unknown name or the name of an edge into null, and the pair is skipped.
void GRNavigationFile::readIntergraphEdge(const char* fromName, const char* toName)
{
    auto* from = dynamic_cast<GRNode*>(lookupView(fromName));
    auto* to = dynamic_cast<GRNode*>(lookupView(toName));
    if (!from || !to)
        return;
    if (GREdge* edge = manager_->addEdge(from, to); edge && undo_)
        undo_->added(edge);
}

// Asks all digraphs of the manager, including those it held before this read.
bool GRNavigationFile::anyGraphsHaveCoordinates()
{
    bool any = false;
    for (GRDigraph* digraph : GRDListObjects<GRDigraph>(*manager_->pDigraphDList()))
        any = any || digraph->pModelFile()->coordinates();
    return any;
}

void GRNavigationFile::fileHasCoordinatesCollapseAll()
{
    if (manager_)
        GRFHCCollapseDFS(manager_->pRecalculationDigraph()).depthFirstSearch();
}

// ---- Names ----

std::string GRNavigationFile::fullName(const std::string& name)
{
    // A name starting with '/' stands as it is; any other is taken from the directory of the
    // navigation file. With that file in /a/, the name g becomes /a/g. The canonical form lets
    // different spellings of one file compare equal.
    const std::string path = !name.empty() && name[0] == '/' ? name : pPathName() + name;
    return canonicalName(path);
}

// During a read the file a digraph was loaded from decides. Afterwards that map is empty and the
// digraph's own name is used.
std::string GRNavigationFile::fullNameOf(GRDigraph* digraph)
{
    if (const auto found = readFrom_.find(digraph); found != readFrom_.end())
        return found->second;
    const char* name = digraph->pNameText()->pString();
    return fullName(name ? name : "");
}

void GRNavigationFile::indexViews()
{
    viewsByName_.clear();
    auto add = [this](GRView* view) {
        if (!isNamed(view))
            return;
        // try_emplace keeps the first view of a name. Nodes are added before edges, so a node wins
        // over an edge of the same name, as in pFindViewByName.
        viewsByName_.try_emplace(view->pNameText()->pString(), view);
    };
    GRDList nodes;
    GRDList edges;
    buildAllNodesDList(&nodes);
    buildAllEdgesDList(&edges);
    for (GRView* view : GRDListObjects<GRView>(nodes))
        add(view);
    for (GRView* view : GRDListObjects<GRView>(edges))
        add(view);
    indexed_ = true;
}

// Builds the index on the first lookup after a change, so a run of graphs costs one rebuild and
// not one for each graph.
GRView* GRNavigationFile::lookupView(const char* name)
{
    if (!indexed_)
        indexViews();
    const auto found = viewsByName_.find(name);
    return found == viewsByName_.end() ? nullptr : found->second;
}

// Searches without the index. The nodes of all digraphs come before any edge, so a node in the
// last digraph is preferred to an edge in the first.
GRView* GRNavigationFile::pFindViewByName(const char* name)
{
    if (!name || !manager_)
        return nullptr;
    GRView* view = nullptr;
    for (GRDigraph* digraph : GRDListObjects<GRDigraph>(*manager_->pDigraphDList())) {
        if (!view)
            view = pFindViewWithinGraphByNameWithList(name, digraph->pNodeDList());
    }
    for (GRDigraph* digraph : GRDListObjects<GRDigraph>(*manager_->pDigraphDList())) {
        if (!view)
            view = pFindViewWithinGraphByNameWithList(name, digraph->pEdgeDList());
    }
    return view;
}

GRView* GRNavigationFile::pFindFromViewByName(const char* name)
{
    return pFindViewByName(name);
}

// Compares canonical file names, not the text as written; the first digraph that matches is the
// answer.
GRDigraph* GRNavigationFile::pFindToDigraphByName(const char* name)
{
    if (!name || !manager_)
        return nullptr;
    const std::string full = fullName(name);
    GRDigraph* digraph = nullptr;
    for (GRDigraph* each : GRDListObjects<GRDigraph>(*manager_->pDigraphDList())) {
        if (!digraph && fullNameOf(each) == full)
            digraph = each;
    }
    return digraph;
}

GRView* GRNavigationFile::pFindViewWithinGraphByName(GRDigraph* digraph, const char* name)
{
    if (!digraph)
        return nullptr;
    GRView* view = pFindViewWithinGraphByNameWithList(name, digraph->pNodeDList());
    return view ? view : pFindViewWithinGraphByNameWithList(name, digraph->pEdgeDList());
}

// A view with no name is passed over, and the first match in list order wins.
GRView* GRNavigationFile::pFindViewWithinGraphByNameWithList(const char* name, GRDList* views)
{
    if (!name || !views)
        return nullptr;
    for (GRView* view : GRDListObjects<GRView>(*views)) {
        const char* viewName = view->pNameText()->pString();
        if (viewName && std::string_view(viewName) == name)
            return view;
    }
    return nullptr;
}

void GRNavigationFile::buildAllNodesDList(GRDList* nodes)
{
    for (GRDigraph* digraph : GRDListObjects<GRDigraph>(*manager_->pDigraphDList()))
        nodes->copyDList(digraph->pNodeDList());
}

void GRNavigationFile::buildAllEdgesDList(GRDList* edges)
{
    for (GRDigraph* digraph : GRDListObjects<GRDigraph>(*manager_->pDigraphDList()))
        edges->copyDList(digraph->pEdgeDList());
}

// Views are found by name alone across the whole set when the file is read back, so names must be
// unique over all digraphs and not just within one.
void GRNavigationFile::uniquelyNameAllViews()
{
    GRDList views;
    buildAllNodesDList(&views);
    buildAllEdgesDList(&views);
    // A node and an edge of the same name are duplicates too.
    if (GRDListOb* first = manager_->pDigraphDList()->pFirstDListOb())
        static_cast<GRDigraph*>(first->pObject())->pModelFile()->renameDuplicateViews(&views);
}

// ---- Writing ----

int GRNavigationFile::writeFile(
    const char* name, const char* prefix, const char* suffix, GRNavigationMgr* manager)
{
    if (!name || !manager)
        return GR_FILE_NO_NAME;
    manager_ = manager;
    preProcessFileName(name);
    uniquelyNameAllViews();
    // Names are lines of their own; one that cannot be is refused first.
    bool writable = true;
    // Collected after the renaming, so the check sees the names that will be written. It comes
    // before the file is opened for writing, so a refused name leaves an existing file as it was.
    GRDList views;
    buildAllNodesDList(&views);
    buildAllEdgesDList(&views);
    for (GRView* view : GRDListObjects<GRView>(views))
        writable = writable && isWritableValue(view->pNameText()->pString());
    for (GRDigraph* digraph : GRDListObjects<GRDigraph>(*manager->pDigraphDList())) {
        const char* digraphName = digraph->pNameText()->pString();
        // A digraph without a name passes, since writeGraphs gives it one.
        writable = writable && (!digraphName || isWritableValue(filePart(digraphName).c_str()));
    }
    if (!writable)
        return GR_FILE_BAD_CONTENT;
    if (open(name, 1) != GR_FILE_OK)
        return GR_FILE_CANNOT_OPEN;

    // Clears the status of an earlier read or write, which fail() would otherwise keep.
    failure_ = GR_FILE_OK;
    writeHeader();
    writeTailoring();
    writeGraphs(prefix ? prefix : "", suffix ? suffix : "");
    writeNavigationRelationships();
    writeIntergraphEdges();
    writeCollapseNodes();
    storedOnDisk(1);
    const int closed = close();
    // A model file that could not be written outranks the result of closing, though the navigation
    // file itself has been completed.
    return failure_ != GR_FILE_OK ? failure_ : closed;
}

void GRNavigationFile::writeHeader()
{
    writeLine("// Arkplan");
    writeLine("Navigation file");
}

void GRNavigationFile::writeTailoring()
{
    writeLine("// topDown");
    writeTrueOrFalse(manager_->topDown());
    writeLine("// layoutNavigateToDigraphsOnCollapse");
    writeTrueOrFalse(manager_->layoutNavigateToDigraphsOnCollapse());
    writeLine("// restoreNodeSizesOnExpand");
    writeTrueOrFalse(manager_->restoreNodeSizesOnExpand());
    writeLine("// generateAllGraphDrawingLists");
    writeTrueOrFalse(manager_->generateAllGraphDrawingLists());
}

// Names the digraphs in a first pass, then writes each model file and its line. A digraph that has
// a name is left alone unless renaming is forced.
void GRNavigationFile::writeGraphs(const char* prefix, const char* suffix)
{
    writeLine("// Graphs");
    const std::string directory = pPathName();
    long index = manager_->untitledIndex();
    for (GRDigraph* digraph : GRDListObjects<GRDigraph>(*manager_->pDigraphDList())) {
        const char* digraphName = digraph->pNameText()->pString();
        if (digraphName && *digraphName && !forceRenaming_)
            continue;
        GRModelFile* model = digraph->pModelFile();
        model->uniquelyNameGraph(index, (directory + prefix).c_str(), suffix, forceRenaming_);
        model->forceRenaming(0);
        // The index goes back to the manager after each naming, so numbering does not start over
        // at the next write.
        manager_->untitledIndex(index);
    }
    for (GRDigraph* digraph : GRDListObjects<GRDigraph>(*manager_->pDigraphDList())) {
        const std::string file = filePart(digraph->pNameText()->pString());
        // A failure is recorded but does not stop the loop, so the other digraphs are still saved;
        // writeFile returns the status.
        if (const int status = digraph->writeModelFile((directory + file).c_str(), 1); status != GR_FILE_OK)
            fail(status);
        writeLine(file);
    }
}

// A relationship is kept as an edge of the navigation digraph; its end nodes stand for a view and
// a digraph, reached through their parent objects.
void GRNavigationFile::writeNavigationRelationships()
{
    GRDigraph* navigation = manager_->pQueryNavigationDigraph();
    if (!navigation || navigation->numberOfEdges() == 0)
        return;
    writeLine("// Navigation relationships");
    for (GREdge* edge : GRDListObjects<GREdge>(*navigation->pEdgeDList())) {
        GRNode* from = edge->pFromNode();
        GRNode* to = edge->pToNode();
        auto* view = from ? dynamic_cast<GRView*>(from->pParentObject()) : nullptr;
        auto* digraph = to ? dynamic_cast<GRDigraph*>(to->pParentObject()) : nullptr;
        // The pair is left out as a whole. A single line without its partner would shift all pairs
        // after it when the file is read.
        if (!view || !digraph || !isNamed(view) || !digraph->pNameText()->pString())
            continue;
        GRText* digraphName = digraph->pNameText();
        digraphName->pString(filePart(digraphName->pString()).c_str());
        writeLine(view->pNameText()->pString());
        writeLine(digraphName->pString());
    }
}

// Writes two lines for each edge, from and then to, as the reader pairs them. An edge with an
// unnamed end is left out whole for the same reason as a relationship.
void GRNavigationFile::writeIntergraphEdges()
{
    writeLine("// Intergraph edges");
    GRDigraph* inter = manager_->pQueryInterDigraph();
    if (!inter)
        return;
    for (GREdge* edge : GRDListObjects<GREdge>(*inter->pEdgeDList())) {
        if (!isNamed(edge->pFromNode()) || !isNamed(edge->pToNode()))
            continue;
        writeLine(edge->pFromNode()->pNameText()->pString());
        writeLine(edge->pToNode()->pNameText()->pString());
    }
}

// The collapse-all setting replaces the list of nodes. Without it, the nodes now collapsed are
// gathered from all digraphs and listed by name.
void GRNavigationFile::writeCollapseNodes()
{
    if (collapseAll_) {
        writeLine("// collapseAll");
        writeTrueOrFalse(1);
        return;
    }
    GRDList collapsed;
    for (GRDigraph* digraph : GRDListObjects<GRDigraph>(*manager_->pDigraphDList()))
        digraph->nodesCollapsed(&collapsed);
    if (collapsed.itemsInDList() == 0)
        return;
    writeLine("// collapse");
    for (GRNode* node : GRDListObjects<GRNode>(collapsed)) {
        if (isNamed(node))
            writeLine(node->pNameText()->pString());
    }
}
