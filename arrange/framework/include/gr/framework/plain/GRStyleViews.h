/* Plain functions of the framework's style views; usable from C and C++. */
#ifndef GR_FRAMEWORK_PLAIN_GRSTYLEVIEWS_H
#define GR_FRAMEWORK_PLAIN_GRSTYLEVIEWS_H

#include "gr/plain/GRPlainTypes.h"

typedef GR_PLAIN_CLASS GRConstraint GRConstraint;
typedef GR_PLAIN_CLASS GRStyleDigraph GRStyleDigraph;
typedef GR_PLAIN_CLASS GRStyleEdge GRStyleEdge;
typedef GR_PLAIN_CLASS GRStyleModelFile GRStyleModelFile;
typedef GR_PLAIN_CLASS GRStyleNode GRStyleNode;
typedef GR_PLAIN_CLASS GRStylePathDigraph GRStylePathDigraph;

#ifdef __cplusplus
extern "C" {
#endif

/* The node's constraint in the style, made on first use; null for a null
   style node. */
GRConstraint* pConstraint(GRStyleNode* node);

GRStyleDigraph* GRStyleDigraphCastDown(void* pointer);
GRStyleNode* GRStyleNodeCastDown(void* pointer);
GRStyleEdge* GRStyleEdgeCastDown(void* pointer);
GRStylePathDigraph* GRStylePathDigraphCastDown(void* pointer);
GRStyleModelFile* GRStyleModelFileCastDown(void* pointer);

#ifdef __cplusplus
}
#endif

#endif
