#pragma once

#include "gr/GRObject.h"

#include <vector>

// A row of doubles, all 0.0 when made. Resizing loses the contents.
class GROneDArray : public GRObject {
public:
    GROneDArray() = default;
    explicit GROneDArray(long count) { init(count); }
    GROneDArray(const GROneDArray& other);
    GROneDArray& operator=(const GROneDArray& other);
    ~GROneDArray() override;
    void vCopy(GRObject* other) override;

    // Allocates count elements of 0.0; none for a count of 0 or less.
    void init(long count);
    void empty();
    void resize(long count);

    long count() const { return static_cast<long>(elements_.size()); }
    double& operator[](long i) { return elements_[static_cast<std::size_t>(i)]; }
    double operator[](long i) const { return elements_[static_cast<std::size_t>(i)]; }

    // "[" then each element as "%.2f ", then "]" and a new line, to standard output.
    void print() const;

private:
    std::vector<double> elements_;
};
