/*
 * Reads a model file line by line into a digraph. A key line, marked by a double slash, sets
 * keyCode_ and sometimes readMode_; the lines after it are values, which dispatch passes through
 * readCurrentLine to the reader for that mode. Nodes and edges enter the digraph as they are read,
 * and lastNode_, lastEdge_, pendingEdge_ and pathDigraph_ say what the next line applies to. A
 * Journal lets readFile take a failed read back, while a successful one ends in finishRead, which
 * merges the fold digraph and settles styles, paths and bounds.
 */
#include "gr/files/GRModelFile.h"

#include "GRModelFileJournal.h"
#include "GRModelFileSupport.h"
#include "gr/GRCopy.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRPathDigraph.h"
#include "gr/GRStyleRegistry.h"
#include "gr/files/GRFileStatus.h"
#include "gr/files/GRModelFileSection.h"
#include "gr/framework/GRStyleDigraph.h"
#include "gr/framework/GRStyleModelFile.h"

#include <cstring>
#include <utility>

using namespace grfiles;

namespace {

GRModelFileSectionFactory sectionFactories[4] = {};

// The lines a skip stops at; the one it stops at is read next.
bool endsSkip(Key key)
{
    // The range test depends on the order of the Key enumerators, so moving or adding one between
    // arkplan and edge changes where a skip stops.
    return (key >= Key::arkplan && key <= Key::edge && key != Key::digraph) || key == Key::postScript
        || key == Key::drawNodesBeforeEdges;
}

} // namespace

// Returns the factory set before, or null for a style out of range. Sections already made are
// kept, so a new factory counts only for later ones.
GRModelFileSectionFactory GRSetModelFileSectionFactory(int style, GRModelFileSectionFactory factory)
{
    if (style < 0 || style >= GR_STYLE_COUNT)
        return nullptr;
    return std::exchange(sectionFactories[style], factory);
}

GRModelFile::GRModelFile(GRDigraph* digraph)
    : digraph_(digraph)
{
}

GR_COPY_DEFINE(GRModelFile, GRASCIIFile());

GRModelFile::~GRModelFile()
{
    discardPendingEdge();
}

void GRModelFile::GRModelFilememberCopy(const GRModelFile& other)
{
    if (&other == this)
        return;
    GRASCIIFilememberCopy(other);
    coordinates_ = other.coordinates_;
    forceRenaming_ = other.forceRenaming_;
}

// Makes a section at its first use and keeps it. The result is null without a digraph, for a style
// not installed, or when nothing made a section; callers then skip the style.
GRModelFileSection* GRModelFile::pStyleModelFile(int style)
{
    if (style < 0 || style >= GR_STYLE_COUNT || !digraph_ || !IsLayoutStyleInstalled(style))
        return nullptr;
    if (!sections_[style]) {
        // Without a factory of its own, a style's digraph view makes its section.
        if (GRStyleDigraph* view = styleDigraphOf(digraph_, style)) {
            if (sectionFactories[style]) {
                sections_[style].reset(sectionFactories[style](this, view));
            } else if (GRStyleModelFile* section = view->newStyleModelFile()) {
                section->bind(this);
                sections_[style].reset(section);
            }
        }
    }
    return sections_[style].get();
}

// ---- Reading ----

