#pragma once

#include "gr/GRUpdateOwner.h"

#include <cstdint>

// Whether a layout may move one node: a flag word whose bit 0 means
// constrained. Every change request marks the digraph, even one that leaves
// the bit as it was.
class GRConstraint : public GRUpdateOwner {
public:
    explicit GRConstraint(GRDigraph* digraph);
    // Takes the other's whole flag word and marks this one's digraph.
    GR_COPY_PROTOCOL(GRConstraint);
    ~GRConstraint() override;

    virtual int unconstrained() const;
    // 1 sets bit 0, 0 clears it, other values change nothing.
    virtual int setConstrained(int value);
    virtual int constrained() const;

    std::uint32_t flags() const { return flags_; }

protected:
    void flags(std::uint32_t value) { flags_ = value; }
    void markDigraph();

private:
    std::uint32_t flags_ = 0;
};
