/*
 * Instantiates macros that give C callers a style node's constraint and three view casts.
 */
#include "gr/framework/plain/GRStyleViews.h"

#include "gr/GRPlain.h"
#include "gr/framework/GRStyleNode.h"

extern "C" {

GR_PLAIN_GETTER(GRConstraint*, GRStyleNode, pConstraint, pConstraint, nullptr)

GR_PLAIN_CAST_DOWN(GRStyleNode)
GR_PLAIN_CAST_DOWN(GRStyleEdge)
GR_PLAIN_CAST_DOWN(GRStylePathDigraph)
}
