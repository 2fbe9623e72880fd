/*
 * Writes a digraph to its model file as key lines and value lines, and settles the names this
 * depends on. writeFile picks the target, lets prepareNames give the views names that can be read
 * back, and only then opens the file. The style sections, the PostScript settings, the styles in
 * use and the topology follow in that order, with the digraph switched to each style while its
 * section writes. A fold digraph goes to a file of its own from within the topology. Trouble with
 * it is kept in failure_ and reported at the end.
 */
#include "GRModelFileJournal.h"
#include "GRModelFileSupport.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNavigationMgr.h"
#include "gr/GRNode.h"
#include "gr/GRPathDigraph.h"
#include "gr/GRStyleRegistry.h"
#include "gr/files/GRFileStatus.h"
#include "gr/files/GRModelFile.h"
#include "gr/files/GRModelFileSection.h"
#include "gr/files/GRNavigationFile.h"
#include "gr/files/GRPSControl.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using namespace grfiles;

namespace {

// Null, empty and names made only of spaces, control characters or DEL are blank. The unsigned
// cast keeps bytes from 0x80 up, as in UTF-8 names, from looking smaller than a space.
bool isBlank(const char* name)
{
    if (!name)
        return true;
    for (; *name; ++name)
        if (static_cast<unsigned char>(*name) > ' ' && *name != 0x7f)
            return false;
    return true;
}

bool hasWritableName(GRView* view)
{
    return isWritableValue(view->pNameText()->pString());
}

} // namespace

int GRModelFile::writeFile(const char* name, int coordinates)
{
    if (!name || !digraph_)
        return GR_FILE_NO_NAME;
    const std::string target = pWritePreProcessFileName(name);
    // Claims the file under its canonical name, so that two spellings of one path count as the
    // same. The guard lives until the function returns, which includes the nested write of a fold
    // digraph.
    FileInUse inUse(canonicalName(target));
    if (!inUse.taken())
        return GR_FILE_BAD_CONTENT;
    coordinates_ = coordinates ? 1 : 0;
    // A refusal here ends the write with the file not yet opened, though names given to views by
    // then stay.
    if (const int status = prepareNames(); status != GR_FILE_OK)
        return status;
    if (foldWouldOverwrite(target))
        return GR_FILE_BAD_CONTENT;
    if (open(target.c_str(), 1) != GR_FILE_OK && open(name, 1) != GR_FILE_OK)
        return GR_FILE_CANNOT_OPEN;

    // Cleared before the steps that may set it. Writing goes on after such a failure, and failure_
    // then takes precedence over the status of close().
    failure_ = GR_FILE_OK;
    const int noted = digraph_->layoutStyle();
    initBeforeWrite();
    writeHeader();
    for (int style = 0; style < GR_STYLE_COUNT; ++style) {
        GRModelFileSection* section = IsLayoutStyleInstalled(style) ? pStyleModelFile(style) : nullptr;
        if (!section)
            continue;
        switchStyle(style);
        section->writeHeader();
        section->writeTailoring();
        section->writeExpert();
        section->writeDerivedSpecific();
    }
    switchStyle(noted);
    writePostScript();
    writeDigraph();
    writeTopology();
    switchStyle(noted);

    storedOnDisk(1);
    const int closed = close();
    return failure_ != GR_FILE_OK ? failure_ : closed;
}

