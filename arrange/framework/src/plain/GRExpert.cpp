/*
 * Instantiates macros for C callers that cover three expert flags, copying an expert, and casts to
 * GRExpert and GRConstraint.
 */
#include "gr/framework/plain/GRExpert.h"

#include "gr/GRExpert.h"
#include "gr/GRPlain.h"

extern "C" {

GR_PLAIN_SETTING(int, GRExpert, HighQuality, highQuality, 1)
GR_PLAIN_SETTING(int, GRExpert, DetectConnectedGraphs, detectConnectedGraphs, 1)
GR_PLAIN_SETTING(int, GRExpert, DetectTrees, detectTrees, 1)

GR_PLAIN_VCOPY(GRExpert)

GR_PLAIN_CAST_DOWN(GRExpert)
GR_PLAIN_CAST_DOWN(GRConstraint)
}