int GRModelFile::readFile(const char* name)
{
    if (!name || !digraph_)
        return GR_FILE_NO_NAME;
    // Only regular files: a device or a pipe may never end.
    const std::string resolved = pReadPreProcessFileName(name);
    if ((!isRegularFile(resolved) || open(resolved.c_str(), 0) != GR_FILE_OK)
        && (!isRegularFile(name) || open(name, 0) != GR_FILE_OK))
        return GR_FILE_CANNOT_OPEN;
    // The name stays claimed until this function returns. If A names fold file B and B names A,
    // the second read of A on this thread stops here, which ends the circle.
    FileInUse inUse(canonicalName(pFileName()));
    if (!inUse.taken()) {
        close();
        return GR_FILE_BAD_CONTENT;
    }

    Journal journal(*this);
    journal_ = &journal;
    failure_ = GR_FILE_OK;
    initBeforeRead();
    std::string line;
    while (failure_ == GR_FILE_OK) {
        if (pendingLine_) {
            line = std::move(*pendingLine_);
            pendingLine_.reset();
        } else if (!readModelLine(line)) {
            break;
        }
        dispatch(line);
    }
    // The loop ends in the same way at the end of the input and on a read error; this tells them
    // apart.
    if (failure_ == GR_FILE_OK && GRASCIIFile::readFailed())
        failure_ = GR_FILE_CANNOT_OPEN;
    close();

    const int status = failure_;
    // Done before any rollback, since this edge is in no list and the journal would not find it.
    discardPendingEdge();
    pathDigraph_ = nullptr;
    pendingLine_.reset();
    if (status != GR_FILE_OK) {
        journal.rollback();
        lastNode_ = nullptr;
        lastEdge_ = nullptr;
    }
    // finishRead changes the digraph with no journal to note it, so it runs only once the read can
    // no longer fail.
    journal_ = nullptr;
    if (status == GR_FILE_OK)
        finishRead();
    nodesByName_.clear();
    indexed_ = false;
    return status;
}

bool GRModelFile::readModelLine(std::string& line)
{
    if (!readRecord(line))
        return false;
    ++lineNumber_;
    return true;
}

// A number outside 32 bits refuses the whole file, while text without a number counts as 0. "12.7"
// fails the short parse, is in range and is cut to 12 by parseCoordinate; "3000000000" and "1e12"
// end the read.
std::optional<long> GRModelFile::readCoordinate(const char* value)
{
    // The common case, without the general number parsing.
    if (const auto plain = parseShortInteger(value))
        return plain;
    if (isOutOfCoordinateRange(value)) {
        logLine(std::string(pFileName()) + ":" + std::to_string(lineNumber_) + ": \"" + value
            + "\" is not a coordinate or size of 32 bits; the file is refused");
        fail(GR_FILE_BAD_CONTENT);
        return std::nullopt;
    }
    return parseCoordinate(value);
}

void GRModelFile::initBeforeRead()
{
    lineNumber_ = 0;
    doubleSlashText("");
    keyCode_ = static_cast<int>(Key::other);
    fromName_.clear();
    // Both start from the digraph's own values, which hold if the file names no style. Style
    // sections switch the digraph's layoutStyle during the read; finishRead sets it from here.
    layoutStyle_ = digraph_->layoutStyle();
    lastLayoutStyle_ = digraph_->lastLayoutStyle();
    lastNode_ = nullptr;
    lastEdge_ = nullptr;
    pathDigraph_ = nullptr;
    // A file without the switch has its positions read.
    coordinates_ = 1;
    nodesByName_.clear();
    indexed_ = false;
    pendingLine_.reset();
    for (auto& section : sections_)
        if (section)
            section->needsRecalculation(1);
}

void GRModelFile::fail(int status)
{
    // The first status is kept. Reading stops when readFile tests failure_ before the next line,
    // so the rest of the current line's handling still runs.
    if (failure_ == GR_FILE_OK)
        failure_ = status;
}

// A key holds for the value lines up to the next key. After "// Nodes", "A" and "B" each add a
// node; "// x" and then "40" move B to x 40 if coordinates_ is on.
void GRModelFile::dispatch(const std::string& line)
{
    if (line.empty())
        return;
    if (isDoubleSlashString(line.c_str())) {
        doubleSlashText(line);
        keyCode_ = static_cast<int>(keyOf(line));
        setReadMode(line);
        return;
    }
    if (doubleSlashText().empty())
        return;
    setReadMode(line);
    // Under the header key a value names a section; it is nothing else.
    if (static_cast<Key>(keyCode_) != Key::arkplan)
        readCurrentLine(line.c_str());
}

