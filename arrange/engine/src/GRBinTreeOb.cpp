#include "gr/GRBinTree.h"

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
    if (other)
        *this = *static_cast<GRBinTreeOb*>(other);
}

void GRBinTreeOb::GRBinTreeObmemberCopy(const GRBinTreeOb&)
{
}
