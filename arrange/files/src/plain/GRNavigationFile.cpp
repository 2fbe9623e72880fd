/*
 * Instantiates the C linkage cast-down macro for GRNavigationFile.
 */
#include "gr/files/plain/GRNavigationFile.h"

#include "gr/GRPlain.h"
#include "gr/files/GRNavigationFile.h"

extern "C" {

GR_PLAIN_CAST_DOWN(GRNavigationFile)
}
