#include "gr/files/plain/GRNavigationFile.h"

#include "gr/files/GRNavigationFile.h"
#include "gr/GRPlain.h"

extern "C" {

GR_PLAIN_CAST_DOWN(GRNavigationFile)
}
