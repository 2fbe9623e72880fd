/*
 * Defines a list cell with tree links, which its member copy step does not carry over.
 */
#include "gr/GRBinTree.h"
#include "gr/GRCopy.h"

GRBinTreeOb::GRBinTreeOb(GRObject* object)
    : GRDListOb(object)
{
}

GR_COPY_DEFINE(GRBinTreeOb, GRDListOb());

GRBinTreeOb::~GRBinTreeOb()
{
    left_ = nullptr;
    right_ = nullptr;
    parent_ = nullptr;
}

void GRBinTreeOb::GRBinTreeObmemberCopy(const GRBinTreeOb&)
{
}
