#include "gr/hierarchical/GRCLFP.h"
#include "gr/hierarchical/GRHBFS.h"
#include "gr/hierarchical/plain/GRHLevelSearch.h"

extern "C" {

GRHBFS* GRHBFSCastDown(void* pointer)
{
    return static_cast<GRHBFS*>(pointer);
}

GRLevelInfo* GRLevelInfoCastDown(void* pointer)
{
    return static_cast<GRLevelInfo*>(pointer);
}

GRCLFP* GRCLFPCastDown(void* pointer)
{
    return static_cast<GRCLFP*>(pointer);
}

} // extern "C"
