#pragma once

#include "gr/files/GRASCIIFile.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

class GRDigraph;
class GRDList;
class GREdge;
class GRModelFileSection;
class GRNode;
class GRPathDigraph;
class GRView;

// The model file of one digraph: its layout settings for every style, its
// PostScript settings, its current and last layout style, and its nodes and
// edges (with the bend paths of edges when positions are stored). Names are
// how edges refer to their end nodes, so writing gives every node and edge a
// name that is not blank and not shared.
//
// A read adds to what the digraph holds. A read that fails after the file was
// opened (a read error, a fold file that cannot be read, a file that refers
// back to itself) undoes what it did: the nodes and edges it added, the names
// it changed and the settings it read.
class GRModelFile : public GRASCIIFile {
public:
    // The sections of the file as read.
    enum ReadMode {
        topologyMode = 2,
        nodesMode = 3,
        edgesMode = 4,
        digraphMode = 5,
        postScriptMode = 6,
        styleMode = 7
    };

    explicit GRModelFile(GRDigraph* digraph = nullptr);
    // A copy takes the coordinates and renaming switches, not the digraph.
    GR_COPY_PROTOCOL(GRModelFile);
    ~GRModelFile() override;

    // 0 read; 2 the file cannot be opened or read; 5 the file is being read
    // already (through fold or intermediate files); 6 no name or no digraph;
    // or the failure of a fold file read.
    virtual int readFile(const char* name);
    // 0 written and closed; 2 cannot be opened; 3 a write or closing failed;
    // 5 a name cannot be written, or the file is being written already;
    // 6 no name or no digraph. Names are checked before the file is opened,
    // so a refused digraph leaves the file as it was.
    virtual int writeFile(const char* name, int coordinates);

    GRDigraph* pDigraph() const { return digraph_; }
    GRDigraph* pDigraph(GRDigraph* digraph) { return digraph_ = digraph; }
    GRPathDigraph* pPathDigraph() const { return pathDigraph_; }
    GRPathDigraph* pPathDigraph(GRPathDigraph* path) { return pathDigraph_ = path; }
    int coordinates() const { return coordinates_; }
    int coordinates(int on) { return coordinates_ = on; }
    int forceRenaming() const { return forceRenaming_; }
    int forceRenaming(int on) { return forceRenaming_ = on; }
    GRNode* pLastNode() const { return lastNode_; }
    GRNode* pLastNode(GRNode* node) { return lastNode_ = node; }
    GREdge* pLastEdge() const { return lastEdge_; }
    GREdge* pLastEdge(GREdge* edge) { return lastEdge_ = edge; }
    // The source name remembered by "// fromNodeName".
    const std::string& fromNodeText() const { return fromName_; }
    int readMode() const { return readMode_; }

    // The section of a style, made on first use through the style's factory;
    // null for a style without one.
    GRModelFileSection* pStyleModelFile(int style);

    // Gives every node and edge of the digraph, its bend paths and its fold
    // digraph a name ("Untitled" and a running number) when it has none, or
    // always with force renaming.
    virtual void nameAllNodesAndEdges();
    // Appends " " and a number to every view whose name repeats the one
    // before it in name order; the first of each run keeps its name.
    virtual void renameDuplicateViews(GRDList* views);
    void renameDuplicateNodes();
    void renameDuplicateEdges();

    // The node of that name: among the bend path's nodes first while one is
    // read, else among the digraph's.
    virtual GRNode* findNode(const char* name);

    // Names the digraph with prefix and counter until no file of that name
    // exists (the counter rises on each try); the suffix is appended when the
    // name lacks it. A digraph with a name keeps it unless force is set.
    virtual void uniquelyNameGraph(long& counter, const char* prefix, const char* suffix, int force);

    // The name to read: as passed when it exists, else its file part, else
    // the file part in the navigation directory.
    std::string pReadPreProcessFileName(const char* name);
    std::string pWritePreProcessFileName(const char* name);

protected:
    virtual void dispatch(const std::string& line);
    virtual void setReadMode(const std::string& line);
    virtual void readCurrentLine(const char* value);
    virtual void initBeforeRead();
    virtual void readPostScript(const char* value);
    virtual void readTopology(const char* value);
    virtual void readNode(const char* value);
    virtual void readEdge(const char* value);
    virtual void readDigraph(const char* value);
    virtual void readStyles(const char* value);
    virtual GREdge* readEdgeFinal(const char* from, const char* to);
    virtual GRNode* addNode(const char* name);

    virtual void initBeforeWrite();
    virtual void writeHeader();
    virtual void writePostScript();
    virtual void writeDigraph();
    virtual void writeTopology();
    virtual void writeFoldDigraph();
    virtual void writeNodes(GRDList* nodes);
    virtual void writeNode(GRNode* node);
    virtual void writeEdges(GRDList* edges);
    virtual void writeEdge(GREdge* edge);

private:
    class Journal;

    // Reads lines up to the next section line and keeps that line pending.
    void skipSection();
    void postReadAllNodes();
    void indexNode(GRNode* node);
    void startEdgeIfDone();
    void setPad(GREdge* edge, int end, int axis, const char* value);
    void openPath(const char* value);
    void mergeFoldDigraph();
    void readFoldDigraph(const char* value);
    void finishRead();
    void discardPendingEdge();
    // Offers a node or edge key to the style sections, style by style.
    bool offerToStyles(const char* value, bool node);
    void writeStyleKeys(GRNode* node, GREdge* edge);
    // Switches the digraph to a style for a section, and back.
    int switchStyle(int style);
    int prepareNames();
    // Whether the fold digraph's file would be the file being written.
    bool foldWouldOverwrite(const std::string& target);
    void nameView(GRView* view, long& counter);
    void nameUnwritable(GRView* view, long counter);
    // Ends the read with the status; what it did is undone.
    void fail(int status);
    // The directory of the navigation file of the digraph's manager, if any.
    std::string navigationDirectory();
    // The next line of the file, whole, as one record.
    bool readModelLine(std::string& line);
    // A coordinate or size out of the engine's range refuses the read.
    std::optional<long> readCoordinate(const char* value);

    GRDigraph* digraph_ = nullptr;
    std::array<std::unique_ptr<GRModelFileSection>, 4> sections_;
    int readMode_ = styleMode;
    GRPathDigraph* pathDigraph_ = nullptr;
    std::string fromName_;
    int layoutStyle_ = 0;
    int lastLayoutStyle_ = -1;
    int coordinates_ = 1;
    GRNode* lastNode_ = nullptr;
    GREdge* lastEdge_ = nullptr;
    // An edge made for a record that has not connected it yet; owned here
    // until it enters the digraph or a path.
    GREdge* pendingEdge_ = nullptr;
    int forceRenaming_ = 0;

    // Nodes by name for the edges of the current read.
    std::unordered_map<std::string, GRNode*> nodesByName_;
    bool indexed_ = false;
    std::optional<std::string> pendingLine_;
    // The current key as the reader's code for it.
    int keyCode_ = 0;
    int failure_ = 0;
    Journal* journal_ = nullptr;
    long lineNumber_ = 0;
};
