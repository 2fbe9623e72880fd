#pragma once

#include "gr/framework/GRStyleModelFile.h"

class GRSTailor;

// The symmetric style's section of a model file: the spring parameters, then
// the shared tailoring. It always works on the tailor of the digraph's
// symmetric view.
class GRSModelFile : public GRStyleModelFile {
public:
    explicit GRSModelFile(GRDigraph* digraph);
    GRSModelFile(const GRSModelFile& other);
    GRSModelFile& operator=(const GRSModelFile& other);
    ~GRSModelFile() override;
    void vCopy(GRObject* other) override;

    int readTailoring(const char* value) override;
    void writeHeader() override;
    void writeTailoring() override;

private:
    GRSTailor* tailor() const;
};
