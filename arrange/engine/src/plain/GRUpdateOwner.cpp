#include "gr/plain/GRUpdateOwner.h"

#include "gr/GRUpdateOwner.h"
#include "gr/GRPlain.h"

extern "C" {

GRFramePercent* newFramePercent(void)
{
    return new GRFramePercent;
}

void deleteFramePercent(GRFramePercent* percent)
{
    delete percent;
}

GR_PLAIN_SETTING(int, GRFramePercent, FramePercent, framePercent, 60)
GR_PLAIN_SETTING(int, GRFramePercent, MinFramePercent, minFramePercent, 0)
GR_PLAIN_SETTING(int, GRFramePercent, MaxFramePercent, maxFramePercent, 500)

GR_PLAIN_CAST_DOWN(GRUpdateOwner)
GR_PLAIN_CAST_DOWN(GRFramePercent)
}
