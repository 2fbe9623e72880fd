#include "gr/GRBinTree.h"
#include "gr/GRCopy.h"

GRBinTreeOb::GRBinTreeOb(GRObject* object)
    : GRDListOb(object)
{
}

GRBinTreeOb::GRBinTreeOb(const GRBinTreeOb& other)
    : GRDListOb()
{
    GRBinTreeObmemberCopy(other);
}

GRBinTreeOb& GRBinTreeOb::operator=(const GRBinTreeOb& other)
{
    GRBinTreeObmemberCopy(other);
    return *this;
}

GRBinTreeOb::~GRBinTreeOb()
{
    left_ = nullptr;
    right_ = nullptr;
    parent_ = nullptr;
}

void GRBinTreeOb::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

void GRBinTreeOb::GRBinTreeObmemberCopy(const GRBinTreeOb&)
{
}