// Blank names are filled in first, because a generated name such as Untitled3 may match one
// already in use and must then be seen by the duplicate search. Nodes and edges are searched
// apart, so a node and an edge may share a name. A font that was not set passes; a NaN, an
// infinity or a size beyond largestReal does not.
int GRModelFile::prepareNames()
{
    nameAllNodesAndEdges();
    renameDuplicateNodes();
    renameDuplicateEdges();
    // Every setting is a line of its own: one that would not read back as
    // the same value is refused before anything is written.
    bool writable = true;
    GRPSControl* postScript = digraph_->pPSControl();
    for (GRText* font :
        {postScript->pNodeFontText(), postScript->pPageLabelFontText(), postScript->pPageNumberFontText()})
        writable = writable && (!font->pString() || isWritableValue(font->pString()));
    for (double real : {postScript->nodeGray(), postScript->nodeBorderGray(), postScript->nodeShadowGray(),
             postScript->nodeFontGray(), postScript->edgeGray(), postScript->edgeLineWidth(),
             postScript->pageWidth(), postScript->pageHeight(), postScript->pageBorder(),
             postScript->borderLineWidth(), postScript->nodeFontSizeWorld(), postScript->pageLabelFontSize(),
             postScript->pageNumberFontSize()})
        writable = writable && std::isfinite(real) && std::fabs(real) <= largestReal;
    for (GRPSColor* colour : {postScript->pNodeColor(), postScript->pNodeBorderColor(),
             postScript->pNodeShadowColor(), postScript->pNodeFontColor(), postScript->pEdgeColor()})
        for (double part : {colour->red(), colour->green(), colour->blue()})
            writable = writable && std::isfinite(part) && std::fabs(part) <= largestReal;
    return writable ? GR_FILE_OK : GR_FILE_BAD_CONTENT;
}

// The fold digraph will be written beside the target under the file part of its own name, so that
// path is compared: with target plans/a.mdl and a fold named old/a.mdl both come to plans/a.mdl,
// and the write is refused. An empty fold is not written, and an unnamed one gets its name later,
// so both pass.
bool GRModelFile::foldWouldOverwrite(const std::string& target)
{
    GRDigraph* fold = digraph_->pQueryFoldDigraph();
    const char* foldName = fold ? fold->pNameText()->pString() : nullptr;
    if (!foldName || !*foldName || (fold->numberOfNodes() == 0 && fold->numberOfEdges() == 0))
        return false;
    std::string file = target;
    std::string directory;
    separatePathFromFile(target.c_str(), file, directory);
    std::string foldFile = foldName;
    separatePathFromFile(foldName, foldFile, file);
    return canonicalName(directory + foldFile) == canonicalName(target);
}

// Notes both styles while they are still the digraph's own. The loop over the sections switches
// styles afterwards, and writeDigraph writes these copies.
void GRModelFile::initBeforeWrite()
{
    storedOnDisk(0);
    layoutStyle_ = digraph_->layoutStyle();
    lastLayoutStyle_ = digraph_->lastLayoutStyle();
}

void GRModelFile::writeHeader()
{
    writeLine("// Arkplan");
    writeLine("Model file");
}

void GRModelFile::writeDigraph()
{
    writeLine("// Digraph");
    if (lastLayoutStyle_ >= 0 && lastLayoutStyle_ < 4) {
        writeLine("// lastLayoutStyle");
        writeLine(styleWords[lastLayoutStyle_]);
    }
    if (layoutStyle_ >= 0 && layoutStyle_ < 4) {
        writeLine("// layoutStyle");
        writeLine(styleWords[layoutStyle_]);
    }
}

void GRModelFile::writeTopology()
{
    writeLine("// Topology");
    writeLine("// coordinates");
    writeTrueOrFalse(coordinates_);
    writeFoldDigraph();
    if (digraph_->numberOfNodes() > 0) {
        writeLine("// Nodes");
        writeNodes(digraph_->pNodeDList());
    }
    if (digraph_->numberOfEdges() > 0) {
        writeLine("// Edges");
        writeEdges(digraph_->pEdgeDList());
    }
}

void GRModelFile::writeNodes(GRDList* nodes)
{
    for (GRNode* node : GRDListObjects<GRNode>(*nodes))
        writeNode(node);
}

void GRModelFile::writeEdges(GRDList* edges)
{
    for (GREdge* edge : GRDListObjects<GREdge>(*edges))
        writeEdge(edge);
}