void GRModelFile::setReadMode(const std::string& line)
{
    const Key key = static_cast<Key>(keyCode_);
    if (!isDoubleSlashString(line.c_str())) {
        // Files of the earlier form.
        if (key == Key::drawNodesBeforeEdges) {
            readMode_ = postScriptMode;
        } else if (key == Key::arkplan) {
            // The place in the array is the style number, so the order has to match
            // styleDigraphOf.
            static constexpr const char* styleSections[4]
                = {"Hierarchical Layout", "Circular Layout", "Symmetric Layout", "Orthogonal Layout"};
            for (int style = 0; style < GR_STYLE_COUNT; ++style) {
                if (line == styleSections[style]) {
                    readMode_ = styleMode;
                    digraph_->layoutStyle(style);
                    return;
                }
            }
            if (line == "Topology")
                readMode_ = nodesMode;
            else if (line == "PostScript")
                readMode_ = postScriptMode;
            else
                skipSection();
        }
        return;
    }
    switch (key) {
    case Key::topology:
        readMode_ = topologyMode;
        break;
    case Key::nodes:
        readMode_ = nodesMode;
        break;
    case Key::edges:
        readMode_ = edgesMode;
        break;
    case Key::digraph:
        readMode_ = digraphMode;
        break;
    case Key::postScript:
        readMode_ = postScriptMode;
        break;
    default:
        if (const int style = styleOfHeader(key); style >= 0) {
            readMode_ = styleMode;
            digraph_->layoutStyle(style);
        }
        break;
    }
}

void GRModelFile::skipSection()
{
    std::string line;
    while (readModelLine(line)) {
        if (endsSkip(keyOf(line))) {
            // The header is already consumed, so it is kept for readFile to dispatch next. At the
            // end of the input pendingLine_ stays empty.
            pendingLine_ = std::move(line);
            return;
        }
    }
}

void GRModelFile::readCurrentLine(const char* value)
{
    switch (readMode_) {
    case styleMode:
        readStyles(value);
        break;
    case postScriptMode:
        readPostScript(value);
        break;
    case digraphMode:
        readDigraph(value);
        break;
    case topologyMode:
        readTopology(value);
        break;
    case nodesMode:
        readNode(value);
        break;
    case edgesMode:
        readEdge(value);
        break;
    default:
        break;
    }
}

void GRModelFile::readStyles(const char* value)
{
    const int style = digraph_->layoutStyle();
    if (GRModelFileSection* section = pStyleModelFile(style)) {
        if (journal_)
            journal_->beforeStyle(style);
        section->readCurrentLine(value);
    }
}

void GRModelFile::readDigraph(const char* value)
{
    const Key key = static_cast<Key>(keyCode_);
    if (key == Key::lastLayoutStyle) {
        // An unknown word stores -1 here, while an unknown layoutStyle is ignored and the earlier
        // value kept. Neither reaches the digraph before finishRead.
        lastLayoutStyle_ = styleOfWord(value);
    } else if (key == Key::layoutStyle) {
        if (const int style = styleOfWord(value); style >= 0)
            layoutStyle_ = style;
    }
}

void GRModelFile::readTopology(const char* value)
{
    const Key key = static_cast<Key>(keyCode_);
    // When this is off, readNode ignores x and y, setPad ignores pads, and finishRead asks for a
    // new layout.
    if (key == Key::coordinates)
        coordinates_ = readTrueOrFalse(value);
    else if (key == Key::foldFilename)
        readFoldDigraph(value);
}

void GRModelFile::readFoldDigraph(const char* value)
{
    // The fold file lies beside the file being read. One that names the file
    // itself is ignored; one that cannot be read leaves the folded part out
    // and the rest of the file is read as usual.
    const std::string path = std::string(pPathName()) + value;
    if (canonicalName(path) == canonicalName(pFileName()))
        return;
    // Has to come before pFoldDigraph, so that the journal records whether there was a fold
    // digraph before this read and where its lists ended.
    if (journal_)
        journal_->beforeFold();
    if (const int status = digraph_->pFoldDigraph()->readModelFile(path.c_str()); status != GR_FILE_OK)
        logLine(std::string(pFileName()) + ": fold file " + path + " not read (status "
            + std::to_string(status) + "); the folded part is left out");
}

