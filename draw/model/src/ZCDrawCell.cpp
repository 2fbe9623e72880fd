/*
 * Registers a cell class whose copy() goes through its copy constructor.
 */
#include <ZeltDraw/ZCDrawCell.h>
#include <pf/Class.h>

PF_DEFINE_CLASS(ZCDrawCell, pf::Cell);

pf::Ref<pf::Cell> ZCDrawCell::copy() const
{
    return pf::make<ZCDrawCell>(*this);
}
