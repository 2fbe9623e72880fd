/* Plain functions of settings owners and frame percents; usable from C and C++. */
#ifndef GR_PLAIN_GRUPDATEOWNER_H
#define GR_PLAIN_GRUPDATEOWNER_H

#include "gr/plain/GRPlainTypes.h"

/* Makes and deletes frame percent objects, reads and sets their value, minimum and maximum, and
   casts untyped pointers to the two classes. C can't run a C++ destructor, so an object from
   newFramePercent has to go back through deleteFramePercent and not free. */
typedef GR_PLAIN_CLASS GRUpdateOwner GRUpdateOwner;
typedef GR_PLAIN_CLASS GRFramePercent GRFramePercent;

#ifdef __cplusplus
extern "C" {
#endif

GRFramePercent* newFramePercent(void);
void deleteFramePercent(GRFramePercent* percent);
int setFramePercent(GRFramePercent* percent, int value);
int getFramePercent(GRFramePercent* percent);
int setMinFramePercent(GRFramePercent* percent, int value);
int getMinFramePercent(GRFramePercent* percent);
int setMaxFramePercent(GRFramePercent* percent, int value);
int getMaxFramePercent(GRFramePercent* percent);

GRUpdateOwner* GRUpdateOwnerCastDown(void* pointer);
GRFramePercent* GRFramePercentCastDown(void* pointer);

#ifdef __cplusplus
}
#endif

#endif