// ---- Nodes ----

GRNode* GRModelFile::addNode(const char* name)
{
    GRNode* node = pathDigraph_ ? pathDigraph_->addNode() : digraph_->addNode();
    if (!node)
        return nullptr;
    node->pNameText()->pString(name);
    lastNode_ = node;
    // Before the index exists, postReadAllNodes picks the node up from the list; afterwards it has
    // to be entered here. Path nodes stay out because findNode searches them directly.
    if (indexed_ && !pathDigraph_)
        indexNode(node);
    return node;
}

void GRModelFile::readNode(const char* value)
{
    const Key key = static_cast<Key>(keyCode_);
    if (key == Key::name || key == Key::node || key == Key::nodes) {
        addNode(value);
        return;
    }
    // A path whose block has nodes but no segments ends among its nodes.
    if (key == Key::path && pathDigraph_) {
        openPath(value);
        return;
    }
    if (!lastNode_)
        return;
    GRNode* node = lastNode_;
    GRRect* rect = node->pRect();
    switch (key) {
    case Key::x:
    case Key::y:
        if (!coordinates_)
            break;
        if (const auto at = readCoordinate(value))
            key == Key::x ? node->moveTo(*at, rect->y()) : node->moveTo(rect->x(), *at);
        break;
    case Key::width:
    case Key::height:
        // A negative size is ignored and the old one kept; one beyond 32 bits refuses the file.
        if (const auto size = readCoordinate(value); size && *size >= 0)
            key == Key::width ? node->resize(*size, rect->height()) : node->resize(rect->width(), *size);
        break;
    case Key::originalWidth:
    case Key::originalHeight:
        if (const auto size = readCoordinate(value); size && *size >= 0)
            key == Key::originalWidth ? node->originalWidth(*size) : node->originalHeight(*size);
        break;
    case Key::visible:
        node->visible(readTrueOrFalse(value));
        break;
    case Key::occlude:
        node->occlude(readTrueOrFalse(value));
        node->setOccludeState();
        break;
    case Key::historyWidth:
        if (const auto size = readCoordinate(value))
            node->pHistoryRect()->width(*size);
        break;
    case Key::historyHeight:
        if (const auto size = readCoordinate(value))
            node->pHistoryRect()->height(*size);
        break;
    default:
        offerToStyles(value, true);
        break;
    }
}

void GRModelFile::indexNode(GRNode* node)
{
    // emplace keeps the entry already there, so the first node of a name wins. Nodes without a
    // name are not entered and cannot be found by name.
    if (const char* name = node->pNameText()->pString())
        nodesByName_.emplace(name, node);
}

void GRModelFile::postReadAllNodes()
{
    // Does its work once per read, at the first edge value. Duplicates are renamed first so that
    // the index can tell the nodes apart.
    if (indexed_)
        return;
    renameDuplicateNodes();
    for (GRNode* node : GRDListObjects<GRNode>(*digraph_->pNodeDList()))
        indexNode(node);
    indexed_ = true;
}

GRNode* GRModelFile::findNode(const char* name)
{
    if (!name)
        return nullptr;
    // The open path is searched first. A name it lacks is looked up in the digraph, so a segment
    // can end at one of the digraph's own nodes.
    if (pathDigraph_) {
        for (GRDListOb* cell = pathDigraph_->pNodeDList()->pFirstDListOb(); cell;
             cell = cell->pNextDListOb()) {
            auto* node = static_cast<GRNode*>(cell->pObject());
            const char* nodeName = node->pNameText()->pString();
            if (nodeName && std::strcmp(nodeName, name) == 0)
                return node;
        }
    }
    postReadAllNodes();
    const auto found = nodesByName_.find(name);
    return found == nodesByName_.end() ? nullptr : found->second;
}

