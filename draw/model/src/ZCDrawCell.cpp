#include <ZeltDraw/ZCDrawCell.h>
#include <pf/Class.h>

pf::Class& ZCDrawCell::classObject()
{
    static pf::Class& defined = pf::Class::define<ZCDrawCell>("ZCDrawCell", pf::Cell::classObject());
    return defined;
}

pf::Ref<pf::Cell> ZCDrawCell::copy() const
{
    return pf::make<ZCDrawCell>(*this);
}
