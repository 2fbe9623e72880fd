#pragma once

#include "gr/files/GRModelFileSection.h"

class GRASCIIFile;
class GRDigraph;
class GREdge;
class GRModelFile;
class GRNode;

// One style's section of a model file: it reads and writes the tailoring and
// expert keywords every style shares; style subclasses add keywords of their
// own. Every setting is a "// keyword" key line followed by its value line.
//
// The section reads the kept key line of the file it is bound to and writes
// through it: the model file binds the sections it makes to itself.
class GRStyleModelFile : public GRModelFileSection {
public:
    explicit GRStyleModelFile(GRDigraph* digraph);
    // The digraph and the recalculation flag.
    GR_COPY_PROTOCOL(GRStyleModelFile);
    ~GRStyleModelFile() override;

    // Each read answers nonzero when it recognised the kept key line.
    int readCurrentLine(const char* value) override;
    virtual int readTailoring(const char* value);
    virtual int readExpert(const char* value);
    virtual int readDerivedSpecific(const char* value);
    int readNode(const char* value) override;
    int readEdge(const char* value) override;
    // Nothing: each style's own section writes its section line.
    void writeHeader() override;
    void writeTailoring() override;
    void writeExpert() override;
    void writeDerivedSpecific() override;
    void writeNode(GRNode* node) override;
    void writeEdge(GREdge* edge) override;

    // The file whose key line is read and to which sections are written, and
    // whether it is written with coordinates; bound to a model file, the
    // model file says.
    void bind(GRASCIIFile* file, int coordinates);
    void bind(GRModelFile* file);
    GRASCIIFile* pFile() const { return file_; }
    // The model file bound, null when bound to a bare file.
    GRModelFile* pModelFile() const { return modelFile_; }
    int coordinates() const;

    GRDigraph* pDigraph() const { return digraph_; }
    // What "// needsRecalculation" said; 1 when the section had no such line.
    int needsRecalculation(int value) override { return needsRecalculation_ = value; }
    int needsRecalculation() const override { return needsRecalculation_; }

protected:
    // The kept key line, empty when none.
    const char* key() const;
    // A key line and its value line.
    void writeFlag(const char* key, int value);
    void writeLong(const char* key, long value);
    void writeInt(const char* key, int value);
    void writeDouble(const char* key, double value);
    void writeWord(const char* key, const char* word);

private:
    void readIntermediateTopology(const char* name);
    void writeIntermediateTopology();

    GRDigraph* digraph_ = nullptr;
    int needsRecalculation_ = 1;
    GRASCIIFile* file_ = nullptr;
    GRModelFile* modelFile_ = nullptr;
    int coordinates_ = 0;
};
