#pragma once

#include "gr/framework/GRStyleModelFile.h"

// The circular style's section of a model file: its tailoring keywords, the
// networks with explicit subnet masks, each node's group and address, and the
// name of the model file that holds the settings of the sub-site trees.
class GRCModelFile : public GRStyleModelFile {
public:
    explicit GRCModelFile(GRDigraph* digraph);
    GRCModelFile(const GRCModelFile& other) = default;
    GRCModelFile& operator=(const GRCModelFile& other) = default;
    ~GRCModelFile() override;
    void vCopy(GRObject* other) override;

    int readTailoring(const char* value) override;
    int readDerivedSpecific(const char* value) override;
    int readNode(const char* value) override;
    void writeHeader() override;
    void writeTailoring() override;
    void writeDerivedSpecific() override;
    void writeNode(GRNode* node) override;
    // "address;mask"; a line where either does not parse is skipped.
    virtual void readNetwork(const char* line);
    virtual void writeNetworks();

private:
    void readSubsiteFile(const char* name);
    // The cluster size limits are checked against each other once both
    // values of a file are known, whatever order they come in.
    void applyNodesInClusterRange();

    long pendingMinimum_ = 0;
    long pendingMaximum_ = 0;
};
