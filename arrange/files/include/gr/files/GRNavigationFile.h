#pragma once

#include "gr/GRDList.h"
#include "gr/files/GRASCIIFile.h"

#include <string>
#include <unordered_map>
#include <vector>

class GRDigraph;
class GREdge;
class GRNavigationMgr;
class GRNode;
class GRView;

// The file of a set of nested digraphs: the manager's four switches, one
// model file per digraph (named relative to this file's directory), the
// navigation relationships and the edges between digraphs by the names of
// their views, and which nodes are collapsed.
//
// A listed model file that cannot be read is left out, with a log line naming
// it; the rest of the set is read. A name that stands for several views or
// digraphs means the first of them in the manager's digraph order. A listed
// file names the digraph read from that path. A read broken off by an error
// takes out what it added and gives the manager its switches back.
class GRNavigationFile : public GRASCIIFile {
public:
    GRNavigationFile();
    // A copy takes the collapse-all and renaming switches, nothing else.
    GR_COPY_PROTOCOL(GRNavigationFile);
    ~GRNavigationFile() override;

    // 6 for a null name or manager; 2 when the file cannot be opened or
    // reading it breaks off; otherwise the answer of closing the file.
    virtual int readFile(const char* name, GRNavigationMgr* manager);
    // The prefix and suffix name the model files of digraphs that have none.
    // 6 for a null name or manager; 2 when the file cannot be opened; 5 when
    // a name cannot be written (nothing is written then); otherwise the first
    // failure of a model file, or the answer of closing.
    virtual int writeFile(const char* name, const char* prefix, const char* suffix, GRNavigationMgr* manager);

    // The first node, else the first edge, of the manager's digraphs in order
    // whose whole name is the name; null when there is none.
    virtual GRView* pFindFromViewByName(const char* name);
    virtual GRView* pFindViewByName(const char* name);
    // The digraph whose model file the name is, taken relative to this file's
    // directory; null when there is none.
    virtual GRDigraph* pFindToDigraphByName(const char* name);
    virtual GRView* pFindViewWithinGraphByName(GRDigraph* digraph, const char* name);
    virtual GRView* pFindViewWithinGraphByNameWithList(const char* name, GRDList* views);
    virtual void fileHasCoordinatesCollapseAll();

    GRNavigationMgr* pNavigationMgr() const { return manager_; }
    GRNavigationMgr* pNavigationMgr(GRNavigationMgr* manager) { return manager_ = manager; }
    const std::string& fromText() const { return fromName_; }
    GRDList* pCollapseNodeDList() { return &collapseNodes_; }
    int collapseAll() const { return collapseAll_; }
    int collapseAll(int on) { return collapseAll_ = on; }
    int forceRenaming() const { return forceRenaming_; }
    int forceRenaming(int on) { return forceRenaming_ = on; }

protected:
    virtual void initBeforeReadNavigationFile();
    virtual void readCurrentLine(const char* value);
    virtual void writeHeader();
    virtual void writeTailoring();
    virtual void readGraph(const char* name);
    virtual void readNavigationRelationship(const char* view, const char* digraph);
    virtual void readIntergraphEdge(const char* from, const char* to);
    virtual void writeGraphs(const char* prefix, const char* suffix);
    virtual void writeNavigationRelationships();
    virtual void writeIntergraphEdges();
    virtual void writeCollapseNodes();
    virtual void uniquelyNameAllViews();
    virtual void buildAllNodesDList(GRDList* nodes);
    virtual void buildAllEdgesDList(GRDList* edges);

private:
    class Undo;

    void preProcessFileName(const char* name);
    bool anyGraphsHaveCoordinates();
    // The whole path a digraph's model file has, for comparing names.
    std::string fullName(const std::string& name);
    std::string fullNameOf(GRDigraph* digraph);
    // The first view of that name, as pFindViewByName finds it.
    GRView* lookupView(const char* name);
    void indexViews();
    void fail(int status);

    std::string fromName_;
    GRNavigationMgr* manager_ = nullptr;
    GRDList collapseNodes_;
    int collapseAll_ = 0;
    int forceRenaming_ = 0;

    // While reading: the views by name and where each digraph was read from.
    std::unordered_map<std::string, GRView*> viewsByName_;
    bool indexed_ = false;
    std::unordered_map<GRDigraph*, std::string> readFrom_;
    int failure_ = 0;
    Undo* undo_ = nullptr;
};
