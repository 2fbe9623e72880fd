/*
 * Lets C callers turn untyped pointers into the shared and style view classes, one cast per class.
 */
#include "gr/plain/GRSharedView.h"

#include "gr/GRPlain.h"

extern "C" {

GR_PLAIN_CAST_DOWN(GRSharedView)
GR_PLAIN_CAST_DOWN(GRSharedBDigraph)
GR_PLAIN_CAST_DOWN(GRSharedDigraph)
GR_PLAIN_CAST_DOWN(GRSharedNode)
GR_PLAIN_CAST_DOWN(GRSharedEdge)
GR_PLAIN_CAST_DOWN(GRSharedPathDigraph)
GR_PLAIN_CAST_DOWN(GRStyleView)
GR_PLAIN_CAST_DOWN(GRStyleBDigraph)
}
