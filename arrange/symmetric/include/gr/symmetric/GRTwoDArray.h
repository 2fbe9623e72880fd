#pragma once

#include "gr/symmetric/GROneDArray.h"

// A matrix of doubles kept as rows of GROneDArray; element (i, j) is row i's
// element j. Resizing loses the contents.
class GRTwoDArray : public GRObject {
public:
    GRTwoDArray() = default;
    GRTwoDArray(long rows, long columns) { init(rows, columns); }
    GRTwoDArray(const GRTwoDArray& other);
    GRTwoDArray& operator=(const GRTwoDArray& other);
    ~GRTwoDArray() override;
    void vCopy(GRObject* other) override;

    void init(long rows, long columns);
    void empty();
    void resize(long rows, long columns);

    long rows() const { return static_cast<long>(rows_.size()); }
    GROneDArray& operator[](long i) { return rows_[static_cast<std::size_t>(i)]; }
    const GROneDArray& operator[](long i) const { return rows_[static_cast<std::size_t>(i)]; }

    // The rows in order, each as GROneDArray prints it.
    void print() const;

private:
    std::vector<GROneDArray> rows_;
};