// Asks the styles in order of number until one takes the line; the callers drop a line that none
// takes. The digraph is switched to the style being asked and put back at the end.
bool GRModelFile::offerToStyles(const char* value, bool node)
{
    if (node ? !lastNode_ : !lastEdge_)
        return false;
    const int current = digraph_->layoutStyle();
    bool accepted = false;
    for (int style = 0; style < GR_STYLE_COUNT && !accepted; ++style) {
        GRModelFileSection* section = pStyleModelFile(style);
        if (!section)
            continue;
        switchStyle(style);
        accepted = (node ? section->readNode(value) : section->readEdge(value)) != 0;
    }
    switchStyle(current);
    return accepted;
}

int GRModelFile::switchStyle(int style)
{
    return digraph_->layoutStyle(style);
}

// ---- Edges ----

void GRModelFile::discardPendingEdge()
{
    if (!pendingEdge_)
        return;
    if (lastEdge_ == pendingEdge_)
        lastEdge_ = nullptr;
    delete pendingEdge_;
    pendingEdge_ = nullptr;
}

void GRModelFile::startEdgeIfDone()
{
    // An edge that has not been connected yet is still the current one.
    if (pendingEdge_)
        return;
    // The edge is in no digraph until readEdgeFinal inserts it, and is owned here until then. Name
    // and fromNodeName lines share it in either order.
    pendingEdge_ = pathDigraph_ ? pathDigraph_->newEdge() : digraph_->newEdge();
    lastEdge_ = pendingEdge_;
}

void GRModelFile::readEdge(const char* value)
{
    postReadAllNodes();
    switch (static_cast<Key>(keyCode_)) {
    case Key::edge:
    case Key::edges:
        // The earlier form: the source name, then the target name.
        startEdgeIfDone();
        // "A", "B", "C", "D" under "// Edge" give two edges: A is kept in fromName_, B connects A
        // to B and clears it, then C and D repeat this.
        if (fromName_.empty()) {
            fromName_ = value;
        } else {
            readEdgeFinal(fromName_.c_str(), value);
            fromName_.clear();
        }
        break;
    case Key::name:
        // A name has to stand before the target name. Once that has connected the edge,
        // pendingEdge_ is null and a name line starts another edge.
        startEdgeIfDone();
        if (lastEdge_)
            lastEdge_->pNameText()->pString(value);
        break;
    case Key::fromNodeName:
        startEdgeIfDone();
        fromName_ = value;
        break;
    case Key::toNodeName:
        if (!fromName_.empty())
            readEdgeFinal(fromName_.c_str(), value);
        fromName_.clear();
        break;
    case Key::fromPadX:
        setPad(lastEdge_, 1, 0, value);
        break;
    case Key::fromPadY:
        setPad(lastEdge_, 1, 1, value);
        break;
    case Key::toPadX:
        setPad(lastEdge_, 2, 0, value);
        break;
    case Key::toPadY:
        setPad(lastEdge_, 2, 1, value);
        break;
    case Key::path:
        openPath(value);
        break;
    default:
        offerToStyles(value, false);
        break;
    }
}

void GRModelFile::setPad(GREdge* edge, int end, int axis, const char* value)
{
    // End 1 is from and 2 is to; axis 0 is x and 1 is y. Pads count only after the edge is
    // connected. A line ignored here is not parsed, so its number cannot refuse the file.
    if (!coordinates_ || !edge || edge == pendingEdge_ || !edge->isPathEdge())
        return;
    const auto at = readCoordinate(value);
    if (!at)
        return;
    GRPoint* point = (end == 1 ? edge->pFromPad() : edge->pToPad())->pPoint();
    axis == 0 ? point->x(*at) : point->y(*at);
}

