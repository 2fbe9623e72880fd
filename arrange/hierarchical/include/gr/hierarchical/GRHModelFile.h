#pragma once

#include "gr/framework/GRStyleModelFile.h"

// The layered style's section of a model file: its tailoring and expert
// keywords before the shared ones, and the ports, stretching and inverting
// of each node and edge record. It always works on the layered views,
// whatever style is current.
class GRHModelFile : public GRStyleModelFile {
public:
    explicit GRHModelFile(GRDigraph* digraph);
    GRHModelFile(const GRHModelFile& other) = default;
    GRHModelFile& operator=(const GRHModelFile& other) = default;
    ~GRHModelFile() override;
    void vCopy(GRObject* other) override;

    int readTailoring(const char* value) override;
    int readExpert(const char* value) override;
    int readNode(const char* value) override;
    int readEdge(const char* value) override;
    void writeHeader() override;
    void writeTailoring() override;
    void writeExpert() override;
    void writeNode(GRNode* node) override;
    void writeEdge(GREdge* edge) override;
};
