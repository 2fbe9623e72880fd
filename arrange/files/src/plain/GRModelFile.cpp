/*
 * Instantiates the C linkage cast-down macro for GRModelFile.
 */
#include "gr/files/plain/GRModelFile.h"

#include "gr/GRPlain.h"
#include "gr/files/GRModelFile.h"

extern "C" {

GR_PLAIN_CAST_DOWN(GRModelFile)
}
