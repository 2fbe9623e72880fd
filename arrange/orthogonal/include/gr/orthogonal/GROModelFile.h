#pragma once

#include "gr/framework/GRStyleModelFile.h"

class GROExpert;
class GROTailor;

// The orthogonal style's section of a model file, and the orthogonal keys of
// each node. It works on the settings of the digraph's orthogonal view.
class GROModelFile : public GRStyleModelFile {
public:
    explicit GROModelFile(GRDigraph* digraph);
    GROModelFile(const GROModelFile& other);
    GROModelFile& operator=(const GROModelFile& other);
    ~GROModelFile() override;
    void vCopy(GRObject* other) override;

    int readCurrentLine(const char* value) override;
    int readTailoring(const char* value) override;
    int readExpert(const char* value) override;
    int readNode(const char* value) override;
    int readEdge(const char* value) override;
    void writeHeader() override;
    void writeTailoring() override;
    void writeExpert() override;
    void writeNode(GRNode* node) override;
    void writeEdge(GREdge* edge) override;

private:
    GROTailor* tailor() const;
    GROExpert* expert() const;
};
