#include "gr/GRDList.h"
#include "gr/GRCopy.h"

GRDListOb::GRDListOb(GRObject* object)
    : object_(object)
{
}

GR_COPY_DEFINE(GRDListOb, GRObject());

GRDListOb::~GRDListOb() = default;

void GRDListOb::GRDListObmemberCopy(const GRDListOb& other)
{
    object_ = other.object_;
}
