/*
 * Instantiates the cast macros that give C callers typed pointers to the bin-pack managers and
 * list sorters.
 */
#include "gr/framework/plain/GRFrameworkSupport.h"

#include "gr/GRPlain.h"
#include "gr/framework/GRBinPackMgr.h"
#include "gr/framework/GRDrawOrder.h"

extern "C" {

GR_PLAIN_CAST_DOWN(GRBinPackMgr)
GR_PLAIN_CAST_DOWN(GRHBinPackMgr)
GR_PLAIN_CAST_DOWN(GRIEWQSDList)
GR_PLAIN_CAST_DOWN(GROEWQSDList)
GR_PLAIN_CAST_DOWN(GRNDrawQSDList)
GR_PLAIN_CAST_DOWN(GREDrawQSDList)
}
