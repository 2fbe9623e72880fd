#pragma once

#include "gr/GRObject.h"

class GREdge;
class GRModelFile;
class GRNode;
class GRStyleDigraph;

// What a model file asks of one layout style's section: its header and
// settings, and its keys of each node and edge. A style's digraph view makes
// its section (GRStyleDigraph::newStyleModelFile); a factory set with
// GRSetModelFileSectionFactory takes its place for that style, which no style
// does (tests use it to watch the sections). The model file makes one section
// per style on first use and owns it.
//
// While a section reads or writes, the digraph is switched to the section's
// style. Readers see the model file's current key (doubleSlashText) and get
// the value line; each answers nonzero when it recognised the key. Writers
// write key and value lines through the model file.
class GRModelFileSection : public GRObject {
public:
    GRModelFileSection() = default;
    GRModelFileSection(const GRModelFileSection& other) = default;
    GRModelFileSection& operator=(const GRModelFileSection& other) = default;

    // A value line of the section's own part of the file.
    virtual int readCurrentLine(const char* value) = 0;
    // A value line of a node or edge record, for the model file's last node
    // or last edge.
    virtual int readNode(const char* value) = 0;
    virtual int readEdge(const char* value) = 0;

    virtual void writeHeader() = 0;
    virtual void writeTailoring() = 0;
    virtual void writeExpert() = 0;
    virtual void writeDerivedSpecific() = 0;
    virtual void writeNode(GRNode* node) = 0;
    virtual void writeEdge(GREdge* edge) = 0;

    // Whether the style must lay the digraph out again after a read with
    // positions; 1 unless the section read otherwise. The model file sets it
    // back to 1 before each read.
    virtual int needsRecalculation() const = 0;
    virtual int needsRecalculation(int needs) = 0;
};

// Makes the section of a style for a model file; the style digraph is the
// digraph's view of that style.
using GRModelFileSectionFactory = GRModelFileSection* (*)(GRModelFile* file, GRStyleDigraph* styleDigraph);

// Installs the factory of a style's section (null: the style has none) and
// answers the one it replaces. Styles outside 0 to 3 change nothing. Model
// files that already made their section keep it.
GRModelFileSectionFactory GRSetModelFileSectionFactory(int style, GRModelFileSectionFactory factory);
