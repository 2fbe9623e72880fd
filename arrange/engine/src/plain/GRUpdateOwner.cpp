#include "gr/plain/GRUpdateOwner.h"

#include "gr/GRUpdateOwner.h"

extern "C" {

GRFramePercent* newFramePercent(void)
{
    return new GRFramePercent;
}

void deleteFramePercent(GRFramePercent* percent)
{
    delete percent;
}

int setFramePercent(GRFramePercent* percent, int value)
{
    return percent ? percent->framePercent(value) : 60;
}

int getFramePercent(GRFramePercent* percent)
{
    return percent ? percent->framePercent() : 60;
}

int setMinFramePercent(GRFramePercent* percent, int value)
{
    return percent ? percent->minFramePercent(value) : 0;
}

int getMinFramePercent(GRFramePercent* percent)
{
    return percent ? percent->minFramePercent() : 0;
}

int setMaxFramePercent(GRFramePercent* percent, int value)
{
    return percent ? percent->maxFramePercent(value) : 500;
}

int getMaxFramePercent(GRFramePercent* percent)
{
    return percent ? percent->maxFramePercent() : 500;
}

GRUpdateOwner* GRUpdateOwnerCastDown(void* pointer)
{
    return static_cast<GRUpdateOwner*>(pointer);
}

GRFramePercent* GRFramePercentCastDown(void* pointer)
{
    return static_cast<GRFramePercent*>(pointer);
}
}
