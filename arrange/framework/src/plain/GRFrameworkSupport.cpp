#include "gr/framework/plain/GRFrameworkSupport.h"

#include "gr/framework/GRBinPackMgr.h"
#include "gr/framework/GRDrawOrder.h"

extern "C" {

GRBinPackMgr* GRBinPackMgrCastDown(void* pointer)
{
    return static_cast<GRBinPackMgr*>(pointer);
}

GRHBinPackMgr* GRHBinPackMgrCastDown(void* pointer)
{
    return static_cast<GRHBinPackMgr*>(pointer);
}

GRIEWQSDList* GRIEWQSDListCastDown(void* pointer)
{
    return static_cast<GRIEWQSDList*>(pointer);
}

GROEWQSDList* GROEWQSDListCastDown(void* pointer)
{
    return static_cast<GROEWQSDList*>(pointer);
}

GRNDrawQSDList* GRNDrawQSDListCastDown(void* pointer)
{
    return static_cast<GRNDrawQSDList*>(pointer);
}

GREDrawQSDList* GREDrawQSDListCastDown(void* pointer)
{
    return static_cast<GREDrawQSDList*>(pointer);
}
}