void GRModelFile::openPath(const char* value)
{
    // A segment kept past the end would be taken by startEdgeIfDone for the digraph's next edge.
    if (std::strcmp(value, "End") == 0) {
        // A segment left unconnected at the end of its path is dropped.
        discardPendingEdge();
        pathDigraph_ = nullptr;
        // The nodes of a path may have changed the mode, so edge lines resume here.
        readMode_ = edgesMode;
        return;
    }
    if (std::strcmp(value, "Begin") != 0 || pathDigraph_)
        return;
    // Only an edge the digraph holds can have a bend path.
    GREdge* owner = lastEdge_;
    if (!owner || owner == pendingEdge_ || owner->pParentBDigraph() != digraph_)
        return;
    pathDigraph_ = owner->pChildPathDigraph() ? owner->pChildPathDigraph() : digraph_->addPathDigraph(owner);
}

GREdge* GRModelFile::readEdgeFinal(const char* from, const char* to)
{
    if (!from || !to || !pendingEdge_)
        return nullptr;
    GRNode* fromNode = findNode(from);
    // Unknown names are added, in the open path if there is one. For an edge from X to X the first
    // search adds X and the second finds it.
    if (!fromNode)
        fromNode = addNode(from);
    GRNode* toNode = findNode(to);
    if (!toNode)
        toNode = addNode(to);
    if (!fromNode || !toNode)
        return nullptr;
    // Ownership passes to the digraph only if insertEdge takes the edge. Its parent shows whether
    // it did; a refused edge is still ours to delete.
    GREdge* edge = std::exchange(pendingEdge_, nullptr);
    if (pathDigraph_)
        pathDigraph_->insertEdge(edge, fromNode, toNode);
    else
        digraph_->insertEdge(edge, fromNode, toNode);
    if (!edge->pParentBDigraph()) {
        // Refused (a segment that does not continue its path).
        if (lastEdge_ == edge)
            lastEdge_ = nullptr;
        delete edge;
        return nullptr;
    }
    lastEdge_ = edge;
    return edge;
}

// ---- After reading ----

void GRModelFile::mergeFoldDigraph()
{
    GRDigraph* fold = digraph_->pQueryFoldDigraph();
    if (!fold)
        return;
    fold->discardPathDigraphs();
    fold->setDrawingOrder();
    std::unordered_map<std::string, GRNode*> visible;
    for (GRNode* node : GRDListObjects<GRNode>(*digraph_->pNodeDList())) {
        if (const char* name = node->pNameText()->pString())
            visible.emplace(name, node);
    }
    for (GRDListOb* cell : GRDListCells(*fold->pNodeDList())) {
        auto* foldNode = static_cast<GRNode*>(cell->pObject());
        const char* name = foldNode->pNameText()->pString();
        const auto match = name ? visible.find(name) : visible.end();
        if (match == visible.end())
            continue;
        // The folded edges now wait at the visible node of that name.
        GRDList edges;
        edges.copyDList(foldNode->pInEdgeDList());
        edges.copyDList(foldNode->pOutEdgeDList());
        // The edges move before the fold node goes, so none stays tied to it. A folded edge from B
        // to C afterwards starts at the visible B.
        foldNode->replaceEndNodesOfEdges(&edges, match->second);
        fold->discardNode(foldNode);
    }
}

void GRModelFile::finishRead()
{
    mergeFoldDigraph();
    renameDuplicateEdges();
    digraph_->layoutStyle(layoutStyle_);
    digraph_->lastLayoutStyle(lastLayoutStyle_);
    digraph_->connectDisconnectedPaths();
    digraph_->disconnectConnectedPaths();
    digraph_->connectDisconnectedEdges();
    digraph_->setDrawingOrder();
    digraph_->updateBounds();
    // A style keeps the positions read when its section says it need not
    // lay the digraph out again.
    for (int style = 0; style < GR_STYLE_COUNT; ++style) {
        if (!IsLayoutStyleInstalled(style))
            continue;
        GRModelFileSection* section = coordinates_ ? pStyleModelFile(style) : nullptr;
        // Without coordinates each installed style needs a new layout, and so does a style that
        // has no section.
        const int needs = coordinates_ ? (section ? section->needsRecalculation() : 1) : 1;
        if (GRStyleDigraph* view = styleDigraphOf(digraph_, style))
            view->needsRecalculation(needs);
    }
}
