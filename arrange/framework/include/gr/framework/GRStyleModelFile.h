#pragma once

#include "gr/GRObject.h"

class GRASCIIFile;
class GRDigraph;
class GREdge;
class GRNode;

// One style's section of a model file: it reads and writes the tailoring and
// expert keywords every style shares; style subclasses add a header line and
// keywords of their own. Every setting is a "// keyword" key line followed by
// its value line.
//
// The model file binds the section to its text file before it hands over
// value lines or asks for a section; the section then reads the file's kept
// key line and writes through it.
class GRStyleModelFile : public GRObject {
public:
    explicit GRStyleModelFile(GRDigraph* digraph);
    GRStyleModelFile(const GRStyleModelFile& other);
    GRStyleModelFile& operator=(const GRStyleModelFile& other);
    ~GRStyleModelFile() override;
    void vCopy(GRObject* other) override;
    // The digraph and the recalculation flag.
    void GRStyleModelFilememberCopy(const GRStyleModelFile& other);

    // Each read answers nonzero when it recognised the kept key line.
    virtual int readCurrentLine(const char* value);
    virtual int readTailoring(const char* value);
    virtual int readExpert(const char* value);
    virtual int readDerivedSpecific(const char* value);
    virtual int readNode(const char* value);
    virtual int readEdge(const char* value);
    virtual void writeHeader();
    virtual void writeTailoring();
    virtual void writeExpert();
    virtual void writeDerivedSpecific();
    virtual void writeNode(GRNode* node);
    virtual void writeEdge(GREdge* edge);

    // The file whose key line is read and to which sections are written, and
    // whether it is written with coordinates.
    void bind(GRASCIIFile* file, int coordinates);
    GRASCIIFile* pFile() const { return file_; }
    int coordinates() const { return coordinates_; }

    GRDigraph* pDigraph() const { return digraph_; }
    // What "// needsRecalculation" said; 1 when the section had no such line.
    int needsRecalculation(int value) { return needsRecalculation_ = value; }
    int needsRecalculation() const { return needsRecalculation_; }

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
    int coordinates_ = 0;
};

extern "C" {
GRStyleModelFile* GRStyleModelFileCastDown(void* pointer);
}