void GRModelFile::writeNode(GRNode* node)
{
    const GRRect* rect = node->pRect();
    writeLine("// Node");
    writeLine("// name");
    writeLine(node->pNameText()->pString());
    if (coordinates_) {
        writeLine("// x");
        writeLine(rect->x());
        writeLine("// y");
        writeLine(rect->y());
    }
    writeLine("// width");
    writeLine(rect->width());
    writeLine("// height");
    writeLine(rect->height());
    // Written only if the size was changed: a node now 40 by 20 with an original of 40 by 30 gets
    // its original size written, one still at 40 by 30 does not.
    if (node->originalRectExists()
        && (node->originalWidth() != rect->width() || node->originalHeight() != rect->height())) {
        writeLine("// originalWidth");
        writeLine(node->originalWidth());
        writeLine("// originalHeight");
        writeLine(node->originalHeight());
    }
    writeLine("// visible");
    writeTrueOrFalse(node->isVisible());
    // The size to give back on expanding, where the manager restores sizes.
    GRNavigationMgr* manager = digraph_->pNavigationMgr();
    if (coordinates_ && manager && manager->restoreNodeSizesOnExpand() && !manager->topDown()
        && node->hasCollapsedDigraphs()) {
        writeLine("// historyWidth");
        writeLine(node->pHistoryRect()->width());
        writeLine("// historyHeight");
        writeLine(node->pHistoryRect()->height());
    }
    writeStyleKeys(node, nullptr);
}

void GRModelFile::writeEdge(GREdge* edge)
{
    GRNode* from = edge->pFromNode();
    GRNode* to = edge->pToNode();
    // An edge that has lost an end cannot be named by its ends.
    if (!from || !to)
        return;
    writeLine("// Edge");
    writeLine("// name");
    writeLine(edge->pNameText()->pString());
    writeLine("// fromNodeName");
    writeLine(from->pNameText()->pString());
    writeLine("// toNodeName");
    writeLine(to->pNameText()->pString());
    if (coordinates_ && edge->isPathEdge()) {
        const GRPoint* fromPad = edge->pFromPad()->pPoint();
        const GRPoint* toPad = edge->pToPad()->pPoint();
        writeLine("// fromPadX");
        writeLine(fromPad->x());
        writeLine("// fromPadY");
        writeLine(fromPad->y());
        writeLine("// toPadX");
        writeLine(toPad->x());
        writeLine("// toPadY");
        writeLine(toPad->y());
    }
    writeStyleKeys(nullptr, edge);
    GRPathDigraph* path = edge->pChildPathDigraph();
    // The test for a path edge keeps this recursion, through writeEdges, from opening a path
    // inside a path.
    if (coordinates_ && path && !edge->isPathEdge()) {
        writeLine("// Path");
        writeLine("Begin");
        if (path->numberOfNodes() > 0) {
            writeLine("// Nodes");
            writeNodes(path->pNodeDList());
        }
        if (path->numberOfEdges() > 0) {
            writeLine("// Edges");
            writeEdges(path->pEdgeDList());
        }
        writeLine("// Path");
        writeLine("End");
    }
}

// One of the two arguments is null, and a null node means the edge is meant. Each section writes
// with its style current, and the digraph's style is restored at the end if it was switched, so
// callers see no change.
void GRModelFile::writeStyleKeys(GRNode* node, GREdge* edge)
{
    const int current = digraph_->layoutStyle();
    bool switched = false;
    for (int style = 0; style < GR_STYLE_COUNT; ++style) {
        GRModelFileSection* section = IsLayoutStyleInstalled(style) ? pStyleModelFile(style) : nullptr;
        if (!section)
            continue;
        switchStyle(style);
        switched = true;
        node ? section->writeNode(node) : section->writeEdge(edge);
    }
    if (switched)
        switchStyle(current);
}

