/*
 * Keeps rows of doubles, and matrices built from such rows, as containers that own their values.
 * Copy construction starts from an empty object and leaves the work to assignment, which fits the
 * target's size before copying. Sizing goes through init, which fills with zeros, so a resize
 * never carries old values over.
 */
#include "gr/GRCopy.h"
#include "gr/symmetric/GROneDArray.h"
#include "gr/symmetric/GRTwoDArray.h"

#include <algorithm>
#include <cstdio>

GROneDArray::GROneDArray(const GROneDArray& other)
    : GRObject()
{
    *this = other;
}

// Copying keeps the block when the counts agree and only copies the values.
GROneDArray& GROneDArray::operator=(const GROneDArray& other)
{
    if (this != &other) {
        if (count() != other.count())
            resize(other.count());
        std::copy(other.elements_.begin(), other.elements_.end(), elements_.begin());
    }
    return *this;
}

GROneDArray::~GROneDArray() = default;

void GROneDArray::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

void GROneDArray::init(long count)
{
    // A negative count gives an empty array; cast unchecked, -1 would become a huge unsigned size.
    elements_.assign(count > 0 ? static_cast<std::size_t>(count) : 0, 0.0);
}

void GROneDArray::empty()
{
    elements_ = {};
}

void GROneDArray::resize(long count)
{
    empty();
    init(count);
}

void GROneDArray::print() const
{
    std::printf("[");
    // Values 1 and 2.5 print as "[1.00 2.50 ]", an empty array as "[]".
    for (double element : elements_)
        std::printf("%.2f ", element);
    std::printf("]\n");
}

GRTwoDArray::GRTwoDArray(const GRTwoDArray& other)
    : GRObject()
{
    *this = other;
}

GRTwoDArray& GRTwoDArray::operator=(const GRTwoDArray& other)
{
    if (this != &other) {
        // Only the row count is matched here; each row's own assignment then fits its columns, so
        // 3x2 becomes 3x4 within the same three rows.
        if (rows() != other.rows())
            rows_.resize(other.rows_.size());
        for (std::size_t i = 0; i < rows_.size(); ++i)
            rows_[i] = other.rows_[i];
    }
    return *this;
}

GRTwoDArray::~GRTwoDArray() = default;

void GRTwoDArray::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

void GRTwoDArray::init(long rows, long columns)
{
    rows_.clear();
    if (rows > 0)
        rows_.resize(static_cast<std::size_t>(rows));
    for (GROneDArray& row : rows_)
        row.init(columns);
}

void GRTwoDArray::empty()
{
    rows_ = {};
}

void GRTwoDArray::resize(long rows, long columns)
{
    empty();
    init(rows, columns);
}

void GRTwoDArray::print() const
{
    for (const GROneDArray& row : rows_)
        row.print();
}
