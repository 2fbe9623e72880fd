/*
 * Orders list cells by the integer mark that each cell's view carries through its internal user
 * field; the smaller mark compares as less.
 */
#include "gr/GRCopy.h"
#include "gr/GRDList.h"
#include "gr/GRDListQS.h"
#include "gr/GRGeometry.h"
#include "gr/GRView.h"

GR_COPY_DEFINE(GRMarkSort, GRDListQS());

void GRMarkSort::GRMarkSortmemberCopy(const GRMarkSort& other)
{
    GRDListQS::operator=(other);
}

int GRMarkSort::vCompare(GRDListOb* a, GRDListOb* b)
{
    const long first = static_cast<GRInt*>(static_cast<GRView*>(a->pObject())->pIUserField())->value();
    const long second = static_cast<GRInt*>(static_cast<GRView*>(b->pObject())->pIUserField())->value();
    // Comparing avoids the overflow that subtracting could cause.
    return first < second ? -1 : first > second ? 1 : 0;
}