void GRModelFile::writeFoldDigraph()
{
    GRDigraph* fold = digraph_->pQueryFoldDigraph();
    if (!fold || (fold->numberOfNodes() == 0 && fold->numberOfEdges() == 0))
        return;
    const std::string directory = pPathName();
    GRText* foldName = fold->pNameText();
    if (!foldName->pString() || !*foldName->pString()) {
        long counter = 1;
        // With the directory plans/ this gives plans/fold1.mdl, or plans/fold2.mdl if the first
        // exists.
        fold->pModelFile()->uniquelyNameGraph(counter, (directory + "fold").c_str(), ".mdl", 1);
    }
    // The fold file lies beside this file, where the reader looks for it.
    std::string file = foldName->pString();
    std::string unused;
    separatePathFromFile(file.c_str(), file, unused);
    // The rest of this file is still written, without a fold line; writeFile returns the failure.
    if (!isWritableValue(file.c_str()) || file.empty()) {
        failure_ = GR_FILE_BAD_CONTENT;
        return;
    }
    writeLine("// Fold digraph filename");
    writeLine(file);

    // Edges that lead to neither digraph any more are dropped.
    auto inEither = [&](GRNode* node) {
        return node && (node->pParentBDigraph() == fold || node->pParentBDigraph() == digraph_);
    };
    for (GRDListOb* cell : GRDListCells(*fold->pEdgeDList())) {
        auto* edge = static_cast<GREdge*>(cell->pObject());
        if (!inEither(edge->pFromNode()) || !inEither(edge->pToNode()))
            fold->discardEdge(edge);
    }
    // The fold is written with coordinates whatever this file was asked for. Its write runs to its
    // end while this file is still open.
    if (const int status = fold->writeModelFile((directory + file).c_str(), 1); status != GR_FILE_OK)
        failure_ = status;
}

// ---- Names ----

void GRModelFile::nameView(GRView* view, long& counter)
{
    if (forceRenaming_ || isBlank(view->pNameText()->pString())) {
        const std::string name = "Untitled" + std::to_string(counter);
        view->pNameText()->pString(name.c_str());
    } else if (!hasWritableName(view)) {
        nameUnwritable(view, counter);
    }
    ++counter;
}

void GRModelFile::nameUnwritable(GRView* view, long counter)
{
    // A name that cannot stand on a line of its own (a line break, or read
    // as a key line) would not read back; the view is written, and
    // named, as an unnamed one would be.
    const std::string name = "Untitled" + std::to_string(counter);
    std::string old = view->pNameText()->pString();
    if (old.size() > 40)
        old = old.substr(0, 40) + "...";
    // Keeps the log entry on one line.
    for (char& c : old)
        if (c == '\n' || c == '\r')
            c = ' ';
    logLine(std::string(pFileName()) + ": the name \"" + old + "\" cannot be written; written as " + name);
    view->pNameText()->pString(name.c_str());
}

void GRModelFile::nameAllNodesAndEdges()
{
    if (!digraph_)
        return;
    // One counter runs through the digraph, its path digraphs and the fold digraph, so no
    // generated number is given twice in one pass.
    long counter = 1;
    auto nameAll = [&](GRBDigraph* digraph) {
        for (GRView* view : GRDListObjects<GRView>(*digraph->pNodeDList()))
            nameView(view, counter);
        for (GRView* view : GRDListObjects<GRView>(*digraph->pEdgeDList()))
            nameView(view, counter);
    };
    nameAll(digraph_);
    for (GRPathDigraph* path : GRDListObjects<GRPathDigraph>(*digraph_->pPathDigraphDList()))
        nameAll(path);
    if (GRDigraph* fold = digraph_->pQueryFoldDigraph())
        nameAll(fold);
}

// Sorting brings equal names together, and as the sort is stable, the first in list order keeps
// its name. Numbering starts at the list's count plus the duplicates: among five views with three
// called A, the later two become A 7 and A 8.
void GRModelFile::renameDuplicateViews(GRDList* views)
{
    if (!views)
        return;
    std::vector<GRView*> named;
    for (GRView* view : GRDListObjects<GRView>(*views)) {
        if (view->pNameText()->pString())
            named.push_back(view);
    }
    std::stable_sort(named.begin(), named.end(), [](GRView* a, GRView* b) {
        return std::strcmp(a->pNameText()->pString(), b->pNameText()->pString()) < 0;
    });
    std::vector<GRView*> duplicates;
    for (std::size_t i = 1; i < named.size(); ++i)
        if (std::strcmp(named[i]->pNameText()->pString(), named[i - 1]->pNameText()->pString()) == 0)
            duplicates.push_back(named[i]);
    long number = views->itemsInDList() + static_cast<long>(duplicates.size());
    for (GRView* view : duplicates) {
        if (journal_)
            journal_->beforeRename(view);
        const std::string name = std::string(view->pNameText()->pString()) + " " + std::to_string(number++);
        view->pNameText()->pString(name.c_str());
    }
}

