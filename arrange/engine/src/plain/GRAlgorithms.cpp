/*
 * Turns untyped handles back into typed pointers for callers that use the engine through its C
 * functions. The functions share one form: take a void pointer, static_cast it to the class in the
 * function's name and return it. They keep no state, call nothing on the object and leave
 * ownership where it was, so they can run in any order. A null pointer comes back as null.
 */
#include "gr/plain/GRAlgorithms.h"

extern "C" {

GRTraversal* GRTraversalCastDown(void* pointer)
{
    // The cast checks nothing at run time and does not adjust the address, so the pointer must
    // have become a void pointer from a GRTraversal pointer. An address taken from a base or
    // derived class pointer fits here just when the two subobjects start at the same place.
    return static_cast<GRTraversal*>(pointer);
}

GRTravInfo* GRTravInfoCastDown(void* pointer)
{
    return static_cast<GRTravInfo*>(pointer);
}

GRDFS* GRDFSCastDown(void* pointer)
{
    return static_cast<GRDFS*>(pointer);
}

GRBFS* GRBFSCastDown(void* pointer)
{
    return static_cast<GRBFS*>(pointer);
}

GRSeedBFS* GRSeedBFSCastDown(void* pointer)
{
    return static_cast<GRSeedBFS*>(pointer);
}

GRPOBFS* GRPOBFSCastDown(void* pointer)
{
    return static_cast<GRPOBFS*>(pointer);
}

GRBicInfo* GRBicInfoCastDown(void* pointer)
{
    return static_cast<GRBicInfo*>(pointer);
}

GRDistInfo* GRDistInfoCastDown(void* pointer)
{
    return static_cast<GRDistInfo*>(pointer);
}

GREarInfo* GREarInfoCastDown(void* pointer)
{
    return static_cast<GREarInfo*>(pointer);
}

GREvTaInfo* GREvTaInfoCastDown(void* pointer)
{
    return static_cast<GREvTaInfo*>(pointer);
}

GRClusterInfo* GRClusterInfoCastDown(void* pointer)
{
    return static_cast<GRClusterInfo*>(pointer);
}

GRConn* GRConnCastDown(void* pointer)
{
    return static_cast<GRConn*>(pointer);
}

GRBiconn* GRBiconnCastDown(void* pointer)
{
    return static_cast<GRBiconn*>(pointer);
}

GRClusterBiconn* GRClusterBiconnCastDown(void* pointer)
{
    return static_cast<GRClusterBiconn*>(pointer);
}

GREarDecomp* GREarDecompCastDown(void* pointer)
{
    return static_cast<GREarDecomp*>(pointer);
}

GREarDFS* GREarDFSCastDown(void* pointer)
{
    return static_cast<GREarDFS*>(pointer);
}

GREarEvTa* GREarEvTaCastDown(void* pointer)
{
    return static_cast<GREarEvTa*>(pointer);
}

GREarBFS* GREarBFSCastDown(void* pointer)
{
    return static_cast<GREarBFS*>(pointer);
}

GRSTOrder* GRSTOrderCastDown(void* pointer)
{
    return static_cast<GRSTOrder*>(pointer);
}

GRABO* GRABOCastDown(void* pointer)
{
    return static_cast<GRABO*>(pointer);
}

GRABOCalculator* GRABOCalculatorCastDown(void* pointer)
{
    return static_cast<GRABOCalculator*>(pointer);
}

GRABOwEarDecomp* GRABOwEarDecompCastDown(void* pointer)
{
    return static_cast<GRABOwEarDecomp*>(pointer);
}

GRABOwDList* GRABOwDListCastDown(void* pointer)
{
    return static_cast<GRABOwDList*>(pointer);
}

GRABOwPO* GRABOwPOCastDown(void* pointer)
{
    return static_cast<GRABOwPO*>(pointer);
}

GRKLSplit* GRKLSplitCastDown(void* pointer)
{
    return static_cast<GRKLSplit*>(pointer);
}

GRKLSplitInfo* GRKLSplitInfoCastDown(void* pointer)
{
    return static_cast<GRKLSplitInfo*>(pointer);
}

} // extern "C"
