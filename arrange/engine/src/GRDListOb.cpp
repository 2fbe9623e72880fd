#include "gr/GRDList.h"
#include "gr/GRCopy.h"

GRDListOb::GRDListOb(GRObject* object)
    : object_(object)
{
}

GRDListOb::GRDListOb(const GRDListOb& other)
    : GRObject()
{
    GRDListObmemberCopy(other);
}

GRDListOb& GRDListOb::operator=(const GRDListOb& other)
{
    GRDListObmemberCopy(other);
    return *this;
}

GRDListOb::~GRDListOb() = default;

void GRDListOb::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

void GRDListOb::GRDListObmemberCopy(const GRDListOb& other)
{
    object_ = other.object_;
}