void GRModelFile::renameDuplicateNodes()
{
    if (digraph_)
        renameDuplicateViews(digraph_->pNodeDList());
}

void GRModelFile::renameDuplicateEdges()
{
    if (digraph_)
        renameDuplicateViews(digraph_->pEdgeDList());
}

// An existing name is kept unless it is blank, force is set or the name is provisional. Otherwise
// numbers are tried from counter until no file has the name, and counter is left one past the
// number used.
void GRModelFile::uniquelyNameGraph(long& counter, const char* prefix, const char* suffix, int force)
{
    if (!digraph_ || !prefix || !suffix)
        return;
    GRText* nameText = digraph_->pNameText();
    const std::string_view current = nameText->pString() ? nameText->pString() : "";
    const std::string_view start = prefix;
    // A name this naming gave earlier to a file never written is not kept.
    const bool provisional = !storedOnDisk() && current.size() > start.size() && current.starts_with(start);
    if (!isBlank(nameText->pString()) && !force && !provisional)
        return;
    std::string name;
    do {
        name = std::string(prefix) + std::to_string(counter++);
        if (name.find(suffix) == std::string::npos)
            name += suffix;
    } while (fileExist(name.c_str()));
    nameText->pString(name.c_str());
}

// Looks for the file as named, then by its file part alone, then beside the navigation file. If
// none exists, the file part is the answer, so the result does not prove that the file is there.
std::string GRModelFile::pReadPreProcessFileName(const char* name)
{
    if (!name)
        return {};
    if (fileExist(name))
        return name;
    std::string file = name;
    std::string path;
    separatePathFromFile(name, file, path);
    if (fileExist(file.c_str()))
        return file;
    const std::string beside = navigationDirectory() + file;
    return beside != file && fileExist(beside.c_str()) ? beside : file;
}

// Empty if there is no digraph, manager or navigation file, so callers can put it in front of a
// name without a test.
std::string GRModelFile::navigationDirectory()
{
    GRNavigationMgr* manager = digraph_ ? digraph_->pNavigationMgr() : nullptr;
    GRNavigationFile* navigation = manager ? manager->pNavigationFile() : nullptr;
    return navigation ? navigation->pPathName() : "";
}

// A directory in the name wins over the navigation file's. Under forceRenaming_ the digraph must
// not be null, which writeFile checks first, and the name becomes grs, a number and the old
// extension: with the manager's index at 4, a.mdl becomes grs4.mdl and the index moves to 5.
// Numbers whose files exist are skipped.
std::string GRModelFile::pWritePreProcessFileName(const char* name)
{
    if (!name)
        return {};
    std::string file = name;
    std::string directory;
    separatePathFromFile(name, file, directory);
    if (directory.empty())
        directory = navigationDirectory();
    if (!forceRenaming_)
        return directory + file;
    digraph_->pNameText()->pString(file.c_str());
    const std::size_t dot = file.rfind('.');
    const std::string extension = dot == std::string::npos || dot == 0 ? std::string() : file.substr(dot);
    GRNavigationMgr* manager = digraph_->pNavigationMgr();
    long counter = manager ? manager->untitledIndex() : 1;
    std::string result;
    do {
        result = directory + "grs" + std::to_string(counter++) + extension;
    } while (fileExist(result.c_str()));
    if (manager)
        manager->untitledIndex(counter);
    digraph_->pNameText()->pString(result.c_str());
    return result;
}
