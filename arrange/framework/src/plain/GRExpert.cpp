#include "gr/framework/plain/GRExpert.h"

#include "gr/GRExpert.h"

extern "C" {

int setHighQuality(GRExpert* expert, int value)
{
    return expert ? expert->highQuality(value) : 1;
}

int getHighQuality(GRExpert* expert)
{
    return expert ? expert->highQuality() : 1;
}

int setDetectConnectedGraphs(GRExpert* expert, int value)
{
    return expert ? expert->detectConnectedGraphs(value) : 1;
}

int getDetectConnectedGraphs(GRExpert* expert)
{
    return expert ? expert->detectConnectedGraphs() : 1;
}

int setDetectTrees(GRExpert* expert, int value)
{
    return expert ? expert->detectTrees(value) : 1;
}

int getDetectTrees(GRExpert* expert)
{
    return expert ? expert->detectTrees() : 1;
}

void GRExpertVCopy(GRExpert* to, GRExpert* from)
{
    if (to)
        to->vCopy(from);
}

GRExpert* GRExpertCastDown(void* pointer)
{
    return static_cast<GRExpert*>(pointer);
}

GRConstraint* GRConstraintCastDown(void* pointer)
{
    return static_cast<GRConstraint*>(pointer);
}
}
