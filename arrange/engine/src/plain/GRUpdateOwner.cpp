/*
 * Gives C callers the frame percentage and its lower and upper limits, with creation, deletion and
 * typed casts.
 */
#include "gr/plain/GRUpdateOwner.h"

#include "gr/GRPlain.h"
#include "gr/GRUpdateOwner.h"

extern "C" {

GR_PLAIN_NEW_DELETE(GRFramePercent, FramePercent)

GR_PLAIN_SETTING(int, GRFramePercent, FramePercent, framePercent, 60)
GR_PLAIN_SETTING(int, GRFramePercent, MinFramePercent, minFramePercent, 0)
GR_PLAIN_SETTING(int, GRFramePercent, MaxFramePercent, maxFramePercent, 500)

GR_PLAIN_CAST_DOWN(GRUpdateOwner)
GR_PLAIN_CAST_DOWN(GRFramePercent)
}
